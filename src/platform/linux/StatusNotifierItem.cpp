/*
 * Publishes the tray item on a D-Bus connection: the object at /StatusNotifierItem, a bus name
 * unique to this process and item, and the menu at /MenuBar through DBusMenuExporter. The item
 * registers with the watcher and then asks, without blocking, whether a host is registered;
 * registered_ and hostRegistered_ together decide isShown. Each change of the watcher's owner
 * bumps watcherChanges_, and each pending reply compares the count it captured, so answers about a
 * departed watcher are dropped. Slots a host calls return at once and leave their work queued.
 */
#include "platform/linux/StatusNotifierItem.h"

#include "platform/linux/DBusMenuExporter.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QtEndian>

namespace tellhaven {

namespace {

const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString menuPath = QStringLiteral("/MenuBar");
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

// Counts the items made in this process, so that an item made after another went never takes the
// bus name the watcher may still be forgetting.
int itemsMade = 0;

// A Properties.Get of IsStatusNotifierHostRegistered on the watcher; the reply carries the value
// wrapped in a variant.
QDBusMessage hostRegisteredQuestion() {
    QDBusMessage question = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                           QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
    question << watcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    return question;
}

// An error reply, a timeout or a missing argument yields an empty QVariant, whose toBool is false.
bool hostRegisteredAnswer(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// Four bytes per pixel, so a 22 by 22 picture fills 1936 bytes; the size is widened to qsizetype
// before multiplying. A half-transparent red 0x80FF0000 goes out as the bytes 80 FF 00 00.
StatusNotifierPixmap pixmapOf(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    StatusNotifierPixmap pixmap{argb.width(), argb.height(), {}};
    pixmap.pixels.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto* out = reinterpret_cast<uchar*>(pixmap.pixels.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // A QRgb is 0xAARRGGBB: stored big-endian, its bytes come in the protocol's order.
        for (int x = 0; x < argb.width(); ++x, out += 4) qToBigEndian<quint32>(line[x], out);
    }
    return pixmap;
}

}  // namespace

// For process 4321 the first item is named org.kde.StatusNotifierItem-4321-1 and a second one made
// later ends in -2.
StatusNotifierItem::StatusNotifierItem(QDBusConnection bus)
    : bus_(std::move(bus)),
      service_(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(++itemsMade)),
      watcher_(watcherService, bus_, QDBusServiceWatcher::WatchForOwnerChange) {
    // The structures must be known to QtDBus before the object's properties of those types are
    // exported.
    registerStatusNotifierTypes();
    bus_.registerObject(itemPath, itemInterface, this,
                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                            QDBusConnection::ExportAllProperties);
    bus_.registerService(service_);
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { watcherChanged(owner); });
    // Both signals lead to asking the property again instead of trusting which signal came.
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus_.connect(watcherService, watcherPath, watcherInterface, QString::fromLatin1(signal), this,
                     SLOT(readHostRegistered()));
    registerWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem() {
    menuExporter_.reset();
    bus_.unregisterObject(itemPath);
    bus_.unregisterService(service_);
}

// Blocks for at most a second; false when the bus is not connected or the call fails or times out.
bool StatusNotifierItem::hostRegistered(const QDBusConnection& bus) {
    constexpr int timeoutMs = 1000;
    return bus.isConnected() && hostRegisteredAnswer(bus.call(hostRegisteredQuestion(), QDBus::Block, timeoutMs));
}

void StatusNotifierItem::setImage(const QImage& image) {
    // Hosts pick the size that suits their panel and scale; a sharp one is there for each.
    QList<StatusNotifierPixmap> pixmaps;
    // Three sizes, each double the last; with KeepAspectRatio a picture that is not square keeps
    // its shape and one side comes out shorter.
    for (const int side : {22, 44, 88})
        pixmaps.append(pixmapOf(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Setting the same picture again sends no NewIcon; equality compares width, height and every
    // byte.
    if (pixmaps == iconPixmap_) return;
    iconPixmap_ = std::move(pixmaps);
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& text) {
    if (text == toolTip_) return;
    toolTip_ = text;
    emit NewToolTip();
}

void StatusNotifierItem::setMenu(QMenu* menu) {
    // The old exporter leaves the path before the new one takes it.
    menuExporter_.reset();
    menu_ = menu;
    if (menu_) menuExporter_ = std::make_unique<DBusMenuExporter>(*menu_, bus_, menuPath);
}

// Shows the menu it is given at the pointer, not the one set with setMenu.
void StatusNotifierItem::popUpMenu(QMenu* menu) { menu->popup(QCursor::pos()); }

// The coordinates are ignored; the Control key is read when the queued work runs, not when the
// host called.
void StatusNotifierItem::Activate(int, int) {
    afterAnswer([this] {
        if (onLeftClick) onLeftClick(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    });
}

void StatusNotifierItem::ContextMenu(int x, int y) {
    afterAnswer([this, x, y] {
        if (menu_) menu_->popup(QPoint(x, y));
    });
}

// "Tellhaven\nTwo updates" gives title "Tellhaven" and text "Two updates"; with no newline,
// left(-1) gives the whole string as the title and the text stays empty.
StatusNotifierToolTip StatusNotifierItem::toolTip() const {
    // The first line is the title; the rest, if any, the text under it.
    const qsizetype newline = toolTip_.indexOf('\n');
    return {{}, {}, toolTip_.left(newline), newline < 0 ? QString() : toolTip_.mid(newline + 1)};
}

QDBusObjectPath StatusNotifierItem::menu() const { return QDBusObjectPath(menuPath); }

// The watcher count is captured when the call goes out; a reply that comes after the watcher
// changed is dropped. Success leads straight to asking whether a host is registered.
void StatusNotifierItem::registerWithWatcher() {
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherInterface,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << service_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, changes = watcherChanges_](auto* done) {
        done->deleteLater();
        if (changes != watcherChanges_) return;
        registered_ = !done->isError();
        if (registered_) readHostRegistered();
    });
}

// Also the slot for the watcher's host signals; the answer is kept only when no watcher change
// came in between.
void StatusNotifierItem::readHostRegistered() {
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(hostRegisteredQuestion()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, changes = watcherChanges_](auto* done) {
        done->deleteLater();
        if (changes == watcherChanges_) hostRegistered_ = hostRegisteredAnswer(done->reply());
    });
}

// An empty owner means the watcher left the bus; both flags drop so isShown stays false until a
// new registration and host answer arrive.
void StatusNotifierItem::watcherChanged(const QString& owner) {
    ++watcherChanges_;
    registered_ = false;
    hostRegistered_ = false;
    // A new watcher, after a panel restarted, knows nothing of us.
    if (!owner.isEmpty()) registerWithWatcher();
}

// Queued on this object's event loop, so the slot returns and the host gets its reply before the
// work runs.
void StatusNotifierItem::afterAnswer(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

}  // namespace tellhaven
