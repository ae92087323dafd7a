/*
 * Tests the exporter that publishes a QMenu under the dbusmenu interface, by calling it from a
 * second session-bus connection the way a panel would. SetUp builds a small menu with a submenu, a
 * separator, a shortcut, a disabled entry and an underscore label. It then exports the menu on the
 * "exporter" connection and subscribes the "panel" connection to LayoutUpdated. Tests send method
 * calls through call() and flatten the replies with shown, idsIn, layout and idOf, so that whole
 * menus can be compared at once. Where the exporter answers or signals on a later turn of the
 * event loop, tests wait with eventually and settle.
 */
#include "platform/linux/DBusMenuExporter.h"
#include "support/BusWaits.h"
#include "support/QtPrinters.h"
#include "support/TestApplication.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QGuiApplication>
#include <QMenu>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace tellhaven;

namespace {

// Used both for exporting and for the panel's calls and signal subscription, so the two sides meet
// at the same object.
const QString path = "/MenuBar";
const QString interface = "com.canonical.dbusmenu";

// Each name opens a separate bus client with its own unique name, so the panel's calls reach the
// exporter as real bus messages.
QDBusConnection connect(const QString& name) {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// Wraps a value so it is marshalled as a D-Bus variant, the "v" that Event and EventGroup take as
// their third field.
QVariant variant(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

// The entries under `item` as a panel shows them: one a line, "-" for a separator, a submenu's
// entries indented under it, " (off)" after a disabled one.
QStringList shown(const DBusMenuLayoutItem& item, const QString& indent = {}) {
    QStringList lines;
    for (const DBusMenuLayoutItem& child : item.children) {
        const QVariantMap& properties = child.properties;
        // A separator shows as "-" whatever label it carries.
        QString line = properties.value("type").toString() == "separator" ? "-" : properties.value("label").toString();
        // A missing "enabled" counts as enabled, so only an explicit false adds " (off)".
        if (!properties.value("enabled", true).toBool()) line += " (off)";
        lines << indent + line;
        // Recurses with two more spaces: the entries of Help come out as "  Tellhaven Help &
        // Support" and "  Leave a Tip… (off)".
        lines << shown(child, indent + "  ");
    }
    return lines;
}

// Lists the ids in preorder with `item` itself first, so a whole layout's list starts with the
// root's 0.
QList<int> idsIn(const DBusMenuLayoutItem& item) {
    QList<int> ids{item.id};
    for (const DBusMenuLayoutItem& child : item.children) ids << idsIn(child);
    return ids;
}

// The LayoutUpdated signals a panel receives.
class LayoutUpdates : public QObject {
    Q_OBJECT
public:
    // (revision, parent) in the order the signals arrived.
    std::vector<std::pair<uint, int>> received;
public slots:
    // Connected by its string signature in SetUp, so the parameter types must stay uint and int.
    void layoutUpdated(uint revision, int parent) { received.emplace_back(revision, parent); }
};

class DBusMenuExporterTest : public ::testing::Test {
protected:
    // Runs once per suite: the application object and the D-Bus metatype registrations must exist
    // before any qdbus_cast of layout items.
    static void SetUpTestSuite() {
        ensureApplication();
        registerDBusMenuTypes();
    }

    // A menu like the application's; `help` is a submenu.
    void SetUp() override {
        // Without a session bus both named connections would fail, so the test stops before it
        // builds anything.
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "no session bus: run under dbus-run-session";
        start = menu.addAction("Start Recording");
        menu.addSeparator();
        settings = menu.addAction("Settings…");
        settings->setShortcut(QKeySequence("Ctrl+,"));
        help = menu.addMenu("Help");
        // "&&" is Qt's literal ampersand, which the panel should see as a single "&".
        help->addAction("Tellhaven Help && Support");
        tip = help->addAction("Leave a Tip…");
        // Disabled so that tests can see " (off)" and check that clicking it triggers nothing.
        tip->setEnabled(false);
        // An underscore, which dbusmenu takes as a mnemonic marker, so the exporter has to double
        // it.
        menu.addAction("Notes_2024");
        // Records which aboutToShow signals ran, so a test can tell whether reading the layout or
        // calling AboutToShow opened a menu.
        QObject::connect(&menu, &QMenu::aboutToShow, [this] { opened << "menu"; });
        QObject::connect(help, &QMenu::aboutToShow, [this] { opened << "help"; });
        // Created only after the menu is complete; actions added by tests later must reach the
        // layout through the exporter's own tracking.
        exporter = std::make_unique<DBusMenuExporter>(menu, exporterBus, path);
        // Subscribes by the exporter's unique name, so `updates` counts only this exporter's
        // signals.
        panelBus.connect(exporterBus.baseService(), path, interface, "LayoutUpdated", &updates,
                         SLOT(layoutUpdated(uint, int)));
    }

    // Calls the exported menu from the panel's connection.
    QDBusMessage call(const QString& method, const QVariantList& arguments,
                      const QString& onInterface = interface) const {
        // Addressed to the exporter connection's unique name; no well-known name is involved.
        QDBusMessage message = QDBusMessage::createMethodCall(exporterBus.baseService(), path, onInterface, method);
        message.setArguments(arguments);
        return answerTo(panelBus, message);
    }
    DBusMenuLayoutItem layout(int parent = 0, int depth = -1, uint* revision = nullptr) const {
        // The arguments are parent id, depth and property names: -1 gives every level, 0 only the
        // item, 1 one level down. An empty name list gives every property.
        const QDBusMessage reply = call("GetLayout", {parent, depth, QStringList()});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        // The first reply argument is the layout revision and the second the item tree; the
        // revision is only written when asked for, so tests can compare it with LayoutUpdated.
        if (revision) *revision = reply.arguments().value(0).toUInt();
        return qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1));
    }
    // The id of the first entry with `label`, depth first; -1 when none has it.
    int idOf(const QString& label) const {
        // A std::function, because the lambda has to call itself for each child.
        std::function<int(const DBusMenuLayoutItem&)> find = [&](const DBusMenuLayoutItem& item) {
            if (item.properties.value("label").toString() == label) return item.id;
            for (const DBusMenuLayoutItem& child : item.children)
                if (const int id = find(child); id >= 0) return id;
            return -1;
        };
        // Reads a fresh full layout each time, so ids of entries added since SetUp are found too.
        return find(layout());
    }
    // Tests add one action after SetUp, so the root's last child is that new entry.
    QVariantMap propertiesOfLast() const { return layout().children.last().properties; }
    // Event takes the id, the event name, a data variant and a timestamp; the data and timestamp
    // are 0 here.
    QDBusMessage click(int id) const { return call("Event", {id, QString("clicked"), variant(0), 0u}); }

    // Declared before `exporter`, so the exporter is destroyed first and never outlives the menu
    // it watches.
    QMenu menu;
    QAction* start = nullptr;
    QAction* settings = nullptr;
    QMenu* help = nullptr;
    QAction* tip = nullptr;
    QStringList opened;  // the menus whose aboutToShow ran
    // Opened when the fixture is constructed, before SetUp checks for the bus.
    QDBusConnection exporterBus = connect("exporter");
    QDBusConnection panelBus = connect("panel");
    std::unique_ptr<DBusMenuExporter> exporter;
    LayoutUpdates updates;
};

TEST_F(DBusMenuExporterTest, APanelReadsTheWholeMenuWithoutAskingForAboutToShow) {
    const DBusMenuLayoutItem root = layout();
    // "&&" reads as "&", "_" is doubled, the disabled entry carries " (off)" and the submenu's
    // entries are indented under "Help".
    EXPECT_EQ(shown(root), (QStringList{"Start Recording", "-", "Settings…", "Help", "  Tellhaven Help & Support",
                                        "  Leave a Tip… (off)", "Notes__2024"}));
    // Reading the whole tree, submenu included, must not run either menu's aboutToShow.
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();

    EXPECT_EQ(root.id, 0);
    // The root has no label; its only property marks it as holding a submenu.
    EXPECT_EQ(root.properties, (QVariantMap{{"children-display", "submenu"}}));
    // A separator carries only its type and visibility, with no label or enabled state.
    EXPECT_EQ(root.children[1].properties, (QVariantMap{{"type", "separator"}, {"visible", true}}));
    const QVariantMap settingsProperties = root.children[2].properties;
    EXPECT_EQ(settingsProperties.value("enabled"), QVariant(true));
    EXPECT_EQ(settingsProperties.value("visible"), QVariant(true));
    // The "Ctrl+," from SetUp becomes one chord naming the modifier and then the key.
    EXPECT_EQ(qdbus_cast<DBusMenuShortcut>(settingsProperties.value("shortcut")),
              (DBusMenuShortcut{{"Control", "comma"}}));
    EXPECT_EQ(root.children[3].properties.value("children-display"), QVariant("submenu"));
    // An entry without a submenu gets no "children-display" at all, not an empty value.
    EXPECT_FALSE(root.children[0].properties.contains("children-display"));

    // Every entry has an id of its own.
    const QList<int> ids = idsIn(root);
    // The set is as large as the list only when no id repeats.
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), ids.size());
}

