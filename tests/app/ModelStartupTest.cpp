#include "ModelFixture.h"

using namespace tellhaven;

namespace {

class ModelStartupTest : public ModelFixture {};

// These are the desktop modifiers the stored default shortcut is expected to register with.
constexpr std::uint32_t controlAlt = HotKeys::control | HotKeys::alt;

// Two start calls still wire everything once: one recorder launch that does not activate it, one
// start per watcher, one menu bar and one registration. Ticks come at once and then every 0.7 s,
// so advancing 2.1 s adds three, for four.
TEST_F(ModelStartupTest, StartLaunchesTheRecorderBehindAndWiresEverythingOnce) {
    model.start();
    model.start();
    scheduler.runUntilIdle();

    ASSERT_EQ(workspace.openCalls().size(), 1u);
    EXPECT_FALSE(workspace.openCalls().front().activates);
    EXPECT_TRUE(recorder.isRunning());
    EXPECT_EQ(notifications.categorySettings, 1);
    EXPECT_EQ(micWatcher.starts, 1);
    EXPECT_EQ(calendarWatcher.starts, 1);
    EXPECT_EQ(updates.starts, 1);
    EXPECT_EQ(menuBarsMade, 1);
    EXPECT_EQ(menuBar->applies, 1);
    // The stored Control-Option-R is the desktop's Control+Alt+R.
    EXPECT_EQ(hotKeys.registrations, (std::vector<HotKeys::Key>{{'r', controlAlt}}));

    // One monitor: a tick at once, then one each 0.7 s.
    EXPECT_EQ(ticks(), 1);
    advance(2.1);
    EXPECT_EQ(ticks(), 4);
}

TEST_F(ModelStartupTest, TheMonitorSleepsAfterEachTickEnds) {
    launchRecorder();
    recorder.setFaults({.noAnswer = true});
    model.start();
    scheduler.runUntilIdle();
    // Each snapshot waits out the 1.5 s messaging time-out, then the loop sleeps 0.7 s:
    // ticks run 0-1.5, 2.2-3.7, 4.4-5.9 and 6.6-8.1 s.
    advance(6.5 - toSeconds(scheduler.now()));
    EXPECT_EQ(ticks(), 3);
    // Both advances are measured from scheduler.now(): 6.5 s falls just before the fourth tick
    // starts, and 8.7 s falls after it.
    advance(8.7 - toSeconds(scheduler.now()));
    EXPECT_EQ(ticks(), 4);
}

TEST_F(ModelStartupTest, ThePreferenceObserverKeepsTheShortcutInLine) {
    struct Step {
        const char* change;
        std::function<void()> write;
        std::vector<HotKeys::Key> registrations;
        std::optional<HotKeys::Key> grabbed;
        std::optional<QString> problem;
    };
    const QString taken = "That shortcut is already used by macOS or another app.";
    const QString bare = "A shortcut needs Control, Option or Command.";
    const HotKeys::Key r{'r', controlAlt}, k{'k', controlAlt}, semicolon{';', controlAlt};
    const HotKeys::Key shiftSuper{';', HotKeys::shift | HotKeys::super};
    // Marking k as taken makes its registration fail, which should report the taken message and
    // leave nothing grabbed.
    hotKeys.taken = {k};
    model.start();
    scheduler.runUntilIdle();
    // Clears the registration made during startup so that each step sees only its own.
    hotKeys.registrations.clear();

    // An unrelated key keeps r grabbed without registering again, and repeating a taken code
    // registers nothing. A modifier set with neither Control, Option nor Command is refused before
    // any registration, and an out-of-range key code reports the taken message.
    const Step steps[] = {
        {"an unrelated key", [&] { preferences.setValue("nudgeSound", QString("bird")); }, {}, r, std::nullopt},
        {"a taken shortcut", [&] { preferences.setValue("hotkeyKeyCode", 40); }, {k}, std::nullopt, taken},
        {"the same again", [&] { preferences.setValue("hotkeyKeyCode", 40); }, {}, std::nullopt, taken},
        {"switched off", [&] { preferences.setValue("hotkeyEnabled", false); }, {}, std::nullopt, std::nullopt},
        {"switched on", [&] { preferences.setValue("hotkeyEnabled", true); }, {k}, std::nullopt, taken},
        {"a free shortcut", [&] { preferences.setValue("hotkeyKeyCode", 41); }, {semicolon}, semicolon, std::nullopt},
        {"no modifier", [&] { preferences.setValue("hotkeyModifiers", 0); }, {}, std::nullopt, bare},
        {"Shift alone", [&] { preferences.setValue("hotkeyModifiers", 0x200); }, {}, std::nullopt, bare},
        {"Shift with Command", [&] { preferences.setValue("hotkeyModifiers", 0x300); }, {shiftSuper}, shiftSuper,
         std::nullopt},
        {"no key has that code", [&] { preferences.setValue("hotkeyKeyCode", 5000000000LL); }, {}, std::nullopt, taken},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        const int applies = menuBar->applies;
        hotKeys.registrations.clear();

        step.write();
        scheduler.runUntilIdle();

        EXPECT_EQ(hotKeys.registrations, step.registrations);
        EXPECT_EQ(hotKeys.grabbed, step.grabbed);
        EXPECT_EQ(model.hotkeyProblem(), step.problem);
        // Every step, including the unrelated key, reapplies the menu bar exactly once.
        EXPECT_EQ(menuBar->applies, applies + 1);
    }
}

// The panel hides once the scheduler drains after the write, without waiting for a monitor tick.
TEST_F(ModelStartupTest, ThePreferenceObserverReappliesThePanelAtOnce) {
    launchRecorder();
    model.start();
    scheduler.runUntilIdle();
    ASSERT_TRUE(panel->visible);

    preferences.setValue("hideWhenIdle", true);
    scheduler.runUntilIdle();
    EXPECT_FALSE(panel->visible) << "waited for a tick";
}

TEST_F(ModelStartupTest, ServiceCallbacksReachTheModel) {
    launchRecorder();
    model.start();
    scheduler.runUntilIdle();

    // An offer only while idle; its never item remembers the application once.
    micWatcher.onNewSource({"us.zoom.xos", "Zoom"});
    ASSERT_TRUE(startPrompt.shown);
    EXPECT_EQ(startPrompt.shown->title, "Zoom is using your microphone");
    startPrompt.onNever("us.zoom.xos");
    startPrompt.onNever("us.zoom.xos");
    EXPECT_EQ(preferences.stringListValue("neverPromptApps"), QStringList{"us.zoom.xos"});
    // A meeting offer replaces the microphone offer and carries no never item.
    calendarWatcher.onMeetingStarting({"m1", "Weekly sync"});
    ASSERT_TRUE(startPrompt.shown);
    EXPECT_EQ(startPrompt.shown->title, "Weekly sync");
    EXPECT_FALSE(startPrompt.shown->never);

    // The offer's Record starts a recording, which takes the card away.
    startPrompt.onRecord();
    advance(0.3);
    ASSERT_TRUE(phase().recording());
    EXPECT_FALSE(startPrompt.shown);
    // While a recording runs, a new microphone source raises no offer.
    micWatcher.onNewSource({"com.microsoft.teams2", "Teams"});
    EXPECT_FALSE(startPrompt.shown) << "offered while recording";

    // Keep withdraws the alert notification and the recording continues, while stop leads to
    // naming within a second.
    notifications.respond("keep");
    scheduler.runUntilIdle();
    EXPECT_EQ(notifications.removed.last(), "recording-alert");
    EXPECT_TRUE(phase().recording());

    notifications.respond("stop");
    advance(1);
    EXPECT_TRUE(phase().naming());

    hotKeys.press();  // while naming: the panel takes the keyboard
    scheduler.runUntilIdle();
    EXPECT_TRUE(panel->key);
}

}  // namespace
