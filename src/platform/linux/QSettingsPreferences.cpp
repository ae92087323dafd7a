#include "platform/linux/QSettingsPreferences.h"

#include "platform/linux/SettingsFileFormat.h"

#include <QStandardPaths>

namespace tellhaven {

namespace {

// QSettings hands a value back as it was given until the file is read again, so Booleans and
// numbers are given as the text a restart reads: a value reads the same before and after it. An
// empty list is written as empty text, not as Qt's "@Invalid()".
QVariant asText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList().isEmpty() ? QVariant(QString()) : value;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toString();
    default:
        return value;
    }
}

}  // namespace

QSettingsPreferences::QSettingsPreferences(Executor& main, const QString& file)
    : Preferences(main), settings_(file, SettingsFileFormat::format()) {}

QString QSettingsPreferences::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tellhaven/tellhaven.ini";
}

std::optional<QVariant> QSettingsPreferences::stored(const QString& key) const {
    if (!settings_.contains(key)) return std::nullopt;
    return settings_.value(key);
}

void QSettingsPreferences::store(const QString& key, const QVariant& value) {
    settings_.setValue(key, asText(value));
    // Written at once, so that a crash right after a change keeps it.
    settings_.sync();
}

void QSettingsPreferences::erase(const QString& key) {
    settings_.remove(key);
    settings_.sync();
}

}  // namespace tellhaven