struct LabelCase {
    const char* name;
    QString text;  // as Qt writes it
    QString label;  // as dbusmenu does
};

class LabelTest : public DBusMenuExporterTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelTest, TheLabelIsQtsTextWithDBusMenusMnemonic) {
    // Added after the exporter exists, so this also checks that new actions are exported.
    menu.addAction(GetParam().text);
    EXPECT_EQ(propertiesOfLast().value("label").toString(), GetParam().label);
}

// For "&&&Quit" the first "&&" is a literal and the "&Q" marks the mnemonic, giving "&_Quit". A
// lone trailing "&" marks nothing and is dropped.
INSTANTIATE_TEST_SUITE_P(Labels, LabelTest,
                         ::testing::Values(LabelCase{"literal_ampersand", "Help && Support", "Help & Support"},
                                           LabelCase{"two_literal_ampersands", "A && B && C", "A & B & C"},
                                           LabelCase{"mnemonic", "&Quit", "_Quit"},
                                           LabelCase{"mnemonic_after_literal", "&&&Quit", "&_Quit"},
                                           LabelCase{"underscore", "Notes_2024", "Notes__2024"},
                                           LabelCase{"mnemonic_and_underscore", "&snake_case", "_snake__case"},
                                           LabelCase{"trailing_ampersand", "Rock &", "Rock "},
                                           LabelCase{"plain", "Settings…", "Settings…"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortcutCase {
    const char* name;
    QString keys;
    DBusMenuShortcut shortcut;
};

class ShortcutTest : public DBusMenuExporterTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTest, TheShortcutNamesModifiersAndKeysAsPanelsParseThem) {
    // PortableText parses "Ctrl", "Meta" and "Alt" the same way on every platform and locale.
    menu.addAction("Command")->setShortcut(QKeySequence(GetParam().keys, QKeySequence::PortableText));
    EXPECT_EQ(qdbus_cast<DBusMenuShortcut>(propertiesOfLast().value("shortcut")), GetParam().shortcut);
}

// The expected names put Control before Shift and Alt before Super, lowercase letters, and spell
// "," and "." as words. A two-chord sequence gives one list per chord.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ShortcutTest,
    ::testing::Values(ShortcutCase{"comma", "Ctrl+,", {{"Control", "comma"}}},
                      ShortcutCase{"letter", "Ctrl+Q", {{"Control", "q"}}},
                      ShortcutCase{"period", "Ctrl+.", {{"Control", "period"}}},
                      ShortcutCase{"shift", "Shift+Ctrl+E", {{"Control", "Shift", "e"}}},
                      ShortcutCase{"super_alt_function_key", "Meta+Alt+F5", {{"Alt", "Super", "F5"}}},
                      ShortcutCase{"two_chords", "Ctrl+K, Ctrl+1", {{"Control", "k"}, {"Control", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DBusMenuExporterTest, ASubmenuReadsToTheDepthAsked) {
    const int helpId = idOf("Help");
    // At depth 0 the submenu entry comes back on its own, yet still marked as holding a submenu.
    const DBusMenuLayoutItem alone = layout(helpId, 0);
    EXPECT_EQ(alone.id, helpId);
    EXPECT_EQ(alone.properties.value("label"), QVariant("Help"));
    EXPECT_EQ(alone.properties.value("children-display"), QVariant("submenu"));
    EXPECT_TRUE(alone.children.isEmpty());

    EXPECT_EQ(shown(layout(helpId, 1)), (QStringList{"Tellhaven Help & Support", "Leave a Tip… (off)"}));
    // One level from the top: the submenu without its entries.
    EXPECT_EQ(shown(layout(0, 1)), (QStringList{"Start Recording", "-", "Settings…", "Help", "Notes__2024"}));
}

TEST_F(DBusMenuExporterTest, PropertiesOfSomeEntriesOrOfAll) {
    const int startId = idOf("Start Recording");
    const int tipId = idOf("Leave a Tip…");
    // Asks for two entries and two property names; the reply holds just those properties, in the
    // order of the ids asked.
    const QDBusMessage some = call("GetGroupProperties", {QVariant::fromValue(QList<int>{startId, tipId}),
                                                          QStringList{"label", "enabled"}});
    const auto asked = qdbus_cast<QList<DBusMenuItemProperties>>(some.arguments().value(0));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].id, startId);
    EXPECT_EQ(asked[0].properties, (QVariantMap{{"label", "Start Recording"}, {"enabled", true}}));
    EXPECT_EQ(asked[1].id, tipId);
    EXPECT_EQ(asked[1].properties, (QVariantMap{{"label", "Leave a Tip…"}, {"enabled", false}}));

    // No ids: every entry, the menu itself included.
    const QDBusMessage all = call("GetGroupProperties", {QVariant::fromValue(QList<int>{}), QStringList{}});
    QList<int> ids;
    for (const DBusMenuItemProperties& item : qdbus_cast<QList<DBusMenuItemProperties>>(all.arguments().value(0)))
        ids << item.id;
    // The ids are sorted because only which ids come back is checked, not their order.
    QList<int> expected = idsIn(layout());
    std::sort(ids.begin(), ids.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);

    const QDBusMessage enabled = call("GetProperty", {tipId, QString("enabled")});
    EXPECT_EQ(enabled.arguments().value(0).value<QDBusVariant>().variant(), QVariant(false));
    // Start Recording has no icon, and asking for a property an entry lacks is an error rather
    // than an empty variant.
    const QDBusMessage missing = call("GetProperty", {startId, QString("icon-name")});
    EXPECT_EQ(missing.type(), QDBusMessage::ErrorMessage);
}

TEST_F(DBusMenuExporterTest, AClickTriggersTheEntryOnlyOnceTheCallIsAnswered) {
    int started = 0;
    int tipped = 0;
    QObject::connect(start, &QAction::triggered, [&] { ++started; });
    QObject::connect(tip, &QAction::triggered, [&] { ++tipped; });
    const int startId = idOf("Start Recording");

    // Called directly on the exporter rather than over the bus, so the test can see that
    // `triggered` has not run by the time the call returns.
    exporter->Event(startId, "clicked", QDBusVariant(0), 0);
    EXPECT_EQ(started, 0) << "triggered before the answer";
    // The trigger arrives on a later turn of the event loop, which eventually runs until the count
    // reaches 1.
    ASSERT_TRUE(eventually([&] { return started == 1; }));

    // Every event replies successfully, but only the final "clicked" triggers the action again.
    for (const char* event : {"hovered", "opened", "closed", "clicked"})
        EXPECT_EQ(call("Event", {startId, QString(event), variant(0), 0u}).type(), QDBusMessage::ReplyMessage);
    // A click on the disabled entry is still answered without error.
    EXPECT_EQ(click(idOf("Leave a Tip…")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(eventually([&] { return started == 2; }));
    // Lets any late triggers run, so the counts below are final.
    settle();
    EXPECT_EQ(started, 2) << "only a click chooses";
    EXPECT_EQ(tipped, 0) << "a disabled entry was chosen";
}

TEST_F(DBusMenuExporterTest, UnknownIdsAreErrorsOrListedAsSuch) {
    constexpr int unknown = 999;
    // Every method that takes a single id rejects an id the menu never gave out.
    for (const auto& [method, arguments] : std::vector<std::pair<QString, QVariantList>>{
             {"GetLayout", {unknown, -1, QStringList()}},
             {"GetProperty", {unknown, QString("label")}},
             {"Event", {unknown, QString("clicked"), variant(0), 0u}},
             {"AboutToShow", {unknown}}})
        EXPECT_EQ(call(method, arguments).type(), QDBusMessage::ErrorMessage) << method.toStdString();

    int started = 0;
    QObject::connect(start, &QAction::triggered, [&] { ++started; });
    const int startId = idOf("Start Recording");
    // One unknown id and one known id in a single EventGroup call.
    const QList<DBusMenuEvent> events{{unknown, "clicked", QDBusVariant(0), 0},
                                      {startId, "clicked", QDBusVariant(0), 0}};
    const QDBusMessage eventErrors = call("EventGroup", {QVariant::fromValue(events)});
    // The reply lists only the unknown id, and the known entry is still triggered.
    EXPECT_EQ(qdbus_cast<QList<int>>(eventErrors.arguments().value(0)), QList<int>{unknown});
    EXPECT_TRUE(eventually([&] { return started == 1; }));

    const QDBusMessage showErrors = call("AboutToShowGroup", {QVariant::fromValue(QList<int>{0, unknown})});
    // AboutToShowGroup's second result lists the unknown ids, while the root id 0 is accepted.
    EXPECT_EQ(qdbus_cast<QList<int>>(showErrors.arguments().value(1)), QList<int>{unknown});

    const QDBusMessage properties = call("GetGroupProperties", {QVariant::fromValue(QList<int>{unknown, startId}),
                                                                QStringList{"label"}});
    const auto found = qdbus_cast<QList<DBusMenuItemProperties>>(properties.arguments().value(0));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, startId);
}

TEST_F(DBusMenuExporterTest, TheChangesOfOneTurnAreOneNewLayout) {
    uint before = 0;
    layout(0, -1, &before);

    // Four changes of text, state and membership, all made in the same turn of the event loop.
    start->setText("Stop Recording");
    settings->setEnabled(false);
    menu.addAction("Pause Recording");
    help->removeAction(tip);
    ASSERT_TRUE(eventually([&] { return !updates.received.empty(); }));
    settle();
    // They arrive as a single LayoutUpdated signal, not one for each change.
    ASSERT_EQ(updates.received.size(), 1u);
    const auto [revision, parent] = updates.received.front();
    EXPECT_GT(revision, before);
    // Parent 0 tells the panel to reread from the root.
    EXPECT_EQ(parent, 0);
    uint after = 0;
    EXPECT_EQ(shown(layout(0, -1, &after)), (QStringList{"Stop Recording", "-", "Settings… (off)", "Help",
                                                         "  Tellhaven Help & Support", "Notes__2024",
                                                         "Pause Recording"}));
    // GetLayout reports the same revision that the signal announced.
    EXPECT_EQ(after, revision);

    // The same text and state again change nothing: no new layout, however many turns pass.
    start->setText("Stop Recording");
    settings->setEnabled(false);
    settle();
    // Setting an unchanged text and state sends no signal.
    EXPECT_EQ(updates.received.size(), 1u);

    // A submenu added later is followed too.
    QMenu* recording = menu.addMenu("Recording");
    // Adding a submenu is one layout change.
    ASSERT_TRUE(eventually([&] { return updates.received.size() == 2; }));
    recording->addAction("Pause");
    // An action added inside the new submenu is a further change, so the exporter also watches
    // submenus added after it started.
    ASSERT_TRUE(eventually([&] { return updates.received.size() == 3; }));
    EXPECT_GT(updates.received[2].first, updates.received[1].first);
    // The first seven lines are the entries already checked above.
    EXPECT_EQ(shown(layout()).mid(7), (QStringList{"Recording", "  Pause"}));
}

TEST_F(DBusMenuExporterTest, AClearedAndRefilledMenuReadsWithNewEntriesUnderNewIds) {
    const QList<int> oldIds = idsIn(layout());
    const int oldStart = idOf("Start Recording");
    // QMenu::clear deletes the actions the menu owns, so their ids must stop resolving.
    menu.clear();
    menu.addAction("Stop Recording");
    menu.addAction("Pause Recording");

    const DBusMenuLayoutItem refilled = layout();
    EXPECT_EQ(shown(refilled), (QStringList{"Stop Recording", "Pause Recording"}));
    // The deleted actions' ids are gone with them, even where a new action takes an old one's memory.
    for (const DBusMenuLayoutItem& entry : refilled.children) EXPECT_FALSE(oldIds.contains(entry.id)) << entry.id;
    // Clicking an id from before the clear is an error.
    EXPECT_EQ(click(oldStart).type(), QDBusMessage::ErrorMessage);
}

TEST_F(DBusMenuExporterTest, AboutToShowRunsTheRightMenusSignalAndSaysWhetherItChanged) {
    int rebuilds = 0;
    // Rebuilt as it opens, as the application's menu is.
    QObject::connect(&menu, &QMenu::aboutToShow,
                     [&] { start->setText(QString("Start Recording %1").arg(++rebuilds)); });
    const int helpId = idOf("Help");

    // Help's aboutToShow runs but changes nothing it exports, so the reply is false.
    EXPECT_EQ(call("AboutToShow", {helpId}).arguments().value(0), QVariant(false));
    EXPECT_EQ(opened, QStringList{"help"});
    // The root's handler renamed Start Recording, so the reply is true.
    EXPECT_EQ(call("AboutToShow", {0}).arguments().value(0), QVariant(true));
    EXPECT_EQ(opened, (QStringList{"help", "menu"}));
    // An entry without a submenu has nothing to show.
    EXPECT_EQ(call("AboutToShow", {idOf("Settings…")}).arguments().value(0), QVariant(false));
    EXPECT_EQ(opened, (QStringList{"help", "menu"}));

    const QDBusMessage group = call("AboutToShowGroup", {QVariant::fromValue(QList<int>{helpId, 0})});
    // Only the root needs an update; Help's text is unchanged.
    EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments().value(0)), QList<int>{0});
    EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments().value(1)), QList<int>{});
    // Both signals run again, in the order the ids were given.
    EXPECT_EQ(opened, (QStringList{"help", "menu", "help", "menu"}));
}

