#pragma once

#include "platform/LoginItem.h"

#include <QString>

namespace tellhaven {

// The login item as an XDG autostart entry, "com.ardenwick.tellhaven.desktop" in the user's
// autostart folder, that starts this executable.
class XdgAutostartLoginItem final : public LoginItem {
public:
    // `autostartFolder` is normally $XDG_CONFIG_HOME/autostart.
    XdgAutostartLoginItem(QString autostartFolder, QString executable);

    // Enabled while the entry exists and neither hides nor disables itself.
    Status status() override;
    bool register_() override;
    // Also true when there was no entry.
    bool unregister() override;

    QString entryPath() const;
    // The Exec value that starts `program` and nothing else, whatever characters its path holds.
    static QString execValue(const QString& program);

private:
    QString folder_;
    QString executable_;
};

}  // namespace tellhaven
