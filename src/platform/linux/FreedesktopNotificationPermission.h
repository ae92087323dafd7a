#pragma once

#include "platform/NotificationPermission.h"

#include <QDBusConnection>

namespace tellhaven {

// Notifications show while a server owns org.freedesktop.Notifications on the session bus, or
// while the bus can start one: XFCE's and dunst's servers start with the first notification. The
// servers ask the user nothing, so that is all there is to allow. No bus counts as not allowed.
class FreedesktopNotificationPermission final : public NotificationPermission {
public:
    explicit FreedesktopNotificationPermission(QDBusConnection bus = QDBusConnection::sessionBus());

    void read(std::function<void(bool allowed)> done) override;

private:
    QDBusConnection bus_;
};

}  // namespace tellhaven
