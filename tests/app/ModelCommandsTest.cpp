#include "ModelFixture.h"

using namespace tellhaven;

namespace {

// The commands without the monitor: every tick counted here is one of the command's own polls.
class ModelCommandsTest : public ModelFixture {
protected:
    ModelCommandsTest() { launchRecorder(); }
};

struct StartCase {
    const char* name;
    double recordDelay;
    bool refused;
    int ticks;
    std::vector<QString> notices;
    bool recording;
};

using StartPollTest = ModelCaseTest<StartCase>;

TEST_P(StartPollTest, PollsUntilTheRecordingIsSeen) {
    const StartCase& c = GetParam();
    recorder.setDelays({.record = seconds(c.recordDelay)});
    if (c.refused) recorder.setFaults({.refusedPresses = {"RecordButton"}});
    std::vector<QString> notices;
    // Notices are collected through an observer, so a notice that is set and later cleared is
    // still counted.
    auto observation = model.notice.observe([&] {
        if (model.notice()) notices.push_back(*model.notice());
    });

    model.startRecording();
    scheduler.runUntilIdle();
    EXPECT_EQ(model.isStarting(), !c.refused);
    // A second start while one is running must add no polls, so the tick counts are those of a
    // single start.
    if (model.isStarting()) model.startRecording();  // one start at a time
    advance(6);

    EXPECT_FALSE(model.isStarting());
    EXPECT_EQ(ticks(), c.ticks);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(phase().recording() != nullptr, c.recording);
    if (c.refused) {
        ASSERT_FALSE(diagnostics.events().isEmpty());
        EXPECT_TRUE(diagnostics.events().last().contains("Start failed: "));
    }
}

// A refused press fails at once, with no polls, a notice and a "Start failed: " diagnostic. With a
// recording that never appears, the start gives up after 16 polls and says so.
INSTANTIATE_TEST_SUITE_P(
    Model, StartPollTest,
    ::testing::Values(StartCase{"at once", 0, false, 1, {}, true},
                      // Polls at 0, 0.25, ... 1.0 s: the fifth sees it.
                      StartCase{"after a second", 1.0, false, 5, {}, true},
                      StartCase{"never", 100, false, 16, {"Recording didn't start"}, false},
                      StartCase{"refused", 0, true, 0, {"Couldn't start recording"}, false}),
    CaseName());

// The recorder falls silent 0.1 s after Start: the start does not wait out its polls on a silent
// recorder, and what it says is what the recorder shows once it answers again.
struct SilentStartCase {
    const char* name;
    double recordDelay;
    std::vector<QString> notices;
    bool recording;
};

using SilentStartTest = ModelCaseTest<SilentStartCase>;

TEST_P(SilentStartTest, ReportsWhatTheRecorderDoesOnceItAnswers) {
    const SilentStartCase& c = GetParam();
    recorder.setDelays({.record = seconds(c.recordDelay)});
    std::vector<QString> notices;
    auto observation = model.notice.observe([&] {
        if (model.notice()) notices.push_back(*model.notice());
    });
    model.start();
    model.startRecording();
    // The recorder is silent from 0.1 s to 8 s. The start must release its lock within 5 s without
    // a notice, and its verdict waits until the recorder answers again.
    after(0.1, [this] { recorder.setFaults({.noAnswer = true}); });
    after(8, [this] { recorder.setFaults({}); });

    ASSERT_TRUE(waitUntil([&] { return !model.isStarting(); }, 5)) << "the start stayed locked";
    EXPECT_TRUE(notices.empty());
    advance(10);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(phase().recording() != nullptr, c.recording);
}

INSTANTIATE_TEST_SUITE_P(Model, SilentStartTest,
                         ::testing::Values(SilentStartCase{"recording", 0.05, {}, true},
                                           SilentStartCase{"notRecording", 100, {"Recording didn't start"}, false}),
                         CaseName());

TEST_F(ModelCommandsTest, StartWithoutAccessibilityAsksForItInstead) {
    accessibility.setTrusted(false);
    model.start();
    scheduler.runUntilIdle();
    ASSERT_FALSE(model.accessibilityGranted());

    model.startRecording();
    advance(0.5);

    EXPECT_EQ(accessibility.prompts(), 1);
    EXPECT_FALSE(model.isStarting());
    EXPECT_EQ(recorder.state(), StandInRecorder::State::idle);
    // The single tick is the monitor's, started by start() above; the start command itself never
    // polled.
    EXPECT_EQ(ticks(), 1) << "only the monitor ticked";
}

struct StopCase {
    const char* name;
    bool doneRefused;
    int ticks;
    const char* notice;
};

using StopPollTest = ModelCaseTest<StopCase>;

TEST_P(StopPollTest, PollsWhileTheRecordingLasts) {
    const StopCase& c = GetParam();
    startThroughModel();
    advance(1);
    if (c.doneRefused) recorder.setFaults({.refusedPresses = {"Done"}});
    const int before = ticks();

    model.stopRecording();
    advance(3);

    EXPECT_EQ(ticks() - before, c.ticks);
    EXPECT_EQ(noticeText(), c.notice);
    EXPECT_EQ(phase().recording() != nullptr, c.doneRefused);
}

// With Done refused, the stop polls 8 times, leaves the recording running and tells the user to
// stop it in Voice Memos.
INSTANTIATE_TEST_SUITE_P(Model, StopPollTest,
                         ::testing::Values(
                             // Two answered misses: the second poll ends it.
                             StopCase{"done pressed", false, 2, "(none)"},
                             StopCase{"done refused", true, 8, "Couldn't stop. Use Voice Memos."}),
                         CaseName());

TEST_F(ModelCommandsTest, StopWhileIdleOnlyMarksTheNextEndAsOurs) {
    model.stopRecording();
    advance(3);
    // With nothing recording, the stop sends no command and polls nothing; it only leaves the
    // mark.
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(noticeText(), "(none)");

    // The mark is cleared when the next recording begins, so a call can still be suspected.
    startThroughModel();
    // Because the idle stop's mark is gone, this end is not treated as the user's own, so the call
    // clue can still produce a call hint and the default title.
    callWatcher.clue = true;
    recorder.done();
    model.togglePause();  // its polls follow the end
    advance(2);
    EXPECT_EQ(namingTitle(), "New Recording");
    EXPECT_TRUE(model.callHint());
}

TEST_F(ModelCommandsTest, PausePollsSixTimesWithoutEndingEarly) {
    startThroughModel();
    advance(1);
    int before = ticks();

    model.togglePause();
    advance(0.3);
    EXPECT_TRUE(model.isPaused()) << "the first poll sees the pause";
    advance(3);
    // Pausing polls a fixed six times, even though the first poll already sees the pause.
    EXPECT_EQ(ticks() - before, 6);
    EXPECT_EQ(recorder.state(), StandInRecorder::State::paused);

    before = ticks();
    model.togglePause();
    advance(3);
    EXPECT_EQ(ticks() - before, 6);
    EXPECT_FALSE(model.isPaused());
    EXPECT_EQ(recorder.state(), StandInRecorder::State::recording);
}

struct DurationCase {
    const char* name;
    double seconds;
    bool pausedAtEnd;
    int counted;
};

using DurationTest = ModelCaseTest<DurationCase>;

TEST_P(DurationTest, LeavesOutPausedTimeAndCountsFromFiveSeconds) {
    const DurationCase& c = GetParam();
    startThroughModel();
    const QDateTime since = phase().recording()->since;
    // Advances to an exact elapsed time measured from the recording's start, whatever time the
    // setup already used.
    auto advanceTo = [&](double secs) { advance(secs - since.msecsTo(scheduler.wallNow()) / 1000.0); };
    if (c.pausedAtEnd) {
        // The pause counts from the poll that sees it, 0.25 s after the command.
        advanceTo(c.seconds - 0.25);
        model.togglePause();
        advance(12);
    } else {
        // The stop's second poll, 0.6 s after the command, ends the recording.
        advanceTo(c.seconds - 0.6);
    }
    model.stopRecording();
    advance(3);

    ASSERT_TRUE(phase().naming());
    EXPECT_DOUBLE_EQ(phase().naming()->duration, c.seconds);
    EXPECT_EQ(preferences.intValue("recordingsFinished"), c.counted);
}

// Unpaused 5.0: advance to 4.4 s, and the stop's second poll at +0.6 ends the recording at 5.0,
// which counts it. Paused: the pause is seen at 5.0, and the 12 s paused afterwards add nothing.
// 4.9 s is below the five-second threshold and is not counted.
INSTANTIATE_TEST_SUITE_P(Model, DurationTest,
                         ::testing::Values(DurationCase{"4.9 s", 4.9, false, 0}, DurationCase{"5.0 s", 5.0, false, 1},
                                           DurationCase{"4.9 s then paused", 4.9, true, 0},
                                           DurationCase{"5.0 s then paused", 5.0, true, 1}),
                         CaseName());

TEST_F(ModelCommandsTest, TheShortcutStopsFocusesOrStartsByPhase) {
    model.toggleRecording();
    scheduler.runUntilIdle();
    EXPECT_TRUE(phase().recording());

    advance(1);
    model.toggleRecording();
    advance(3);
    ASSERT_TRUE(phase().naming());

    panel->key = false;
    const int before = ticks();
    // During naming the shortcut only focuses the panel: it makes it key and starts no polls.
    model.toggleRecording();
    advance(3);
    EXPECT_TRUE(panel->key);
    EXPECT_TRUE(phase().naming());
    EXPECT_EQ(ticks(), before) << "started or stopped something";
}

TEST_F(ModelCommandsTest, ANewerNoticeKeepsItsFullTime) {
    startThroughModel();
    recorder.setFaults({.refusedPresses = {"Done"}});
    model.stopRecording();
    scheduler.runUntilIdle();
    ASSERT_EQ(noticeText(), "Couldn't stop. Use Voice Memos.");

    advance(2);
    model.stopRecording();
    scheduler.runUntilIdle();
    // The second stop's notice replaces the first and restarts its timer.
    EXPECT_EQ(noticeText(), "Couldn't stop. Use Voice Memos.") << "the replaced timer cleared the newer notice";
    advance(3);
    EXPECT_EQ(noticeText(), "Couldn't stop. Use Voice Memos.") << "the first notice's time ended the second";
    // The second notice, set at 2 s, is still up at 5 s, when the first one's time would have
    // ended, and gone by 6.1 s.
    advance(1.1);
    EXPECT_EQ(noticeText(), "(none)");
}

TEST_F(ModelCommandsTest, ARecordingThatBeginsClearsTheNoticeForGood) {
    recorder.setFaults({.refusedPresses = {"RecordButton"}});
    model.startRecording();
    scheduler.runUntilIdle();
    ASSERT_EQ(noticeText(), "Couldn't start recording");

    recorder.setFaults({});
    // The recording begins outside the model's commands; seeing it on the monitor's tick still
    // clears the earlier notice.
    recorder.record();
    model.start();
    runTicks(1);
    EXPECT_TRUE(phase().recording());
    EXPECT_EQ(noticeText(), "(none)");
}

struct WindowCase {
    const char* name;
    bool activate;
    bool takeKeyboard;
    int activations;
    bool key;
    bool pinned;
};

using ShowMainWindowTest = ModelCaseTest<WindowCase>;

TEST_P(ShowMainWindowTest, ByItsTwoFlags) {
    const WindowCase& c = GetParam();
    panel->visible = false;

    model.showMainWindow(c.activate, c.takeKeyboard);

    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->key, c.key);
    EXPECT_EQ(activation.activations, c.activations);
    // Pinned open, the panel stays shown while idle even with hideWhenIdle, until a recording begins.
    preferences.setValue("hideWhenIdle", true);
    model.start();
    runTicks(1);
    EXPECT_EQ(panel->visible, c.pinned);
    recorder.record();
    runTicks(1);
    preferences.setValue("namePrompt", false);
    recorder.done();
    runTicks(2);
    ASSERT_TRUE(phase().isIdle());
    EXPECT_FALSE(panel->visible);
}

// Activating brings the application forward, makes the panel key and pins it open. Taking the
// keyboard alone makes the panel key without activating the application or pinning it.
INSTANTIATE_TEST_SUITE_P(Model, ShowMainWindowTest,
                         ::testing::Values(WindowCase{"activate", true, false, 1, true, true},
                                           WindowCase{"activate and keyboard", true, true, 1, true, true},
                                           WindowCase{"keyboard", false, true, 0, true, false},
                                           WindowCase{"neither", false, false, 0, false, false}),
                         CaseName());

TEST_F(ModelCommandsTest, ShowMainWindowWithoutAWindowDoesNothing) {
    model.adopt(std::make_shared<FakePanelWindow>());  // gone as soon as adopted
    // With no live panel, showMainWindow must not activate the application either.
    model.showMainWindow(true, true);
    EXPECT_EQ(activation.activations, 0);
}

}  // namespace
