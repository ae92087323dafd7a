/*
 * Tests FreedesktopNotifications against a fake Server that owns the notifications name on its own
 * connection. The fixture registers the server, gives the client two categories and collects the
 * action keys handed to its response handler. The server records each Notify and
 * CloseNotification, keeps what is on screen by id, and emits ActionInvoked and NotificationClosed
 * when a test acts as the user. Because requests and answers cross the bus, tests wait with
 * eventually and settle.
 */
#include "platform/linux/FreedesktopNotifications.h"
#include "services/Notifier.h"
#include "support/BusWaits.h"
#include "support/FakeNotifications.h"
#include "support/QtPrinters.h"
#include "support/TestApplication.h"
#include "support/VirtualScheduler.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace tellhaven;

namespace {

const QString service = "org.freedesktop.Notifications";
const QString path = "/org/freedesktop/Notifications";

// A notification server of the test's own, on the private bus the test runs on: it records every
// call, and speaks for the user through its signals.
class Server : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The Notify arguments the tests check, kept in call order; the icon argument is not recorded.
    struct Shown {
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
        QString app;
    };

    explicit Server(QDBusConnection bus) : bus_(std::move(bus)) {}

    bool start() {
        // Every public slot becomes a bus method; the name is only taken once the object is
        // registered, and false means either step failed.
        return bus_.registerObject(path, this, QDBusConnection::ExportAllSlots) && bus_.registerService(service);
    }

    // Sent from the server's own connection, so it carries the name owner as sender.
    void invoke(uint id, const QString& action) { emitSignal("ActionInvoked", {id, action}); }
    // The user dismissed it, or it expired.
    void closed(uint id) { emitSignal("NotificationClosed", {id, 2u}); }

    std::vector<Shown> notified;
    std::vector<uint> closes;
    // What is on screen, by id.
    std::map<uint, QString> onScreen;
    // Read by GetCapabilities; BodyMarkupTest adds "body-markup" to switch the client to escaping.
    QStringList capabilities{"actions", "body"};

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout) {
        notified.push_back({replaces, summary, body, actions, hints, timeout, app});
        // Replaces only an id still on screen; otherwise takes the next id. The first Notify gets
        // 1, one replacing 1 keeps 1, and one replacing an unknown 5 gets 2.
        const uint id = replaces && onScreen.count(replaces) ? replaces : ++lastId_;
        onScreen[id] = summary;
        return id;
    }
    void CloseNotification(uint id) {
        closes.push_back(id);
        // Records the close even for an id that is not on screen.
        onScreen.erase(id);
    }

private:
    void emitSignal(const QString& name, const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(path, service, name);
        signal.setArguments(arguments);
        bus_.send(signal);
    }

    QDBusConnection bus_;
    // Starts at 0, so each new Server hands out 1 first, which ReplacedServerTest relies on.
    uint lastId_ = 0;
};

class FreedesktopNotificationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus: run under dbus-run-session";
        // The name must be owned before the client sends anything.
        ASSERT_TRUE(server.start());
        // ALERT offers two actions in this order; NOTICE offers none.
        notifications.setCategories(
            {{"ALERT", {{"stop", "Stop recording"}, {"keep", "Keep recording"}}}, {"NOTICE", {}}});
        notifications.setResponseHandler([this](const QString& action) { chosen << action; });
    }
    void TearDown() override {
        serverBus.unregisterService(service);
        serverBus.unregisterObject(path);
    }

    static QDBusConnection connect(const QString& name) {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    }
    static NotificationRequest alert(const QString& title) { return {"recording-alert", title, "body", "ALERT", true}; }

    // The id the server gave the notification it showed last.
    uint lastShownId() const { return server.onScreen.empty() ? 0 : server.onScreen.rbegin()->first; }

    QDBusConnection serverBus = connect("server");
    // Built on its own connection, apart from the client's, so calls between them cross the bus.
    Server server{serverBus};
    FreedesktopNotifications notifications{connect("client")};
    QStringList chosen;
};

struct ArgumentsCase {
    const char* name;
    NotificationRequest request;
    QStringList actions;
    uchar urgency;
};

