#include "platform/linux/DBusMenuTypes.h"
#include "platform/linux/StatusNotifierItem.h"
#include "support/BusWaits.h"
#include "support/QtPrinters.h"
#include "support/TestApplication.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QImage>
#include <QMenu>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tellhaven;

namespace {

// The watcher's bus name and interface name are the same string; an item looks for the watcher by
// this name.
const QString watcherService = "org.kde.StatusNotifierWatcher";
const QString watcherPath = "/StatusNotifierWatcher";
const QString watcherInterface = "org.kde.StatusNotifierWatcher";
const QString itemPath = "/StatusNotifierItem";
const QString itemInterface = "org.kde.StatusNotifierItem";
const QString propertiesInterface = "org.freedesktop.DBus.Properties";

// Qt returns an existing connection when the same name is reused, so each distinct name gives its
// own client with its own unique bus name.
QDBusConnection connect(const QString& name) {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// A panel's StatusNotifierWatcher, with a host or without; it records the items that register.
class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered MEMBER hostRegistered)

public:
    explicit Watcher(QDBusConnection bus) : bus_(std::move(bus)) {}

    // The object is exported before the name is claimed, so a client that sees the name owned can
    // call it at once. The result is false if either step fails, for example when the name is
    // already taken.
    bool start() {
        return bus_.registerObject(watcherPath, this,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
               bus_.registerService(watcherService);
    }
    // Steps run in the reverse order of start, so the name goes first and no client reaches a path
    // that is already gone.
    void stop() {
        bus_.unregisterService(watcherService);
        bus_.unregisterObject(watcherPath);
    }
    // A host comes or goes, and the watcher says so.
    void setHost(bool registered) {
        // The property is set before the signal is sent, so an item that reads
        // IsStatusNotifierHostRegistered on the signal sees the new value.
        hostRegistered = registered;
        const QString signal = registered ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered";
        bus_.send(QDBusMessage::createSignal(watcherPath, watcherInterface, signal));
    }

    // Defaults to true, so a started watcher reports a host unless a test clears this before
    // start.
    bool hostRegistered = true;
    // Each registration is appended, duplicates included, so tests count registrations by the
    // list's size.
    QStringList items;

public slots:
    void RegisterStatusNotifierItem(const QString& service) { items << service; }

private:
    QDBusConnection bus_;
};

// The item's signals as a host receives them.
class ItemSignals : public QObject {
    Q_OBJECT
public:
    int newIcons = 0;
    int newToolTips = 0;
public slots:
    void newIcon() { ++newIcons; }
    void newToolTip() { ++newToolTips; }
};

class StatusNotifierItemTest : public ::testing::Test {
protected:
    // The application and D-Bus metatypes must exist once, before any test marshals StatusNotifier
    // or dbusmenu types.
    static void SetUpTestSuite() {
        ensureApplication();
        registerStatusNotifierTypes();
        registerDBusMenuTypes();
    }
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus: run under dbus-run-session";
    }
    // Runs even when a test never started the watcher, freeing the well-known name for the next
    // test.
    void TearDown() override { watcher.stop(); }

