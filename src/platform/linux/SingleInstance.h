#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>

namespace tellhaven {

// One running Tellhaven per user, so that there is never a second tray item or shortcut grab.
// A later launch finds the lock taken, asks the running instance to reopen and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // "tellhaven-" and the user's id: one instance per user, not per machine.
    static QString defaultName();

    // The socket and the lock file are `name` and `name`.lock in the user's runtime folder, which
    // no other user can write to.
    explicit SingleInstance(const QString& name = defaultName());

    // True when this process is now the one instance; it stays so until it ends. From then on
    // every later launch's request calls `onReopen` on this thread, from its event loop.
    bool claim(std::function<void()> onReopen);
    // From a later launch: false when the running instance could not be reached.
    bool askRunningToReopen();

private:
    void listen();
    void accept();

    const QString socket_;
    QLockFile lock_;
    QLocalServer server_;
    std::function<void()> onReopen_;
};

}  // namespace tellhaven
