#pragma once

#include "runtime/Executor.h"
#include "runtime/Observed.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace tellhaven {

// The application's user-defaults domain: the user's values, stored by the implementation, over
// registered defaults that live in memory only. Main thread only.
//
// Typed reads take the user's value when it has the wanted type, else the registered default,
// else the type's empty value, so that one malformed entry never spoils the others. A user's
// value that does not read as its registered default's type, or a number outside the ranges
// registered for its key, counts as unset for every read.
class Preferences {
public:
    // Numbers from `minimum` to `maximum`, both included.
    struct Range {
        double minimum;
        double maximum;
    };

    virtual ~Preferences() = default;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The user's value, else the registered default, else none.
    std::optional<QVariant> value(const QString& key) const;
    bool boolValue(const QString& key) const;
    qint64 intValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    QStringList stringListValue(const QString& key) const;

    void setValue(const QString& key, const QVariant& value);
    // Stores the integer value plus one; at the largest integer it stays there.
    void increment(const QString& key);
    void remove(const QString& key);

    // Never written to storage, and never hides a value the user has set.
    void registerDefaults(const QVariantMap& defaults);
    // From now on a value of `key` counts only when it is a finite number within one of `ranges`.
    void registerRanges(const QString& key, const QList<Range>& ranges);

    // Observers hear of every write, the application's own included, in a job queued on the main
    // executor: writes made together are seen together.
    Subscription observe(std::function<void()> observer) { return observers_->observe(std::move(observer)); }

protected:
    explicit Preferences(Executor& main) : main_(main) {}

    virtual std::optional<QVariant> stored(const QString& key) const = 0;
    virtual void store(const QString& key, const QVariant& value) = 0;
    virtual void erase(const QString& key) = 0;

private:
    // The stored value, unless it does not fit the registered default or ranges.
    std::optional<QVariant> user(const QString& key) const;
    bool inRange(const QString& key, const QVariant& value) const;
    // The user's value when `convert` takes it, else the registered default when it does.
    template <class T>
    std::optional<T> typed(const QString& key, std::optional<T> (*convert)(const QVariant&)) const;
    void changed();

    Executor& main_;
    QVariantMap registered_;
    QHash<QString, QList<Range>> ranges_;
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

}  // namespace tellhaven
