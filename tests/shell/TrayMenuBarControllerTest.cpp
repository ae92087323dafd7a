/*
 * Checks the tray item over the real model and a fake status item. Its icon and tool tip follow
 * the phase and the pause, and a refresh touches only what differs. Clicks start, stop or show the
 * panel. Its menu lists each phase's entries, is rebuilt only when they change, and runs the
 * commands it was given. The controller gets its item from a factory that the fixture supplies, so
 * tests reach the current item through `item`, which is cleared when the controller removes it.
 */
#include "shell/TrayMenuBarController.h"

#include "app/ModelFixture.h"
#include "support/FakeStatusItem.h"

#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

using namespace tellhaven;

namespace {

using Phase = AppModel::Phase;

// The tray item over the real model and the stand-in, on a fake tray.
class TrayTest : public ModelFixture {
protected:
    // apply is what first asks the factory for an item; the model is started and settled before
    // that so the item opens on the model's current state.
    TrayTest() {
        launchRecorder();
        model.start();
        scheduler.runUntilIdle();
        tray.apply();
    }

    // Points at the live fake item; onRemoved clears it so a dropped item reads as null.
    FakeStatusItem* item = nullptr;
    int itemsMade = 0;
    QStringList ran;
    // showSettings is left empty, which is why Settings reads as disabled in the menu cases.
    // applicationMenus is read through `this` on each call, so assigning the member in a test
    // changes the next menu built.
    TrayMenuBarController tray{model, preferences, scheduler,
                               [this] {
                                   ++itemsMade;
                                   auto made = std::make_unique<FakeStatusItem>();
                                   item = made.get();
                                   made->onRemoved = [this] { item = nullptr; };
                                   return made;
                               },
                               {.showSettings = {}, .exportSelectedTranscript = [this] { ran << "export"; },
                                .quit = [this] { ran << "quit"; },
                                .applicationMenus = [this] { return applicationMenus; }}};
    // The application's menus the desktop shows nowhere else.
    QList<QMenu*> applicationMenus;

    // The menu as a user reads it: titles, "-" for a separator, "(off)" after a disabled entry.
    static QStringList entries(QMenu* menu) {
        QStringList read;
        for (QAction* action : menu->actions()) {
            // As the menu shows it, with any mnemonic mark taken out.
            QString entry = action->isSeparator() ? "-" : action->iconText();
            // The shortcut in its portable text, such as "Ctrl+Q".
            if (!action->shortcut().isEmpty()) entry += " [" + action->shortcut().toString() + "]";
            if (!action->isEnabled()) entry += " (off)";
            read << entry;
        }
        return read;
    }
    QAction* entry(const QString& title) {
        for (QAction* action : item->menu->actions())
            if (action->iconText() == title) return action;
        // Records a failure and returns null when no entry has that title.
        ADD_FAILURE() << "no " << title.toStdString();
        return nullptr;
    }

