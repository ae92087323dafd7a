#include "platform/linux/FreedesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tellhaven {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// The urgency levels notification servers know.
constexpr uchar normalUrgency = 1;
constexpr uchar criticalUrgency = 2;

QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus) : bus_(std::move(bus)) {
    // Naming the service makes the bus deliver these signals only from the name's owner, so that
    // no other program can answer for the server.
    bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString)));
    bus_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

void FreedesktopNotifications::setCategories(std::vector<NotificationCategory> categories) {
    categories_.clear();
    for (NotificationCategory& category : categories)
        categories_[category.identifier] = std::move(category.actions);
}

void FreedesktopNotifications::setResponseHandler(std::function<void(const QString&)> handler) {
    handler_ = std::move(handler);
}

void FreedesktopNotifications::add(const NotificationRequest& request) {
    Shown& shown = shown_[request.identifier];
    if (shown.awaitingId) {
        // Sent once the id is known, so that it replaces the one on its way instead of joining it.
        shown.next = request;
        shown.closeWhenKnown = false;
        return;
    }
    notify(request, shown);
}

void FreedesktopNotifications::notify(const NotificationRequest& request, Shown& shown) {
    QStringList actions;
    auto category = categories_.find(request.categoryIdentifier);
    if (category != categories_.end())
        for (const NotificationAction& action : category->second) actions << action.identifier << action.title;
    // A click on the notification itself.
    actions << QString::fromLatin1(defaultAction) << QString();
    const QVariantMap hints{
        {QStringLiteral("suppress-sound"), true},
        {QStringLiteral("urgency"), QVariant::fromValue(request.timeSensitive ? criticalUrgency : normalUrgency)},
    };
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    call << QStringLiteral("Tellhaven") << shown.id << QString() << request.title << request.body << actions << hints
         << qint32(-1);
    shown.awaitingId = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier = request.identifier](auto* done) {
        done->deleteLater();
        const QDBusPendingReply<uint> reply = *done;
        received(identifier, reply.isError() ? 0 : reply.value());
    });
}

void FreedesktopNotifications::received(const QString& identifier, uint id) {
    auto found = shown_.find(identifier);
    if (found == shown_.end()) return;
    Shown& shown = found->second;
    shown.awaitingId = false;
    shown.id = id;
    if (shown.closeWhenKnown) {
        shown.closeWhenKnown = false;
        if (id) close(id);
        shown.id = 0;
    }
    if (shown.next) {
        const NotificationRequest next = *std::exchange(shown.next, std::nullopt);
        notify(next, shown);
    } else if (!shown.id) {
        shown_.erase(found);
    }
}

void FreedesktopNotifications::remove(const QString& identifier) {
    auto found = shown_.find(identifier);
    if (found == shown_.end()) return;
    Shown& shown = found->second;
    shown.next.reset();
    if (shown.awaitingId) {
        shown.closeWhenKnown = true;
        return;
    }
    if (shown.id) close(shown.id);
    shown_.erase(found);
}

void FreedesktopNotifications::close(uint id) {
    QDBusMessage call = methodCall(QStringLiteral("CloseNotification"));
    call << id;
    bus_.send(call);
}

std::optional<QString> FreedesktopNotifications::identifierOf(uint id) const {
    if (id == 0) return std::nullopt;
    for (const auto& [identifier, shown] : shown_)
        if (shown.id == id) return identifier;
    return std::nullopt;
}

void FreedesktopNotifications::actionInvoked(uint id, const QString& action) {
    // Every program's notifications share the server: a choice on one that is not ours stays theirs.
    if (!identifierOf(id) || !handler_) return;
    handler_(action);
}

void FreedesktopNotifications::notificationClosed(uint id, uint) {
    if (const auto identifier = identifierOf(id)) {
        Shown& shown = shown_.at(*identifier);
        // A replacement on its way keeps the slot; it will be shown afresh.
        shown.id = 0;
        if (!shown.awaitingId) shown_.erase(*identifier);
    }
}

}  // namespace tellhaven