class NotifyArgumentsTest : public FreedesktopNotificationsTest, public ::testing::WithParamInterface<ArgumentsCase> {};

TEST_P(NotifyArgumentsTest, NotifyCarriesTheCategorysActionsAndNoSound) {
    const ArgumentsCase& c = GetParam();
    notifications.add(c.request);
    ASSERT_TRUE(eventually([&] { return !server.notified.empty(); }));

    const Server::Shown& shown = server.notified.front();
    EXPECT_EQ(shown.app, "Tellhaven");
    EXPECT_EQ(shown.replaces, 0u);
    EXPECT_EQ(shown.summary, c.request.title);
    EXPECT_EQ(shown.body, c.request.body);
    // The category's key and label pairs, then "default" with an empty label.
    EXPECT_EQ(shown.actions, c.actions);
    EXPECT_EQ(shown.hints.value("urgency").value<uchar>(), c.urgency);
    EXPECT_EQ(shown.hints.value("suppress-sound"), QVariant(true));
    // -1 leaves the expiry to the server.
    EXPECT_EQ(shown.timeout, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, NotifyArgumentsTest,
    ::testing::Values(ArgumentsCase{"alert",
                                    {"recording-alert", "Still recording?", "Quiet for 2 min.", "ALERT", true},
                                    {"stop", "Stop recording", "keep", "Keep recording", "default", ""},
                                    2},
                      ArgumentsCase{"notice", {"transcript", "Transcript saved", "Notes.txt", "NOTICE", false},
                                    {"default", ""}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreedesktopNotificationsTest, ANewRequestReplacesTheOneShownUnderItsIdentifier) {
    notifications.add(alert("first"));
    ASSERT_TRUE(eventually([&] { return server.onScreen.size() == 1; }));
    const uint id = lastShownId();

    // Whether or not the server's answer has reached us yet, each request waits for the id of the one
    // before it, so that it replaces it instead of showing beside it.
    notifications.add(alert("second"));
    notifications.add(alert("third"));
    notifications.add({"transcript", "Transcript saved", "Notes.txt", "NOTICE", false});
    notifications.add(alert("fourth"));
    // Two entries remain: the alerts collapsed into one under the first id, plus the transcript
    // beside it.
    ASSERT_TRUE(eventually([&] { return server.onScreen.size() == 2 && server.onScreen.at(id) == "fourth"; }));
    settle();

    EXPECT_EQ(server.onScreen.size(), 2u);
    EXPECT_EQ(server.onScreen.at(id), "fourth");
    // Starts from 1 because the first request had nothing to replace.
    for (std::size_t i = 1; i < server.notified.size(); ++i) {
        const Server::Shown& shown = server.notified[i];
        // Every later alert replaces the first one's id; the transcript, under another identifier,
        // replaces nothing.
        EXPECT_EQ(shown.replaces, shown.summary == "Transcript saved" ? 0u : id) << shown.summary.toStdString();
    }
}

TEST_F(FreedesktopNotificationsTest, ClearingClosesTheNotificationEvenBeforeItsIdIsKnown) {
    notifications.add(alert("shown"));
    ASSERT_TRUE(eventually([&] { return server.onScreen.size() == 1; }));
    const uint id = lastShownId();
    notifications.remove("recording-alert");
    ASSERT_TRUE(eventually([&] { return !server.closes.empty(); }));
    // Removing sends one CloseNotification carrying the id the server gave.
    EXPECT_EQ(server.closes, std::vector<uint>{id});

    // Withdrawn while the server has not answered yet.
    notifications.add(alert("just posted"));
    // Removed at once, before the Notify reply arrives; the close is still sent once the id comes
    // back.
    notifications.remove("recording-alert");
    ASSERT_TRUE(eventually([&] { return server.closes.size() == 2; }));
    EXPECT_TRUE(server.onScreen.empty());

    // An identifier that was never shown sends no close.
    notifications.remove("transcript");
    settle();
    EXPECT_EQ(server.closes.size(), 2u);
}

TEST_F(FreedesktopNotificationsTest, TheUsersChoiceOnOurNotificationComesBack) {
    notifications.add(alert("shown"));
    ASSERT_TRUE(eventually([&] { return server.onScreen.size() == 1; }));
    // Each key is handed to the handler as it was sent, in order.
    for (const char* action : {"stop", "keep", "default"}) server.invoke(lastShownId(), action);
    ASSERT_TRUE(eventually([&] { return chosen.size() == 3; }));
    EXPECT_EQ(chosen, (QStringList{"stop", "keep", "default"}));
}

TEST_F(FreedesktopNotificationsTest, ChoicesOnOtherNotificationsOrFromOtherProgramsAreIgnored) {
    notifications.add(alert("ours"));
    ASSERT_TRUE(eventually([&] { return server.onScreen.size() == 1; }));
    const uint ours = lastShownId();
    // Once a choice of the server's has come back, the id is known to be ours.
    server.invoke(ours, "keep");
    ASSERT_TRUE(eventually([&] { return !chosen.isEmpty(); }));
    chosen.clear();

    // An id the client never received is ignored.
    server.invoke(ours + 100, "stop");  // another program's notification

    // Another program on the bus pretends to be the server, to everyone and to us alone.
    QDBusConnection other = connect("other");
    QDBusMessage broadcast = QDBusMessage::createSignal(path, service, "ActionInvoked");
    broadcast << ours << QString("stop");
    other.send(broadcast);
    // connectToBus with an existing name returns that connection, so this targets the client's own
    // unique name.
    QDBusMessage targeted = QDBusMessage::createTargetedSignal(connect("client").baseService(), path, service,
                                                                "ActionInvoked");
    targeted << ours << QString("stop");
    other.send(targeted);

    // Closed notifications are forgotten.
    server.closed(ours);
    settle();
    server.invoke(ours, "stop");
    settle();
    EXPECT_TRUE(chosen.isEmpty()) << chosen.join(", ").toStdString();
    // Drops the extra connection so it does not carry into later tests.
    QDBusConnection::disconnectFromBus("other");
}

TEST_F(FreedesktopNotificationsTest, StopReachesTheModelsHandlerOnTheMainExecutor) {
    VirtualScheduler scheduler;
    FreedesktopNotifications center(connect("model"));
    // The model is built over this center instead of the fixture's, so its categories and handler
    // come from Notifier::setup.
    Notifier notifier(scheduler, center);
    QStringList actions;
    notifier.onAction = [&](const QString& action) { actions << action; };
    notifier.setup();
    notifier.post({"recording-alert", "Still recording?", "Quiet for 2 min.", Notifier::alertCategory, true});
    ASSERT_TRUE(eventually([&] { return server.onScreen.size() == 1; }));
    EXPECT_EQ(server.notified.front().actions,
              (QStringList{"stop", "Stop recording", "keep", "Keep recording", "default", ""}));

    server.invoke(lastShownId(), "stop");
    ASSERT_TRUE(eventually([&] {
        // The handler runs on the scheduler, so the loop has to run the scheduler before the
        // action can show up.
        scheduler.runUntilIdle();
        return !actions.isEmpty();
    }));
    EXPECT_EQ(actions, QStringList{"stop"});
}

struct MarkupCase {
    const char* name;
    QString body;
    QString escaped;  // as a server that reads markup is sent it
};

class BodyMarkupTest : public FreedesktopNotificationsTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(BodyMarkupTest, TheBodyIsEscapedOnlyForAServerThatReadsMarkup) {
    const MarkupCase& c = GetParam();
    for (const bool readsMarkup : {false, true}) {
        server.capabilities = readsMarkup ? QStringList{"actions", "body", "body-markup"} : QStringList{"actions", "body"};
        // A new connection asks the server afresh.
        FreedesktopNotifications center(connect(readsMarkup ? "markup" : "plain"));
        server.notified.clear();
        // The summary carries "<b>" to show that only the body is escaped.
        center.add({"transcript", "Transcript saved <b>", c.body, "NOTICE", false});
        ASSERT_TRUE(eventually([&] { return !server.notified.empty(); }));
        EXPECT_EQ(server.notified.front().body, readsMarkup ? c.escaped : c.body) << "markup: " << readsMarkup;
        EXPECT_EQ(server.notified.front().summary, "Transcript saved <b>") << "the summary is never markup";
    }
}

// Every "&" is escaped, even one already in an entity: "&amp;" becomes "&amp;amp;", and an
// apostrophe becomes "&apos;".
INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyMarkupTest,
    ::testing::Values(MarkupCase{"plain", "Weekly sync.txt", "Weekly sync.txt"},
                      MarkupCase{"tags", "<b>Plans</b> <a href=\"https://x\">x</a>.txt",
                                 "&lt;b&gt;Plans&lt;/b&gt; &lt;a href=&quot;https://x&quot;&gt;x&lt;/a&gt;.txt"},
                      MarkupCase{"ampersands", "Q&A &amp; notes.txt", "Q&amp;A &amp;amp; notes.txt"},
                      MarkupCase{"quotes", "\"Q3\" Bob's.txt", "&quot;Q3&quot; Bob&apos;s.txt"},
                      MarkupCase{"unclosed", "a < b > c", "a &lt; b &gt; c"}),
    [](const auto& info) { return std::string(info.param.name); });

class ReplacedServerTest : public FreedesktopNotificationsTest {
protected:
    void TearDown() override {
        // Releases the second server before the base TearDown releases the first.
        nextBus.unregisterService(service);
        nextBus.unregisterObject(path);
        FreedesktopNotificationsTest::TearDown();
    }
    // The server stops and another takes its place, as after a restart: its ids start again from 1.
    void replaceServer() {
        // The old server gives up the name but keeps its object registered.
        ASSERT_TRUE(serverBus.unregisterService(service));
        ASSERT_TRUE(next.start());
    }

    QDBusConnection nextBus = connect("next server");
    Server next{nextBus};
};

TEST_F(ReplacedServerTest, IdsOfTheServerThatLeftAreForgotten) {
    notifications.add(alert("ours"));
    ASSERT_TRUE(eventually([&] { return server.onScreen.size() == 1; }));
    // The first Server gave out id 1 to the client's alert.
    ASSERT_EQ(lastShownId(), 1u);

    replaceServer();
    // Another program's notification takes id 1 on the new server, and the user stops it at once.
    EXPECT_EQ(next.Notify("Other", 0, {}, "Other's", "body", {"stop", "Stop"}, {}, -1), 1u);
    // Id 1 belonged to the old server, so the new server's signal for it must not reach the
    // handler.
    next.invoke(1, "stop");
    settle();
    EXPECT_TRUE(chosen.isEmpty()) << "another program's choice stopped the recording";

    // Clearing ours closes nothing there; a new one replaces nothing of the other program's.
    notifications.remove("recording-alert");
    // Removing the alert sends no close to either server, and the new alert replaces nothing.
    notifications.add(alert("again"));
    ASSERT_TRUE(eventually([&] { return next.notified.size() == 2; }));
    settle();
    EXPECT_EQ(next.closes, std::vector<uint>{});
    EXPECT_EQ(server.closes, std::vector<uint>{});
    EXPECT_EQ(next.notified.back().replaces, 0u);
    // The other program's notification stays, and ours takes the next id, 2.
    EXPECT_EQ(next.onScreen, (std::map<uint, QString>{{1, "Other's"}, {2, "again"}}));

    // Ours on the new server answers as before.
    next.invoke(2, "stop");
    ASSERT_TRUE(eventually([&] { return !chosen.isEmpty(); }));
    EXPECT_EQ(chosen, QStringList{"stop"});
}

TEST(FreedesktopNotificationsWithoutServerTest, NothingShowsAndNothingFails) {
    ensureApplication();
    if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus: run under dbus-run-session";
    // Uses the shared session bus, which must have no notification server for this test.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(service).value());
    FreedesktopNotifications notifications(QDBusConnection::sessionBus());
    int chosen = 0;
    notifications.setResponseHandler([&](const QString&) { ++chosen; });
    notifications.add({"recording-alert", "Still recording?", "body", "ALERT", true});
    notifications.remove("recording-alert");
    notifications.add({"recording-alert", "Still recording?", "body", "ALERT", true});
    settle();
    // Adds and removes with no server end without any response.
    EXPECT_EQ(chosen, 0);
}

}  // namespace

#include "FreedesktopNotificationsTest.moc"
