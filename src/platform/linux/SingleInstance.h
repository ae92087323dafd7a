#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tellhaven {

// One running Tellhaven per user, so that there is never a second tray item or shortcut grab.
// A later launch finds the lock taken, asks the running instance to reopen and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // "tellhaven-" and the user's id: one instance per user, not per machine.
    static QString defaultName();

    // A folder that no one but this user can reach, where nobody else can take the names first:
    // `runtimeFolder` when it is a folder of ours with mode 0700, else "tellhaven" under
    // `cacheFolder`, made so when missing and used only when it is that. None otherwise.
    static std::optional<QString> privateFolder(const QString& runtimeFolder, const QString& cacheFolder);
    // From XDG_RUNTIME_DIR and the user's cache folder.
    static std::optional<QString> privateFolder();

    // The socket and the lock file are `name` and `name`.lock in `folder`.
    explicit SingleInstance(const QString& name = defaultName(), std::optional<QString> folder = privateFolder());

    // True when this process is now the one instance; it stays so until it ends. From then on
    // the first request of each later launch calls `onReopen` on this thread, from its event
    // loop. Without a private folder there is no guard, and this process runs as one of several.
    bool claim(std::function<void()> onReopen);
    // From a later launch: false when the running instance could not be reached.
    bool askRunningToReopen();

private:
    void listen();
    void accept();

    const std::optional<QString> socket_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    std::function<void()> onReopen_;
};

}  // namespace tellhaven
