#pragma once

#include "platform/Preferences.h"

#include <QSettings>

namespace tellhaven {

// The user's values in an INI file under the XDG config folder. INI keeps no types: values come
// back as text, which the typed reads of Preferences turn into the wanted type. The file is read
// by SettingsFileFormat, which never decodes a value Qt spells in its own encoding
// ("@Variant(...)"): such a value counts as unset.
class QSettingsPreferences final : public Preferences {
public:
    // The default file is `$XDG_CONFIG_HOME/tellhaven/tellhaven.ini`.
    explicit QSettingsPreferences(Executor& main, const QString& file = defaultFile());

    static QString defaultFile();

protected:
    std::optional<QVariant> stored(const QString& key) const override;
    void store(const QString& key, const QVariant& value) override;
    void erase(const QString& key) override;

private:
    mutable QSettings settings_;
};

}  // namespace tellhaven