    // Calls the item from the host's connection.
    QDBusMessage call(const QString& method, const QVariantList& arguments, const QString& interface = itemInterface,
                      const QString& path = itemPath) const {
        // Addresses the item by its connection's unique name, so calls work in tests that start no
        // watcher.
        QDBusMessage message = QDBusMessage::createMethodCall(itemBus.baseService(), path, interface, method);
        message.setArguments(arguments);
        return answerTo(hostBus, message);
    }
    QVariant property(const QString& name) const {
        const QDBusMessage reply = call("Get", {itemInterface, name}, propertiesInterface);
        // Properties.Get wraps the value in a QDBusVariant, which is unwrapped here. An error
        // reply has no arguments, so the result is an invalid QVariant.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Requires exactly one recorded registration; a duplicate would make the size 2 and fail the
    // check.
    bool registeredOnce() const { return eventually([&] { return watcher.items.size() == 1; }); }

    // Members initialise in declaration order, so watcherBus is connected before watcher is built
    // from it.
    QDBusConnection watcherBus = connect("watcher");
    QDBusConnection itemBus = connect("item");
    QDBusConnection hostBus = connect("host");
    Watcher watcher{watcherBus};
};

TEST_F(StatusNotifierItemTest, AHostIsThereOnlyWhereAWatcherSaysSo) {
    EXPECT_FALSE(StatusNotifierItem::hostRegistered(itemBus)) << "without a watcher";
    // A connection name that was never opened gives a disconnected bus, which must also read as
    // having no host.
    EXPECT_FALSE(StatusNotifierItem::hostRegistered(QDBusConnection("no such connection"))) << "without a bus";

    // The check blocks its thread, so this watcher answers from another, as a panel does from its
    // own process.
    QThread thread;
    thread.start();
    Watcher elsewhere(watcherBus);
    elsewhere.moveToThread(&thread);
    EXPECT_TRUE(elsewhere.start());
    EXPECT_TRUE(StatusNotifierItem::hostRegistered(itemBus));
    // Changed without a signal; the next check reads the property afresh through Properties.Get.
    elsewhere.hostRegistered = false;
    EXPECT_FALSE(StatusNotifierItem::hostRegistered(itemBus)) << "a watcher without a host";
    // thread is declared before elsewhere, so elsewhere is destroyed first; the thread is quit and
    // joined before both go out of scope.
    elsewhere.stop();
    thread.quit();
    thread.wait();
}

TEST_F(StatusNotifierItemTest, TheItemRegistersABusNameOfItsOwnWithTheWatcher) {
    ASSERT_TRUE(watcher.start());
    StatusNotifierItem item(itemBus);
    ASSERT_TRUE(registeredOnce());
    const QString service = watcher.items.front();
    // The registered name must start with the process id, and the next check proves the item's own
    // connection owns it.
    EXPECT_TRUE(service.startsWith(QString("org.kde.StatusNotifierItem-%1-").arg(QCoreApplication::applicationPid())))
        << service.toStdString();
    EXPECT_EQ(itemBus.interface()->serviceOwner(service).value(), itemBus.baseService());
    EXPECT_TRUE(eventually([&] { return item.isShown(); }));
}

TEST_F(StatusNotifierItemTest, ItRegistersAgainWithTheWatcherOfARestartedPanel) {
    ASSERT_TRUE(watcher.start());
    StatusNotifierItem item(itemBus);
    ASSERT_TRUE(registeredOnce());
    ASSERT_TRUE(eventually([&] { return item.isShown(); }));

    watcher.stop();
    EXPECT_TRUE(eventually([&] { return !item.isShown(); })) << "shown without a watcher";
    // Cleared so that registeredOnce counts only the registration with the restarted watcher.
    watcher.items.clear();
    ASSERT_TRUE(watcher.start());
    EXPECT_TRUE(registeredOnce());
    EXPECT_TRUE(eventually([&] { return item.isShown(); }));
}

TEST_F(StatusNotifierItemTest, ShownOnlyWhileTheWatcherHasAHost) {
    StatusNotifierItem item(itemBus);
    // A negative check cannot wait for a condition, so the test gives the bus time to deliver and
    // then checks.
    settle();
    EXPECT_FALSE(item.isShown()) << "without a watcher";

    // Cleared before start so that the item's first property read finds no host.
    watcher.hostRegistered = false;
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(registeredOnce());
    settle();
    EXPECT_FALSE(item.isShown()) << "registered with a watcher that has no host";

    watcher.setHost(true);
    EXPECT_TRUE(eventually([&] { return item.isShown(); }));
    watcher.setHost(false);
    EXPECT_TRUE(eventually([&] { return !item.isShown(); }));
}

TEST_F(StatusNotifierItemTest, AHostFindsTheMenuAndReadsItsEntries) {
    QMenu menu;
    menu.addAction("Start Recording");
    menu.addSeparator();
    menu.addAction("Quit Tellhaven");
    StatusNotifierItem item(itemBus);
    item.setMenu(&menu);

    const QVariantMap properties =
        qdbus_cast<QVariantMap>(call("GetAll", {itemInterface}, propertiesInterface).arguments().value(0));
    // QVariantMap is ordered by key, so the keys compare in alphabetical order.
    EXPECT_EQ(properties.keys(),
              (QStringList{"AttentionIconName", "AttentionIconPixmap", "AttentionMovieName", "Category", "IconName",
                           "IconPixmap", "IconThemePath", "Id", "ItemIsMenu", "Menu", "OverlayIconName",
                           "OverlayIconPixmap", "Status", "Title", "ToolTip", "WindowId"}));
    EXPECT_EQ(properties.value("Category"), QVariant("ApplicationStatus"));
    EXPECT_EQ(properties.value("Id"), QVariant("tellhaven"));
    EXPECT_EQ(properties.value("Title"), QVariant("Tellhaven"));
    EXPECT_EQ(properties.value("Status"), QVariant("Active"));
    EXPECT_EQ(properties.value("ItemIsMenu"), QVariant(false));
    EXPECT_EQ(properties.value("WindowId"), QVariant(0));

    const auto menuPath = properties.value("Menu").value<QDBusObjectPath>();
    EXPECT_EQ(menuPath.path(), "/MenuBar");
    // Arguments are the root id 0, depth -1 for every level, and an empty list asking for all
    // properties. The second reply argument holds the layout; the first is the revision.
    const QDBusMessage reply = call("GetLayout", {0, -1, QStringList()}, "com.canonical.dbusmenu", menuPath.path());
    const auto layout = qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1));
    QStringList entries;
    for (const DBusMenuLayoutItem& entry : layout.children)
        entries << entry.properties.value("label", entry.properties.value("type")).toString();
    EXPECT_EQ(entries, (QStringList{"Start Recording", "separator", "Quit Tellhaven"}));
}