    void recordFor(double secs) {
        // The start is set back by secs on the wall clock: 3 h 2 min 5 s gives a start 10925 s ago
        // and the tool-tip line "3:02:05".
        model.phase.set(Phase::recording("Memo", scheduler.wallNow().addMSecs(qint64(-secs * 1000))));
        tray.refresh();
    }
};

struct LookCase {
    const char* name;
    std::optional<Phase> phase;  // none: recording for 3 h 2 min 5 s
    bool paused;
    QString toolTip;
    QImage picture;
};

class TrayLookTest : public TrayTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(TrayLookTest, TheIconAndToolTipFollowTheModel) {
    const LookCase& c = GetParam();
    model.isPaused.set(c.paused);
    if (c.phase) {
        model.phase.set(*c.phase);
        tray.refresh();
    } else {
        recordFor(3 * 3600 + 2 * 60 + 5);
    }
    EXPECT_EQ(item->toolTip, c.toolTip);
    // A null picture stands for the idle robot, drawn in the palette's window text colour.
    const QImage expected =
        c.picture.isNull() ? TrayGlyphs::robot(QGuiApplication::palette().color(QPalette::WindowText)) : c.picture;
    EXPECT_EQ(item->image, expected);
}

// Recording shows a red record symbol, the pause a yellow pause symbol, and naming a yellow pencil
// with a second tool-tip line.
INSTANTIATE_TEST_SUITE_P(
    Shell, TrayLookTest,
    ::testing::Values(
        LookCase{"idle", Phase::idle(), false, "Tellhaven: click to start recording", {}},
        LookCase{"recording", {}, false, "Tellhaven: click to stop recording\n3:02:05",
                 TrayGlyphs::symbol(TrayGlyphs::Symbol::record, TrayMenuBarController::systemRed)},
        LookCase{"paused", {}, true, "Tellhaven: click to stop recording\n3:02:05",
                 TrayGlyphs::symbol(TrayGlyphs::Symbol::pause, TrayMenuBarController::systemYellow)},
        LookCase{"naming", Phase::naming("Memo", 4), false, "Tellhaven: click to name the recording\nName it",
                 TrayGlyphs::symbol(TrayGlyphs::Symbol::pencil, TrayMenuBarController::systemYellow)}),
    CaseName());

// The colour a tray shows under its icons; tint2's stock panel is near black.
struct TrayCase {
    const char* name;
    QColor tray;
    QColor text;  // the desktop's text colour, which the robot is drawn in
};

class TrayBackgroundTest : public ::testing::TestWithParam<TrayCase> {};

// Pixels of the robot that stand out from the tray by at least a third of the scale of lightness.
int standingOut(const QImage& robot, const QColor& tray) {
    // The robot is drawn over a tray-coloured image of the same device pixel ratio. Each pixel
    // whose grey then differs from the tray's by 85 or more, a third of 255, is counted.
    QImage shown(robot.size(), QImage::Format_ARGB32);
    shown.setDevicePixelRatio(robot.devicePixelRatio());
    shown.fill(tray);
    QPainter(&shown).drawImage(QPoint(), robot);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (std::abs(qGray(shown.pixel(x, y)) - qGray(tray.rgb())) >= 85) ++count;
    return count;
}

TEST_P(TrayBackgroundTest, TheIdleRobotShowsOnAnyTray) {
    const QImage robot = TrayGlyphs::robot(GetParam().text);
    // A third of what the picture covers.
    int ink = 0;
    // Ink is each pixel more than half opaque; with 300 ink pixels, more than 100 must stand out.
    for (int y = 0; y < robot.height(); ++y)
        for (int x = 0; x < robot.width(); ++x)
            if (qAlpha(robot.pixel(x, y)) > 128) ++ink;
    EXPECT_GT(standingOut(robot, GetParam().tray), ink / 3);
}

// Black on the near-black tray and white on the near-white one differ by far less than 85 in grey,
// so these cases pass only if the robot stands out by more than its text colour.
INSTANTIATE_TEST_SUITE_P(
    Shell, TrayBackgroundTest,
    ::testing::Values(TrayCase{"blackTextOnDarkTray", QColor(20, 20, 20), Qt::black},
                      TrayCase{"blackTextOnLightTray", QColor(235, 235, 235), Qt::black},
                      TrayCase{"whiteTextOnDarkTray", QColor(20, 20, 20), Qt::white},
                      TrayCase{"whiteTextOnLightTray", QColor(235, 235, 235), Qt::white},
                      TrayCase{"blackTextOnGreyTray", QColor(128, 128, 128), Qt::black}),
    CaseName());

// The first apply already set the image and tool tip once, so two refreshes with nothing new leave
// both counts at 1. At 59.9 s the tool tip reads 00:59, and 0.05 s later it is 59.95 s, the same
// second, so it is not set again. One more second gives 60.95 s and 01:00. The image changed only
// once, from the robot to the red symbol.
TEST_F(TrayTest, ARefreshChangesOnlyWhatDiffers) {
    tray.refresh();
    tray.refresh();
    EXPECT_EQ(item->imageChanges, 1);
    EXPECT_EQ(item->toolTipChanges, 1);
    recordFor(59.9);
    EXPECT_EQ(item->toolTip, "Tellhaven: click to stop recording\n00:59");
    advance(0.05);
    tray.refresh();
    EXPECT_EQ(item->toolTipChanges, 2) << "the same second";
    advance(1);
    tray.refresh();
    EXPECT_EQ(item->toolTip, "Tellhaven: click to stop recording\n01:00");
    EXPECT_EQ(item->imageChanges, 2) << "the red symbol stays";
}

// With the panel hidden, a plain left click moves idle to recording and recording to naming; while
// naming, it shows the panel and activates the application instead.
TEST_F(TrayTest, ALeftClickStartsStopsOrShowsThePanel) {
    panel->orderOut();
    item->leftClick();
    ASSERT_TRUE(waitUntil([&] { return phase().recording() != nullptr; })) << "idle starts";
    item->leftClick();
    ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; })) << "recording stops";
    item->leftClick();
    EXPECT_TRUE(panel->visible) << "naming shows the panel";
    EXPECT_TRUE(activation.active);
}

// A control-click pops up the menu instead of acting, so the phase stays idle, and the next plain
// click acts as usual.
TEST_F(TrayTest, AControlClickOpensTheMenuAndALaterClickActsAgain) {
    item->leftClick(true);
    EXPECT_EQ(item->poppedUp, item->menu);
    EXPECT_EQ(entries(item->poppedUp).first(), "Start Recording");
    EXPECT_TRUE(phase().isIdle());
    item->leftClick();
    EXPECT_TRUE(waitUntil([&] { return phase().recording() != nullptr; }));
}

struct MenuCase {
    const char* name;
    std::optional<Phase> phase;  // none: recording
    bool paused;
    QStringList entries;
};

class TrayMenuTest : public TrayTest, public ::testing::WithParamInterface<MenuCase> {};

