/*
 * Tests the application menus built over the shared model. It covers their titles, items and
 * Control shortcuts, how item titles and enabled states follow the recording phase, and which
 * window's key presses reach the commands. It also checks how the menus are handed out when there
 * is no global menu bar. The fixture starts the model and recorder on virtual time before building
 * the menus. It gives them a predicate that counts every window except one as the app's own.
 */
#include "app/ModelFixture.h"

#include "app/TellhavenApp.h"
#include "shell/ApplicationMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace tellhaven;

namespace {

// The menus of the application over the model on virtual time, with one window that plays
// another application's, as the stand-in recorder's does in the app.
class ApplicationMenusTest : public ModelFixture {
protected:
    // Order matters: the model is shared, started and drained before the menus read its state, and
    // earlier is shown before the menus exist.
    ApplicationMenusTest() {
        AppModel::setShared(&model);
        launchRecorder();
        model.start();
        scheduler.runUntilIdle();
        earlier.show();
        // Every window except foreign counts as ours; only windows the predicate accepts let the
        // shortcuts through.
        menus = std::make_unique<ApplicationMenus>(app, [this](const QWidget* window) { return window != &foreign; });
    }

    // Matches an item by its shown text across all menus; with no match it records a failure and
    // returns null, so callers that dereference it rely on the item existing.
    QAction* action(const QString& text) const {
        for (QMenu* menu : menus->menus())
            for (QAction* entry : menu->actions())
                if (entry->iconText() == text) return entry;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    // Static helper: the fatal assertion inside returns only from this helper, and the calling
    // test carries on after a failed activation.
    static void activate(QWidget& window) {
        window.show();
        window.activateWindow();
        // Activation arrives through the event loop, so events must be processed before
        // activeWindow reports it.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }

    // Declared before the menus, which are built from it in the constructor.
    TellhavenApp app{scheduler, preferences, {}, {}};
    QWidget foreign;
    QWidget earlier;  // ours, on screen before the menus are made
    std::unique_ptr<ApplicationMenus> menus;
};

TEST_F(ApplicationMenusTest, EveryCommandWithItsShortcutOnControl) {
    QStringList titles;
    for (QMenu* menu : menus->menus()) titles << menu->title();
    EXPECT_EQ(titles, (QStringList{"Tellhaven", "Recording", "Help"}));
    // Three menus on the bar and no other top-level action.
    EXPECT_EQ(menus->menuBar()->actions().size(), 3);

    QStringList items;
    for (QMenu* menu : menus->menus())
        for (QAction* entry : menu->actions())
            // As the menu shows it, with any mnemonic mark taken out.
            items << (entry->isSeparator() ? "-" : entry->iconText() + " " + entry->shortcut().toString());
    // An item with no shortcut ends in a space, because the empty shortcut string follows it;
    // separators read as "-".
    EXPECT_EQ(items, (QStringList{"About Tellhaven ", "Check for Updates… ", "-", "Settings… Ctrl+,", "-",
                                  "Quit Tellhaven Ctrl+Q", "Start Recording Ctrl+R", "Stop Recording Ctrl+.",
                                  "Pause Recording Ctrl+P", "-", "Export Selected Transcript Ctrl+Shift+E",
                                  "Show Voice Memos Ctrl+Shift+V", "Welcome to Tellhaven ", "Diagnostics… ",
                                  "Tellhaven Help & Support ", "Privacy Policy ", "Terms of Use ", "Leave a Tip… "}));
    // Compares the sequence itself, not only its text, with Control plus R.
    EXPECT_EQ(action("Start Recording")->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_R));
}

TEST_F(ApplicationMenusTest, TitlesAndEnabledStatesFollowTheModel) {
    EXPECT_TRUE(action("Start Recording")->isEnabled());
    EXPECT_FALSE(action("Stop Recording")->isEnabled());

    // While recording, start is disabled and stop is enabled.
    startThroughModel();
    EXPECT_FALSE(action("Start Recording")->isEnabled());
    EXPECT_TRUE(action("Stop Recording")->isEnabled());

    recorder.pause();
    // One tick lets the menus see the pause; after it, an item reads Resume Recording and is
    // enabled.
    runTicks(1);
    ASSERT_NE(action("Resume Recording"), nullptr);
    EXPECT_TRUE(action("Resume Recording")->isEnabled());
}

struct ShortcutCase {
    const char* name;
    // Which window holds the keyboard when Control+R is pressed; starts tells whether the model
    // should then be starting.
    enum class Window { later, earlier, foreign } window;
    bool starts;
};

class ShortcutTest : public ApplicationMenusTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTest, WorksWhileAWindowOfOursHasTheKeyboard) {
    const ShortcutCase& c = GetParam();
    QWidget later;  // ours, shown after the menus are made
    using Window = ShortcutCase::Window;
    // later lives in the test body, so it is shown only after the menus are built.
    QWidget& window = c.window == Window::later ? later : c.window == Window::earlier ? earlier : foreign;
    activate(window);

    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);

