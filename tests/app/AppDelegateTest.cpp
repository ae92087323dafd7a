/*
 * Tests the delegate's launch sequence and its answers to a reopen and to the last window closing.
 * The fixture logs each launch step together with whether the mic watcher has started, so the text
 * of a step shows whether it ran before or after the model's start. The panel factory hands the
 * fixture's fake panel to the shared model. Launch work is queued on the scheduler, so tests drain
 * it before they check anything.
 */
#include "ModelFixture.h"

#include "app/AppDelegate.h"

#include <string>

using namespace tellhaven;

namespace {

// The delegate with the model as the application has it, shared; the panel it builds is the
// fixture's fake, handed to the model as the real controller does.
class AppDelegateTest : public ModelFixture {
protected:
    // The delegate member is built before this body runs. Its callbacks fire only when the
    // scheduler runs, by which time the shared model is installed.
    AppDelegateTest() { AppModel::setShared(&model); }

    // What the launch did, in order; the monitor's start shows in the watchers it starts.
    std::vector<std::string> steps;
    AppDelegate delegate{{scheduler, preferences,
                          [this](AppModel& shared) -> std::shared_ptr<void> {
                              // The expected steps never contain this variant: the panel must be
                              // built before the monitor starts.
                              steps.push_back(micWatcher.starts ? "panel after the start" : "panel");
                              shared.adopt(panel);
                              return panel;
                          },
                          [this] { steps.push_back(micWatcher.starts ? "welcome" : "welcome before the start"); }}};
};

struct WelcomeCase {
    const char* name;
    std::optional<bool> welcomeSeen;
    std::vector<std::string> steps;
};

class LaunchTest : public AppDelegateTest, public ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(LaunchTest, PanelThenStartThenWelcomeUntilSeen) {
    const WelcomeCase& c = GetParam();
    // With no value set, the key is simply missing, and the case expects the same result as false.
    if (c.welcomeSeen) preferences.setValue("welcomeSeen", *c.welcomeSeen);

    delegate.applicationDidFinishLaunching();
    // Nothing runs inside applicationDidFinishLaunching itself.
    EXPECT_TRUE(steps.empty()) << "the work waits for the event loop";
    scheduler.runUntilIdle();

    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(delegate.recorderPanel(), panel);
    EXPECT_EQ(micWatcher.starts, 1);
    EXPECT_EQ(recorder.isRunning(), true) << "the model's start launched the recorder";
}

INSTANTIATE_TEST_SUITE_P(App, LaunchTest,
                         ::testing::Values(WelcomeCase{"first launch", std::nullopt, {"panel", "welcome"}},
                                           WelcomeCase{"welcome not yet seen", false, {"panel", "welcome"}},
                                           WelcomeCase{"welcome seen", true, {"panel"}}),
                         CaseName());

TEST_F(AppDelegateTest, AReopenShowsTheHiddenPanelUntilTheNextRecording) {
    preferences.setValue("hideWhenIdle", true);
    delegate.applicationDidFinishLaunching();
    runTicks(1);
    ASSERT_FALSE(panel->visible);

    // The panel's showing is queued rather than done inside the call, so the scheduler is drained
    // before the checks.
    EXPECT_FALSE(delegate.applicationShouldHandleReopen()) << "the desktop is to do nothing more";
    scheduler.runUntilIdle();
    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(panel->key);
    EXPECT_EQ(activation.activations, 1);
    runTicks(3);
    EXPECT_TRUE(panel->visible) << "pinned open while idle";

    startThroughModel();
    recorder.done();
    ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }));
    model.skipNaming();
    runTicks(1);
    // Pinning lasts only until a recording comes and goes; then hideWhenIdle applies again.
    EXPECT_FALSE(panel->visible) << "hidden again once a recording has come and gone";
}

TEST_F(AppDelegateTest, StaysOpenWithoutWindows) {
    EXPECT_FALSE(delegate.applicationShouldTerminateAfterLastWindowClosed());
}

}  // namespace