// A StatusNotifierItem host reads the exported menu without saying it is about to show it.
TEST_P(TrayMenuTest, TheMenuHoldsThePhasesEntriesBeforeAnyoneOpensIt) {
    // The menu is compared as it stands right after the phase changes and again after a
    // right-click opens it, so it must be current before any opening.
    const MenuCase& c = GetParam();
    model.isPaused.set(c.paused);
    if (c.phase)
        model.phase.set(*c.phase);
    else
        recordFor(5);
    EXPECT_EQ(entries(item->menu), c.entries) << "as a host reads it";
    EXPECT_EQ(entries(item->rightClick()), c.entries) << "as it opens";
}

// The entries every phase shares after its own, then the closing ones; Settings is off because the
// fixture gives no showSettings command.
const QStringList tail = {"-", "Show Tellhaven", "Show Voice Memos"};
const QStringList end = {"Settings… [Ctrl+,] (off)", "-", "Quit Tellhaven [Ctrl+Q]"};

// Export Selected Transcript appears only while idle.
INSTANTIATE_TEST_SUITE_P(
    Shell, TrayMenuTest,
    ::testing::Values(
        MenuCase{"idle", Phase::idle(), false, QStringList{"Start Recording"} + tail + QStringList{"Export Selected Transcript"} + end},
        MenuCase{"recording", {}, false, QStringList{"Stop Recording", "Pause Recording"} + tail + end},
        MenuCase{"paused", {}, true, QStringList{"Stop Recording", "Resume Recording"} + tail + end},
        MenuCase{"naming", Phase::naming("Memo", 4), false, QStringList{"Name the Recording"} + tail + end}),
    CaseName());

// Counts the entries a menu is given; each new layout tells the tray's host to read it again.
class AddedEntries : public QObject {
public:
    // Counts ActionAdded events on the menu; returning false lets every event through.
    explicit AddedEntries(QMenu* menu) { menu->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ActionAdded) ++count;
        return false;
    }
};

// While idle, setting the pause, three ticks of 0.7 s and an opening add no entries. Entering
// recording builds the menu once, and flipping the pause builds it again with as many entries, so
// the count doubles.
TEST_F(TrayTest, TheEntriesAreMadeAgainOnlyWhenThePhaseOrThePauseChangesWhatTheyAre) {
    AddedEntries added(item->menu);
    model.isPaused.set(true);
    for (int tick = 0; tick < 3; ++tick) {
        advance(0.7);
        tray.refresh();
    }
    item->rightClick();
    EXPECT_EQ(added.count, 0) << "idle all along: a pause while idle, the ticks and an opening change nothing";

    recordFor(5);
    const int recording = added.count;
    EXPECT_GT(recording, 0);
    EXPECT_EQ(entries(item->menu).mid(0, 2), (QStringList{"Stop Recording", "Resume Recording"}));
    model.isPaused.set(false);
    EXPECT_EQ(entries(item->menu).at(1), "Pause Recording");
    EXPECT_EQ(added.count, 2 * recording);
}

// The commands record their names in ran; the recording ones act on the model, which settles
// asynchronously, hence waitUntil.
TEST_F(TrayTest, MenuEntriesRunTheirCommands) {
    item->rightClick();
    entry("Export Selected Transcript")->trigger();
    entry("Quit Tellhaven")->trigger();
    EXPECT_EQ(ran, QStringList({"export", "quit"}));
    entry("Start Recording")->trigger();
    ASSERT_TRUE(waitUntil([&] { return phase().recording() != nullptr; }));
    item->rightClick();
    entry("Pause Recording")->trigger();
    EXPECT_TRUE(waitUntil([&] { return model.isPaused(); }));
}

// Without a global menu bar, the application's menus (About, Check for Updates…, Help) are reached here.
TEST_F(TrayTest, TheApplicationMenusComeBeforeQuitWhereNothingElseShowsThem) {
    // Each application menu becomes a submenu entry between separators just before Quit; with none
    // given, Quit is last and nothing is added.
    QMenu tellhaven("Tellhaven"), help("Help");
    tellhaven.addAction("About Tellhaven");
    applicationMenus = {&tellhaven, &help};
    const QStringList read = entries(item->rightClick());
    EXPECT_EQ(read.mid(read.size() - 5), (QStringList{"-", "Tellhaven", "Help", "-", "Quit Tellhaven [Ctrl+Q]"}));
    EXPECT_EQ(entries(entry("Tellhaven")->menu()), QStringList{"About Tellhaven"});
    applicationMenus.clear();
    EXPECT_EQ(entries(item->rightClick()).last(), "Quit Tellhaven [Ctrl+Q]");
}

// Turning the preference off and applying drops the item. Turning it back on makes a second one
// from the factory, which at once shows the 10 s of recording that ran meanwhile.
TEST_F(TrayTest, SwitchedOffThereIsNoItemAndOnAgainAFreshOneShowsTheState) {
    EXPECT_TRUE(tray.itemShown());
    preferences.setValue("menuBarItem", false);
    tray.apply();
    EXPECT_EQ(item, nullptr) << "dropped";
    EXPECT_FALSE(tray.itemShown()) << "the application's menus go elsewhere";
    recordFor(10);
    preferences.setValue("menuBarItem", true);
    tray.apply();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(itemsMade, 2);
    EXPECT_EQ(item->toolTip, "Tellhaven: click to stop recording\n00:10");
}

}  // namespace
