/*
 * Decides whether notifications can show by asking the bus daemon two questions at once: whether
 * org.freedesktop.Notifications has an owner, and whether the bus can activate that name. Both
 * replies feed one shared counter. done runs once, after the second reply, with true if either
 * reply said yes; error replies count as no.
 */
#include "platform/linux/FreedesktopNotificationPermission.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <memory>

namespace tellhaven {

namespace {

const QString serverName = QStringLiteral("org.freedesktop.Notifications");

QDBusPendingCall askBus(const QDBusConnection& bus, const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage question = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                           "org.freedesktop.DBus", method);
    question.setArguments(arguments);
    return bus.asyncCall(question);
}

void onReply(const QDBusPendingCall& call, std::function<void(const QDBusPendingCall&)> answered) {
    auto* watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         // deleteLater only schedules deletion on the event loop, so the reply is
                         // still readable in the call just below.
                         finished->deleteLater();
                         answered(*finished);
                     });
}

}  // namespace

FreedesktopNotificationPermission::FreedesktopNotificationPermission(QDBusConnection bus) : bus_(std::move(bus)) {}

void FreedesktopNotificationPermission::read(std::function<void(bool allowed)> done) {
    if (!bus_.isConnected()) {
        // Qt reports no finish for a call it never sent; answer through the event loop all the same.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done = std::move(done)] { done(false); },
                                  Qt::QueuedConnection);
        return;
    }
    // Both questions go out at once; the answer waits for both replies.
    struct Replies {
        std::function<void(bool)> done;
        // Two replies are expected. allowed is ORed, so the order in which they arrive does not
        // matter.
        int awaited = 2;
        bool allowed = false;
    };
    // Owned by both callbacks, so it lives until the last reply has come.
    auto replies = std::make_shared<Replies>(Replies{std::move(done)});
    const auto take = [replies](bool allows) {
        replies->allowed = replies->allowed || allows;
        if (--replies->awaited == 0) replies->done(replies->allowed);
    };
    onReply(askBus(bus_, "NameHasOwner", {serverName}), [take](const QDBusPendingCall& call) {
        const QDBusPendingReply<bool> owned = call;
        // An error reply is invalid and counts as not owned.
        take(owned.isValid() && owned.value());
    });
    onReply(askBus(bus_, "ListActivatableNames"), [take](const QDBusPendingCall& call) {
        const QDBusPendingReply<QStringList> startable = call;
        take(startable.isValid() && startable.value().contains(serverName));
    });
}

}  // namespace tellhaven
