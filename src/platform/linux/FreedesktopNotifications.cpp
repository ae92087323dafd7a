#include "platform/linux/FreedesktopNotifications.h"

#include <QDBusConnectionInterface>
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

QDBusMessage methodCall(const QString& method, const QString& destination = service) {
    return QDBusMessage::createMethodCall(destination, path, interface, method);
}

// The text as a server that reads markup shows it literally.
QString escapedMarkup(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '"': escaped += QStringLiteral("&quot;"); break;
        case '\'': escaped += QStringLiteral("&apos;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus)
    : bus_(std::move(bus)), watcher_(service, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { ownerChanged(owner); });
    // Asked after the watch is set up: a change after the answer then comes as a signal after it.
    if (QDBusConnectionInterface* daemon = bus_.interface()) {
        auto* watcher = new QDBusPendingCallWatcher(daemon->asyncCall(QStringLiteral("GetNameOwner"), service), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, changes = ownerChanges_](auto* done) {
            done->deleteLater();
            const QDBusPendingReply<QString> reply = *done;
            if (changes == ownerChanges_) owner_ = reply.isError() ? QString() : reply.value();
        });
    }
    // Naming the service makes the bus deliver these signals only from the name's owner, so that
    // no other program can answer for the server.
    bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString, QDBusMessage)));
    bus_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint, QDBusMessage)));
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
    shown.awaitingId = true;
    withCapabilities([this, request](bool readsMarkup) { send(request, readsMarkup); });
}

void FreedesktopNotifications::send(const NotificationRequest& request, bool readsMarkup) {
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
    // The body carries file names, which must not be read as markup.
    const QString body = readsMarkup ? escapedMarkup(request.body) : request.body;
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    call << QStringLiteral("Tellhaven") << shown_[request.identifier].id << QString() << request.title << body
         << actions << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier = request.identifier](auto* done) {
        done->deleteLater();
        const QDBusPendingReply<uint> reply = *done;
        if (reply.isError()) return received(identifier, 0, {});
        received(identifier, reply.value(), reply.reply().service());
    });
}

void FreedesktopNotifications::withCapabilities(std::function<void(bool)> then) {
    if (readsMarkup_) return then(*readsMarkup_);
    awaitingCapabilities_.push_back(std::move(then));
    if (awaitingCapabilities_.size() > 1) return;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(methodCall(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, changes = ownerChanges_](auto* done) {
        done->deleteLater();
        const QDBusPendingReply<QStringList> reply = *done;
        const bool readsMarkup = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
        // An answer from a server that has since been replaced is used once, not kept.
        if (changes == ownerChanges_) readsMarkup_ = readsMarkup;
        for (auto& waiting : std::exchange(awaitingCapabilities_, {})) waiting(readsMarkup);
    });
}

void FreedesktopNotifications::received(const QString& identifier, uint id, const QString& owner) {
    auto found = shown_.find(identifier);
    if (found == shown_.end()) return;
    Shown& shown = found->second;
    // Until the bus has said who owns the name, the server that answered does.
    if (!owner_ && id) owner_ = owner;
    // An id from a server that has since given up the name is of no use with the one that has it.
    if (owner != owner_) id = 0;
    shown.awaitingId = false;
    shown.id = id;
    shown.owner = id ? owner : QString();
    if (shown.closeWhenKnown) {
        shown.closeWhenKnown = false;
        close(shown);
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
    close(shown);
    shown_.erase(found);
}

void FreedesktopNotifications::close(const Shown& shown) {
    if (!shown.id) return;
    // Addressed to the server that gave the id, so that it can never close another's notification.
    QDBusMessage call = methodCall(QStringLiteral("CloseNotification"), shown.owner);
    call << shown.id;
    bus_.send(call);
}

void FreedesktopNotifications::ownerChanged(const QString& owner) {
    owner_ = owner;
    ++ownerChanges_;
    readsMarkup_.reset();
    for (auto it = shown_.begin(); it != shown_.end();) {
        Shown& shown = it->second;
        shown.id = 0;
        shown.owner.clear();
        it = shown.awaitingId ? std::next(it) : shown_.erase(it);
    }
}

std::optional<QString> FreedesktopNotifications::identifierOf(uint id, const QString& owner) const {
    if (id == 0) return std::nullopt;
    for (const auto& [identifier, shown] : shown_)
        if (shown.id == id && shown.owner == owner) return identifier;
    return std::nullopt;
}

void FreedesktopNotifications::actionInvoked(uint id, const QString& action, const QDBusMessage& signal) {
    // Every program's notifications share the server: a choice on one that is not ours stays theirs,
    // and an id is ours only on the server that gave it.
    if (!identifierOf(id, signal.service()) || !handler_) return;
    handler_(action);
}

void FreedesktopNotifications::notificationClosed(uint id, uint, const QDBusMessage& signal) {
    if (const auto identifier = identifierOf(id, signal.service())) {
        Shown& shown = shown_.at(*identifier);
        // A replacement on its way keeps the slot; it will be shown afresh.
        shown.id = 0;
        shown.owner.clear();
        if (!shown.awaitingId) shown_.erase(*identifier);
    }
}

}  // namespace tellhaven
