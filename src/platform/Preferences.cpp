/*
 * Reads settings in two layers. A stored user value counts only when it reads as the type of the
 * key's registered default and lies within the key's registered ranges; otherwise the registered
 * default answers. The typed getters convert through the as* helpers, which also accept text that
 * spells a value, and fall back to zero, false or empty. Writes go through store and erase, then
 * post a change notice to the observers.
 */
#include "platform/Preferences.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tellhaven {

namespace {

// Storage may keep no types (an INI file gives text back), so text that spells a value of the
// wanted type counts as that type.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<bool> asBool(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    // Numbers count as booleans, 2 giving true and 0.0 false; text counts only when it is exactly
    // "true" or "false", so the text "1" is no boolean.
    if (isNumber(v)) return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        if (v.toString() == "true") return true;
        if (v.toString() == "false") return false;
    }
    return std::nullopt;
}

std::optional<qint64> asInt(const QVariant& v) {
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // Exactly, not through a double, which rounds beyond 2^53.
        return v.toLongLong();
    case QMetaType::ULongLong:
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(v.toULongLong());
    default:
        break;
    }
    if (isNumber(v)) {
        double d = v.toDouble();
        // Only a whole number within range converts; anything else would be undefined.
        constexpr double limit = 9223372036854775808.0;  // 2^63
        // So 3.0 gives 3 and 2.5 gives none; -2^63 converts exactly, while 2^63 itself is one past
        // the largest qint64 and is refused.
        if (std::isfinite(d) && d >= -limit && d < limit && d == std::trunc(d)) return static_cast<qint64>(d);
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QString) {
        // Text such as "42" converts, while "4.2" fails toLongLong and gives none.
        qint64 n = v.toString().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

std::optional<double> asDouble(const QVariant& v) {
    if (isNumber(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        double d = v.toString().toDouble(&ok);
        if (ok) return d;
    }
    return std::nullopt;
}

std::optional<QString> asString(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return v.toString();
    return std::nullopt;
}

std::optional<QStringList> asStringList(const QVariant& v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    // An INI file writes a one-item list as plain text, and an empty one as empty text (or, in
    // Qt's spelling, as an invalid value).
    if (!v.isValid()) return QStringList{};
    if (v.typeId() == QMetaType::QString) return v.toString().isEmpty() ? QStringList{} : QStringList{v.toString()};
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList list;
        for (const QVariant& item : v.toList()) {
            // One item that is not text rejects the whole list.
            if (item.typeId() != QMetaType::QString) return std::nullopt;
            list << item.toString();
        }
        return list;
    }
    return std::nullopt;
}

// Whether `v` reads as a value of `fallback`'s type.
bool fits(const QVariant& v, const QVariant& fallback) {
    switch (fallback.typeId()) {
    case QMetaType::Bool:
        return asBool(v).has_value();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return asInt(v).has_value();
    case QMetaType::Double:
    case QMetaType::Float:
        return asDouble(v).has_value();
    case QMetaType::QString:
        return asString(v).has_value();
    case QMetaType::QStringList:
        return asStringList(v).has_value();
    default:
        // Other types must match exactly, with no conversion.
        return v.typeId() == fallback.typeId();
    }
}

}  // namespace

std::optional<QVariant> Preferences::value(const QString& key) const {
    if (auto v = user(key)) return v;
    auto found = registered_.find(key);
    if (found != registered_.end()) return *found;
    return std::nullopt;
}

std::optional<QVariant> Preferences::user(const QString& key) const {
    auto v = stored(key);
    if (!v) return std::nullopt;
    auto found = registered_.find(key);
    // A key with no registered default accepts any stored type, and then only its ranges can
    // reject it.
    if (found != registered_.end() && !fits(*v, *found)) return std::nullopt;
    if (!inRange(key, *v)) return std::nullopt;
    return v;
}

bool Preferences::inRange(const QString& key, const QVariant& value) const {
    const auto ranges = ranges_.find(key);
    if (ranges == ranges_.end()) return true;
    // Ranges are inclusive and any one of them suffices: with [0, 1] and [5, 10], both 7 and the
    // text "7" pass, while 3 fails.
    const std::optional<double> number = asDouble(value);
    // Not a number, NaN and the infinities fall outside every range.
    return number && std::any_of(ranges->begin(), ranges->end(), [&](const Range& range) {
               return *number >= range.minimum && *number <= range.maximum;
           });
}

template <class T>
std::optional<T> Preferences::typed(const QString& key, std::optional<T> (*convert)(const QVariant&)) const {
    // Without a registered default, a stored value of another type fails convert here, and the
    // getter then falls back to its zero value.
    if (auto v = user(key)) {
        if (auto t = convert(*v)) return t;
    }
    auto found = registered_.find(key);
    if (found != registered_.end()) return convert(*found);
    return std::nullopt;
}

bool Preferences::boolValue(const QString& key) const { return typed(key, asBool).value_or(false); }

qint64 Preferences::intValue(const QString& key) const { return typed(key, asInt).value_or(0); }

double Preferences::doubleValue(const QString& key) const { return typed(key, asDouble).value_or(0.0); }

std::optional<QString> Preferences::stringValue(const QString& key) const { return typed(key, asString); }

QStringList Preferences::stringListValue(const QString& key) const {
    return typed(key, asStringList).value_or(QStringList{});
}

void Preferences::setValue(const QString& key, const QVariant& value) {
    store(key, value);
    // Every call posts a notice, even when the stored value is unchanged.
    changed();
}

void Preferences::increment(const QString& key) {
    const qint64 count = intValue(key);
    // Stops at the qint64 maximum instead of wrapping; a missing or unreadable count starts from
    // 0, giving 1.
    setValue(key, count < std::numeric_limits<qint64>::max() ? count + 1 : count);
}

void Preferences::remove(const QString& key) {
    erase(key);
    changed();
}

void Preferences::registerDefaults(const QVariantMap& defaults) {
    // Registering a key again replaces its earlier default.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_.insert(it.key(), it.value());
}

void Preferences::registerRanges(const QString& key, const QList<Range>& ranges) { ranges_.insert(key, ranges); }

void Preferences::changed() {
    // Only a weak reference goes into the posted task, so observers that are gone before it runs
    // are not notified and are not kept alive.
    std::weak_ptr<Observers> weak = observers_;
    main_.post([weak] {
        if (auto observers = weak.lock()) observers->notify();
    });
}

}  // namespace tellhaven
