#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace tellhaven {

// Opens links on this desktop. Links into the recorder platform's system settings
// ("x-apple.systempreferences:") name panes of a settings application this desktop does not
// have: each goes to the matching pane of the desktop's own settings program when one is
// installed, and is dropped otherwise. They never reach the desktop's URL handler, which would
// only offer to look for an application that opens them.
class DesktopLinks {
public:
    // How links leave this process; tests replace it.
    struct Launcher {
        // The program's full path, or empty when it is not installed.
        std::function<QString(const QString& program)> findProgram;
        std::function<void(const QString& program, const QStringList& arguments)> startDetached;
        std::function<void(const QUrl& url)> openUrl;
    };

    static Launcher system();

    explicit DesktopLinks(Launcher launcher = system());

    void open(const QUrl& url) const;

private:
    void openSettingsPane(const QUrl& url) const;

    Launcher launcher_;
};

}  // namespace tellhaven
