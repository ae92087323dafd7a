#include "platform/linux/QSettingsPreferences.h"

#include <QStandardPaths>

namespace tellhaven {

QSettingsPreferences::QSettingsPreferences(Executor& main, const QString& file)
    : Preferences(main), settings_(file, QSettings::IniFormat) {}

QString QSettingsPreferences::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tellhaven/tellhaven.ini";
}

std::optional<QVariant> QSettingsPreferences::stored(const QString& key) const {
    if (!settings_.contains(key)) return std::nullopt;
    return settings_.value(key);
}

void QSettingsPreferences::store(const QString& key, const QVariant& value) {
    settings_.setValue(key, value);
    // Written at once, so that a crash right after a change keeps it.
    settings_.sync();
}

void QSettingsPreferences::erase(const QString& key) {
    settings_.remove(key);
    settings_.sync();
}

}  // namespace tellhaven
