#include "platform/linux/FreedesktopNotificationPermission.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tellhaven {

FreedesktopNotificationPermission::FreedesktopNotificationPermission(QDBusConnection bus) : bus_(std::move(bus)) {}

void FreedesktopNotificationPermission::read(std::function<void(bool allowed)> done) {
    if (!bus_.isConnected()) {
        // Qt reports no finish for a call it never sent; answer through the event loop all the same.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done = std::move(done)] { done(false); },
                                  Qt::QueuedConnection);
        return;
    }
    QDBusMessage question = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                           "org.freedesktop.DBus", "NameHasOwner");
    question << QStringLiteral("org.freedesktop.Notifications");
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(question));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<bool> reply = *call;
                         call->deleteLater();
                         done(reply.isValid() && reply.value());
                     });
}

}  // namespace tellhaven
