#pragma once

#include "platform/Notifications.h"

#include <QDBusConnection>
#include <QObject>

#include <map>
#include <optional>

namespace tellhaven {

// Notifications through the desktop's notification server, org.freedesktop.Notifications on the
// session bus. A request's identifier maps to the server's id, so that a new request replaces the
// shown one. Every call is asynchronous; without a server nothing shows and nothing fails.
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
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    // One identifier's notification on the server.
    struct Shown {
        uint id = 0;  // the server's; 0 while none is known
        // A Notify is on its way; what happens meanwhile waits for its id.
        bool awaitingId = false;
        std::optional<NotificationRequest> next;
        bool closeWhenKnown = false;
    };

    void notify(const NotificationRequest& request, Shown& shown);
    void received(const QString& identifier, uint id);
    void close(uint id);
    // The identifier whose notification the server knows as `id`.
    std::optional<QString> identifierOf(uint id) const;

    QDBusConnection bus_;
    std::map<QString, std::vector<NotificationAction>> categories_;
    std::map<QString, Shown> shown_;
    std::function<void(const QString&)> handler_;
};

}  // namespace tellhaven
