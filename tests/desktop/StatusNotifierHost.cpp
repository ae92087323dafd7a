// Plays a panel that hosts StatusNotifierItems, on the session bus, for the desktop tests.
// usage: status_notifier_host watch         the StatusNotifierWatcher: prints each registration
//        status_notifier_host menu          prints the item's menu as a host reads it, unopened
//        status_notifier_host click LABEL   clicks the entry with that label nearest the top
//        status_notifier_host activate      a left click on the item
// The menu is printed one entry a line, "-" for a separator, a submenu's entries indented by two
// spaces under it, " (off)" after a disabled entry; hidden entries are left out, as a host does.
#include "platform/linux/DBusMenuTypes.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace tellhaven;

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
// Well within the test's waits: an item that does not answer fails the call, not the whole run.
constexpr int callTimeout = 5000;

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

struct Failure {
    QString message;
};

// The slots, signals and properties are named as the protocol names them.
class Watcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit Watcher(const QDBusConnection& bus) {
        services_.setConnection(bus);
        services_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&services_, &QDBusServiceWatcher::serviceUnregistered, this, &Watcher::forget);
    }

    QStringList registeredItems() const { return items_; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    // An item names its bus name, or only its object path on the bus name it calls from.
    void RegisterStatusNotifierItem(const QString& serviceOrPath) {
        const QString service = serviceOrPath.startsWith('/') ? message().service() : serviceOrPath;
        const QString item = serviceOrPath.startsWith('/') ? service + serviceOrPath : serviceOrPath;
        if (items_.contains(item)) return;
        items_.append(item);
        services_.addWatchedService(service);
        say("item registered: " + item);
        emit StatusNotifierItemRegistered(item);
    }

    void RegisterStatusNotifierHost(const QString& service) {
        say("host registered: " + service);
        emit StatusNotifierHostRegistered();
    }

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    void forget(const QString& service) {
        services_.removeWatchedService(service);
        for (const QString& item : QStringList(items_)) {
            if (item != service && !item.startsWith(service + '/')) continue;
            items_.removeOne(item);
            say("item gone: " + item);
            emit StatusNotifierItemUnregistered(item);
        }
    }

    QDBusServiceWatcher services_;
    QStringList items_;
};

int watch(QCoreApplication& app) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher(bus);
    if (!bus.registerObject(watcherPath, &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties))
        throw Failure{"could not put the watcher at " + watcherPath};
    if (!bus.registerService(watcherService))
        throw Failure{"could not own " + watcherService + ": another watcher holds it"};
    say("watching");
    return app.exec();
}

QDBusMessage call(const QDBusMessage& message) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw Failure{message.member() + " on " + message.service() + message.path() + " failed: " + reply.errorMessage()};
    return reply;
}

QVariant property(const QString& service, const QString& path, const QString& interface, const QString& name) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), "Get");
    get << interface << name;
    return call(get).arguments().value(0).value<QDBusVariant>().variant();
}

struct Item {
    QString service;
    QString path;
};

// The first item the watcher holds; an entry is a bus name, or one followed by the item's path.
Item registeredItem() {
    if (!QDBusConnection::sessionBus().interface()->isServiceRegistered(watcherService))
        throw Failure{"no StatusNotifierWatcher on the session bus"};
    const QStringList items =
        property(watcherService, watcherPath, watcherService, "RegisteredStatusNotifierItems").toStringList();
    if (items.isEmpty()) throw Failure{"no item registered with the StatusNotifierWatcher"};
    const QString& item = items.first();
    const qsizetype slash = item.indexOf('/');
    return slash < 0 ? Item{item, itemPath} : Item{item.left(slash), item.mid(slash)};
}

// What a host reads of an entry, with the defaults dbusmenu gives a property left out.
QString label(const DBusMenuLayoutItem& entry) { return entry.properties.value("label").toString(); }
bool isSeparator(const DBusMenuLayoutItem& entry) { return entry.properties.value("type").toString() == "separator"; }
bool isEnabled(const DBusMenuLayoutItem& entry) { return entry.properties.value("enabled", true).toBool(); }
bool isVisible(const DBusMenuLayoutItem& entry) { return entry.properties.value("visible", true).toBool(); }

struct Menu {
    Item item;
    QString path;
    DBusMenuLayoutItem root;
};

// The whole menu as a host reads it before it opens it: no AboutToShow first.
Menu readMenu() {
    const Item item = registeredItem();
    const QString path = property(item.service, item.path, itemInterface, "Menu").value<QDBusObjectPath>().path();
    if (path.isEmpty() || path == "/") throw Failure{"the item " + item.service + " names no menu"};
    QDBusMessage getLayout = QDBusMessage::createMethodCall(item.service, path, menuInterface, "GetLayout");
    getLayout << 0 << -1 << QStringList();
    const QList<QVariant> reply = call(getLayout).arguments();
    if (reply.size() != 2 || !reply[1].canConvert<QDBusArgument>())
        throw Failure{"GetLayout on " + item.service + path + " answered no layout"};
    return {item, path, qdbus_cast<DBusMenuLayoutItem>(reply[1])};
}

void printEntries(const DBusMenuLayoutItem& parent, const QString& indent) {
    for (const DBusMenuLayoutItem& entry : parent.children) {
        if (!isVisible(entry)) continue;
        say(indent + (isSeparator(entry) ? "-" : label(entry)) + (isEnabled(entry) ? "" : " (off)"));
        printEntries(entry, indent + "  ");
    }
}

// The menu's own entries come before those of its submenus.
std::optional<int> findEntry(const DBusMenuLayoutItem& parent, const QString& wanted) {
    for (const DBusMenuLayoutItem& entry : parent.children)
        if (isVisible(entry) && !isSeparator(entry) && label(entry) == wanted) return entry.id;
    for (const DBusMenuLayoutItem& entry : parent.children)
        if (const std::optional<int> id = isVisible(entry) ? findEntry(entry, wanted) : std::nullopt) return id;
    return std::nullopt;
}

void click(const QString& label) {
    const Menu menu = readMenu();
    const std::optional<int> id = findEntry(menu.root, label);
    if (!id) throw Failure{"no entry \"" + label + "\" in the item's menu"};
    QDBusMessage event = QDBusMessage::createMethodCall(menu.item.service, menu.path, menuInterface, "Event");
    event << *id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    call(event);
}

void activate() {
    const Item item = registeredItem();
    QDBusMessage activate = QDBusMessage::createMethodCall(item.service, item.path, itemInterface, "Activate");
    activate << 0 << 0;
    call(activate);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    registerDBusMenuTypes();
    const QStringList arguments = app.arguments().mid(1);
    const QString command = arguments.value(0);
    try {
        if (!QDBusConnection::sessionBus().isConnected()) throw Failure{"no session bus"};
        if (command == "watch" && arguments.size() == 1) return watch(app);
        if (command == "menu" && arguments.size() == 1) {
            printEntries(readMenu().root, QString());
            return 0;
        }
        if (command == "click" && arguments.size() == 2) {
            click(arguments[1]);
            return 0;
        }
        if (command == "activate" && arguments.size() == 1) {
            activate();
            return 0;
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", qPrintable(failure.message));
        return 1;
    }
    std::fprintf(stderr, "usage: %s watch | menu | click LABEL | activate\n", argv[0]);
    return 2;
}

#include "StatusNotifierHost.moc"