TEST_F(StatusNotifierItemTest, ActivateIsALeftClickOnceTheCallIsAnswered) {
    StatusNotifierItem item(itemBus);
    std::vector<bool> clicks;
    item.onLeftClick = [&](bool control) { clicks.push_back(control); };

    // A direct call must not run onLeftClick at once; the callback fires only after a later pass
    // of the event loop.
    item.Activate(10, 10);
    EXPECT_TRUE(clicks.empty()) << "clicked before the answer";
    ASSERT_TRUE(eventually([&] { return clicks.size() == 1; }));
    EXPECT_FALSE(clicks.front()) << "no Control key is held";

    EXPECT_EQ(call("Activate", {5, 5}).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(eventually([&] { return clicks.size() == 2; }));
    // The other ways a host may pass on the pointer are answered and do nothing.
    EXPECT_EQ(call("SecondaryActivate", {5, 5}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(call("Scroll", {120, QString("vertical")}).type(), QDBusMessage::ReplyMessage);
    settle();
    // Still 2: neither SecondaryActivate nor Scroll produced a click.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(StatusNotifierItemTest, AHostThatReadsNoMenuHasTheItemOpenItWhereTheHostSays) {
    QMenu menu;
    menu.addAction("Start Recording");
    StatusNotifierItem item(itemBus);
    item.setMenu(&menu);
    EXPECT_EQ(call("ContextMenu", {30, 40}).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(eventually([&] { return menu.isVisible(); }));
    // The menu opens at the coordinates the host passed to ContextMenu.
    EXPECT_EQ(menu.pos(), QPoint(30, 40));
    menu.hide();
}

// A pixel's bytes in a pixmap as the protocol sends it.
QByteArray pixelAt(const StatusNotifierPixmap& pixmap, int x, int y) {
    // Rows are packed with no padding, 4 bytes a pixel. For example, x 2, y 1 in a 22-wide pixmap
    // starts at (1*22+2)*4 = 96. The qsizetype cast keeps large offsets from overflowing int.
    return pixmap.pixels.mid((qsizetype(y) * pixmap.width + x) * 4, 4);
}

TEST_F(StatusNotifierItemTest, TheIconGoesAtThreeSizesAsStraightARGBInNetworkByteOrder) {
    StatusNotifierItem item(itemBus);
    // As the tray's pictures come: 88 pixels for 22 points. The top half opaque red, the bottom
    // half blue at half opacity, kept premultiplied.
    QImage picture(88, 88, QImage::Format_ARGB32_Premultiplied);
    // Premultiplying blue 255 at alpha 128 stores blue 128, which the item must turn back into
    // straight 255.
    picture.fill(qPremultiply(qRgba(0, 0, 255, 128)));
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 88; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
    // A ratio of 4 makes the 88-pixel image 22 points, the smallest of the three sizes checked.
    picture.setDevicePixelRatio(4);
    item.setImage(picture);

    const auto pixmaps = qdbus_cast<QList<StatusNotifierPixmap>>(property("IconPixmap"));
    ASSERT_EQ(pixmaps.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const StatusNotifierPixmap& pixmap = pixmaps[i];
        // Sides are 22, 44 and 88 for i = 0, 1, 2.
        const int side = 22 << i;
        EXPECT_EQ(pixmap.width, side);
        EXPECT_EQ(pixmap.height, side);
        ASSERT_EQ(pixmap.pixels.size(), side * side * 4);
        EXPECT_EQ(pixelAt(pixmap, 0, 0), QByteArray::fromHex("ffff0000")) << side;
        // Alpha 0x80 then red, green and blue: the bottom half, un-premultiplied back to full
        // blue.
        EXPECT_EQ(pixelAt(pixmap, side - 1, side - 1), QByteArray::fromHex("800000ff")) << side;
    }
}

TEST_F(StatusNotifierItemTest, HostsAreToldOfANewIconOrToolTipOnlyWhenOneChanged) {
    StatusNotifierItem item(itemBus);
    ItemSignals received;
    hostBus.connect(itemBus.baseService(), itemPath, itemInterface, "NewIcon", &received, SLOT(newIcon()));
    hostBus.connect(itemBus.baseService(), itemPath, itemInterface, "NewToolTip", &received, SLOT(newToolTip()));
    // Once the host's subscriptions are in place: the bus keeps one connection's messages in order.
    call("Get", {itemInterface, QString("Id")}, propertiesInterface);

    QImage red(88, 88, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    // The second pass sets the same image and text, which must not signal again.
    for (int i = 0; i < 2; ++i) {
        item.setImage(red);
        item.setToolTip("Tellhaven: click to start recording");
    }
    ASSERT_TRUE(eventually([&] { return received.newIcons == 1 && received.newToolTips == 1; }));
    QImage blue = red;
    blue.fill(Qt::blue);
    item.setImage(blue);
    item.setToolTip("Tellhaven: click to stop recording\n0:01");
    EXPECT_TRUE(eventually([&] { return received.newIcons == 2 && received.newToolTips == 2; }));
    // After settling, the exact counts show that no repeat signal arrived late.
    settle();
    EXPECT_EQ(received.newIcons, 2);
    EXPECT_EQ(received.newToolTips, 2);
}

// One tooltip case; name becomes the suffix of the generated test's name.
struct ToolTipCase {
    const char* name;
    QString text;
    QString title;
    QString description;
};

class ToolTipTest : public StatusNotifierItemTest, public ::testing::WithParamInterface<ToolTipCase> {};

TEST_P(ToolTipTest, TheFirstLineIsTheTitleAndTheRestTheText) {
    StatusNotifierItem item(itemBus);
    item.setToolTip(GetParam().text);
    const auto toolTip = qdbus_cast<StatusNotifierToolTip>(property("ToolTip"));
    // The tooltip carries no icon, by name or by pixmap.
    EXPECT_EQ(toolTip.iconName, "");
    EXPECT_TRUE(toolTip.icon.isEmpty());
    EXPECT_EQ(toolTip.title, GetParam().title);
    EXPECT_EQ(toolTip.description, GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    ToolTips, ToolTipTest,
    ::testing::Values(
        ToolTipCase{"one_line", "Tellhaven: click to start recording", "Tellhaven: click to start recording", ""},
        ToolTipCase{"two_lines", "Tellhaven: click to stop recording\n1:05", "Tellhaven: click to stop recording",
                    "1:05"},
        ToolTipCase{"three_lines", "Title\nfirst\nsecond", "Title", "first\nsecond"},
        ToolTipCase{"none", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusNotifierItemTest, SwitchedOffTheItemLeavesTheBusAndAnotherTakesItsPlace) {
    ASSERT_TRUE(watcher.start());
    auto item = std::make_unique<StatusNotifierItem>(itemBus);
    ASSERT_TRUE(registeredOnce());
    const QString first = watcher.items.front();

    item.reset();
    // The item's name is released and its object removed, so GetAll on the item path returns an
    // error.
    EXPECT_FALSE(itemBus.interface()->isServiceRegistered(first).value());
    EXPECT_EQ(call("GetAll", {itemInterface}, propertiesInterface).type(), QDBusMessage::ErrorMessage);

    item = std::make_unique<StatusNotifierItem>(itemBus);
    ASSERT_TRUE(eventually([&] { return watcher.items.size() == 2; }));
    // The new item registers under a fresh name, not the one the first item used.
    EXPECT_NE(watcher.items[1], first);
    EXPECT_TRUE(itemBus.interface()->isServiceRegistered(watcher.items[1]).value());
    EXPECT_TRUE(eventually([&] { return item->isShown(); }));
}

}  // namespace

#include "StatusNotifierItemTest.moc"