    // Only our windows reach the model; with foreign active the model must not be starting.
    EXPECT_EQ(model.isStarting(), c.starts);
}

INSTANTIATE_TEST_SUITE_P(Shell, ShortcutTest,
                         ::testing::Values(ShortcutCase{"a window shown later", ShortcutCase::Window::later, true},
                                           ShortcutCase{"a window shown before", ShortcutCase::Window::earlier, true},
                                           ShortcutCase{"another applications window",
                                                        ShortcutCase::Window::foreign, false}),
                         CaseName());

TEST_F(ApplicationMenusTest, EveryRecordingShortcutReachesTheModel) {
    // Each shortcut is followed by the time its effect needs: start drains the scheduler, pause
    // advances two seconds, and stop waits until the phase offers naming.
    activate(earlier);

    QTest::keyClick(&earlier, Qt::Key_R, Qt::ControlModifier);
    scheduler.runUntilIdle();
    ASSERT_TRUE(phase().recording());

    QTest::keyClick(&earlier, Qt::Key_P, Qt::ControlModifier);
    advance(2);
    EXPECT_TRUE(model.isPaused());

    QTest::keyClick(&earlier, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }));

    // Counting opens before and after ignores any made earlier; Control+Shift+V must add exactly
    // one, asking to activate.
    const std::size_t opens = workspace.openCalls().size();
    QTest::keyClick(&earlier, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(workspace.openCalls().size(), opens + 1);
    EXPECT_TRUE(workspace.openCalls().back().activates);
}

}  // namespace

namespace {

// Qt's offscreen platform has no global menu bar, like most X11 desktops: the menus are handed out
// for the tray item or the panel to carry.
TEST_F(ApplicationMenusTest, WithoutAGlobalMenuBarTheMenusAreHandedOut) {
    // The offscreen platform gives a non-native bar, so the fallback path is the one exercised.
    ASSERT_FALSE(menus->menuBar()->isNativeMenuBar());
    // Without a global bar every menu is handed out, in bar order.
    EXPECT_EQ(menus->menusWithoutMenuBar(), menus->menus());

    QMenu panel;
    panel.addAction("Show Voice Memos");
    // Appends after the existing entry a separator, the three menus as submenus, another
    // separator, and quit last.
    menus->appendWithoutMenuBar(panel);
    QStringList entries;
    for (QAction* entry : panel.actions()) entries << (entry->isSeparator() ? "-" : entry->iconText());
    EXPECT_EQ(entries, (QStringList{"Show Voice Memos", "-", "Tellhaven", "Recording", "Help", "-", "Quit Tellhaven"}));
    // The same QAction object, so its shortcut and state come along.
    EXPECT_EQ(panel.actions().last(), action("Quit Tellhaven")) << "the command itself, with its shortcut";
}

}  // namespace
