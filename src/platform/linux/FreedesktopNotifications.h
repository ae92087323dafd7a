#pragma once

#include "platform/Notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tellhaven {

// Notifications through the desktop's notification server, org.freedesktop.Notifications on the
// session bus. A request's identifier maps to the server's id, so that a new request replaces the
// shown one. Ids belong to the server that gave them: when another takes the name, they are
// forgotten. Every call is asynchronous; without a server nothing shows and nothing fails.
class FreedesktopNotifications final : public QObject, public Notifications {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus());
    ~FreedesktopNotifications() override;

    void setCategories(std::vector<NotificationCategory> categories) override;
    void add(const NotificationRequest& request) override;
    void remove(const QString& identifier) override;
    // The servers ask the user nothing: whatever they let through shows.
    void requestAuthorizationIfNeeded() override {}
    // Called on the main thread, only for a notification of ours and only from the server itself.
    void setResponseHandler(std::function<void(const QString& action)> handler) override;

private slots:
    void actionInvoked(uint id, const QString& action, const QDBusMessage& signal);
    void notificationClosed(uint id, uint reason, const QDBusMessage& signal);

private:
    // One identifier's notification on the server.
    struct Shown {
        uint id = 0;  // the current server's; 0 while none is known
        QString owner;  // the unique bus name of the server that gave `id`
        // A Notify is on its way; what happens meanwhile waits for its id.
        bool awaitingId = false;
        std::optional<NotificationRequest> next;
        bool closeWhenKnown = false;
    };

    void notify(const NotificationRequest& request, Shown& shown);
    void send(const NotificationRequest& request, bool readsMarkup);
    void received(const QString& identifier, uint id, const QString& owner);
    void close(const Shown& shown);
    // The identifier whose notification the server `owner` knows as `id`.
    std::optional<QString> identifierOf(uint id, const QString& owner) const;
    void ownerChanged(const QString& owner);
    // Runs `then` once the current server's capabilities are known, with whether it reads markup.
    void withCapabilities(std::function<void(bool readsMarkup)> then);

    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    // None until the bus has told us; empty while no server runs.
    std::optional<QString> owner_;
    int ownerChanges_ = 0;
    std::optional<bool> readsMarkup_;
    std::vector<std::function<void(bool)>> awaitingCapabilities_;
    std::map<QString, std::vector<NotificationAction>> categories_;
    std::map<QString, Shown> shown_;
    std::function<void(const QString&)> handler_;
};

}  // namespace tellhaven