// Each method's or signal's argument types as introspection gives them: "in -> out".
std::map<QString, QString> introspected(const QString& xml, const QString& wanted) {
    std::map<QString, QString> members;
    QXmlStreamReader reader(xml);
    QString current;
    QString interfaceName;
    while (!reader.atEnd()) {
        // Only opening tags matter: closing tags, text and comments are skipped.
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const QString element = reader.name().toString();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (element == "interface") interfaceName = attributes.value("name").toString();
        // Skips the methods and signals of every other interface.
        if (interfaceName != wanted) continue;
        if (element == "method" || element == "signal") {
            current = attributes.value("name").toString();
            // A method starts as " -> ", so input types go in before the arrow and output types
            // are appended after it. A signal has no arrow, so its types are simply appended.
            members[current] = element == "method" ? " -> " : "";
        } else if (element == "arg") {
            QString& signature = members[current];
            const QString type = attributes.value("type").toString();
            if (attributes.value("direction") == QLatin1String("out"))
                signature += type;
            else
                signature.insert(signature.indexOf(" -> ") < 0 ? signature.size() : signature.indexOf(" -> "), type);
        }
    }
    // A malformed document fails the test instead of silently giving a shorter map.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return members;
}

TEST_F(DBusMenuExporterTest, PropertiesAndIntrospectionDescribeTheInterface) {
    const QDBusMessage all = call("GetAll", {interface}, "org.freedesktop.DBus.Properties");
    const QVariantMap properties = qdbus_cast<QVariantMap>(all.arguments().value(0));
    // With left-to-right layout, properties are read through the standard Properties interface.
    EXPECT_EQ(properties, (QVariantMap{{"Version", 3u}, {"TextDirection", "ltr"}, {"Status", "normal"},
                                       {"IconThemePath", QStringList()}}));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QDBusMessage direction =
        call("Get", {interface, QString("TextDirection")}, "org.freedesktop.DBus.Properties");
    // Restored straight after the call, before any expectation can fail, so later tests run left
    // to right.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(direction.arguments().value(0).value<QDBusVariant>().variant(), QVariant("rtl"));

    const QDBusMessage introspection = call("Introspect", {}, "org.freedesktop.DBus.Introspectable");
    // The D-Bus signatures a panel expects, method inputs left of the arrow and outputs right of
    // it.
    EXPECT_EQ(introspected(introspection.arguments().value(0).toString(), interface),
              (std::map<QString, QString>{{"GetLayout", "iias -> u(ia{sv}av)"},
                                          {"GetGroupProperties", "aias -> a(ia{sv})"},
                                          {"GetProperty", "is -> v"},
                                          {"Event", "isvu -> "},
                                          {"EventGroup", "a(isvu) -> ai"},
                                          {"AboutToShow", "i -> b"},
                                          {"AboutToShowGroup", "ai -> aiai"},
                                          {"LayoutUpdated", "ui"},
                                          {"ItemsPropertiesUpdated", "a(ia{sv})a(ias)"}}));
}

TEST_F(DBusMenuExporterTest, TheMenuLeavesTheBusWithTheExporter) {
    // Destroying the exporter must take the object off the bus.
    exporter.reset();
    menu.addAction("After");
    // The menu still exists and still changes, yet calls now fail and no LayoutUpdated is sent.
    EXPECT_EQ(call("GetLayout", {0, -1, QStringList()}).type(), QDBusMessage::ErrorMessage);
    settle();
    EXPECT_TRUE(updates.received.empty());
}

}  // namespace

#include "DBusMenuExporterTest.moc"
