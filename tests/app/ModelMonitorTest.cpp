/*
 * Tests of how the model follows recordings the user makes in the recorder, ticking on virtual
 * time with counts taken from the fixture's menu-bar refreshes. They cover when a recording counts
 * as ended (two answered ticks without it, shared between the monitor and a stop), when naming
 * opens and when the name field gets the keyboard, how pauses are kept out of the length, how a
 * deletion during naming closes it, how the finished count stops at its largest value, and how a
 * possible call is hinted. Most tests set preferences before `model.start()`, since the run reads
 * them as recordings end.
 */
#include "ModelFixture.h"

#include <limits>
#include <utility>

using namespace tellhaven;

namespace {

class ModelMonitorTest : public ModelFixture {
protected:
    // The model is not started here, so each test can set preferences first.
    ModelMonitorTest() { launchRecorder(); }

    // A recording started and stopped by the user in the recorder, followed by the monitor.
    void recordInRecorder(double secs) {
        recorder.record();
        // One tick lets the model see the recording before time moves on.
        runTicks(1);
        ASSERT_TRUE(phase().recording());
        advance(secs);
        recorder.done();
        // Two answered ticks without the recording end it and, with the name prompt on, open
        // naming.
        runTicks(2);
    }
};

TEST_F(ModelMonitorTest, RecordingEndsAtTheSecondAnsweredTickWithoutIt) {
    model.start();
    recorder.record();
    runTicks(1);
    EXPECT_EQ(recordingTitle(), "New Recording");

    recorder.done();
    runTicks(1);
    EXPECT_TRUE(phase().recording()) << "one miss ended it";

    // A tick without an answer counts as still recording and restarts the count.
    recorder.setFaults({.noAnswer = true});
    // An unanswered tick counts as still recording, so the count of misses starts again from zero.
    runTicks(1);
    recorder.setFaults({});
    // This answered tick is the first miss again, not the second.
    runTicks(1);
    EXPECT_TRUE(phase().recording()) << "the unanswered tick did not restart the count";

    // The second answered miss in a row ends the recording, and naming opens under its title.
    runTicks(1);
    EXPECT_EQ(namingTitle(), "New Recording");
}

// `answer` changes the recorder once the recording is seen; `ends` says whether the next two ticks
// end it.
struct MissCase {
    const char* name;
    std::function<void(ModelFixture&)> answer;
    bool ends;
};

class RecordingTickTest : public ModelCaseTest<MissCase> {};

// A recorder that no longer runs counts as a miss; without the permission the tick looks at nothing.
TEST_P(RecordingTickTest, EndsAtTheSecondAnsweredMiss) {
    const MissCase& c = GetParam();
    model.start();
    recorder.record();
    runTicks(1);
    ASSERT_TRUE(phase().recording());

    c.answer(*this);
    runTicks(1);
    EXPECT_TRUE(phase().recording()) << "one tick ended it";
    runTicks(1);
    EXPECT_EQ(phase().recording() == nullptr, c.ends);
}

INSTANTIATE_TEST_SUITE_P(
    Model, RecordingTickTest,
    ::testing::Values(MissCase{"recorder quit", [](ModelFixture& f) { f.recorder.quit(); }, true},
                      MissCase{"permission revoked",
                               [](ModelFixture& f) {
                                   // Without trust the tick looks at nothing, so the `done` below
                                   // goes unseen and the recording stays.
                                   f.accessibility.setTrusted(false);
                                   f.recorder.done();
                               },
                               false}),
    CaseName());

// `namePrompt` and `forward` set the two preferences, `titled` whether the window reports a text
// title, and `naming` whether naming is expected.
struct EndCase {
    const char* name;
    bool namePrompt;
    bool titled;
    bool forward;
    bool naming;
};

class EndOfRecordingTest : public ModelCaseTest<EndCase> {};

TEST_P(EndOfRecordingTest, NamingOnlyWithATitleAndNamePrompt) {
    const EndCase& c = GetParam();
    preferences.setValue("namePrompt", c.namePrompt);
    preferences.setValue("voiceMemosForward", c.forward);
    // A number in place of the window's title leaves the recording without a title, so naming
    // cannot open.
    if (!c.titled) recorder.setFaults({.attributeOverrides = {{"AXTitle", AXValue(0.0)}}});
    model.start();

    recorder.record();
    runTicks(1);
    ASSERT_TRUE(phase().recording());
    recorder.done();
    runTicks(2);

    EXPECT_EQ(phase().naming() != nullptr, c.naming);
    EXPECT_EQ(phase().isIdle(), !c.naming);
    // With the forward preference, the recorder is opened and activated once, whether or not
    // naming opens.
    ASSERT_EQ(workspace.openCalls().size(), c.forward ? 1u : 0u);
    if (c.forward) {
        EXPECT_TRUE(workspace.openCalls().back().activates);
    }
    // The name field gets the keyboard, after the recorder has come forward when it does.
    EXPECT_EQ(panel->key, c.naming && !c.forward);
    advance(0.45);
    EXPECT_EQ(panel->key, c.naming);
}

INSTANTIATE_TEST_SUITE_P(Model, EndOfRecordingTest,
                         ::testing::Values(EndCase{"named", true, true, false, true},
                                           EndCase{"named recorder forward", true, true, true, true},
                                           EndCase{"naming off", false, true, false, false},
                                           EndCase{"untitled", true, false, false, false},
                                           EndCase{"untitled recorder forward", true, false, true, false}),
                         CaseName());

// A launch, or an activation that takes its time, brings the recorder forward well after the
// stop: the name field gets the keyboard 0.45 s after that, not before, when the recorder would
// take it again.
TEST_F(ModelMonitorTest, TheKeyboardComesBackAfterTheRecorderHasComeForward) {
    preferences.setValue("voiceMemosForward", true);
    model.start();
    recorder.record();
    runTicks(1);
    // Bringing the recorder forward now takes 0.8 s, so it comes forward well after the stop.
    recorder.setDelays({.launch = seconds(0.8)});
    recorder.done();
    runTicks(2);
    ASSERT_TRUE(phase().naming());
    ASSERT_FALSE(recorder.isFrontmost());
    advance(0.45);
    EXPECT_FALSE(panel->key) << "the keyboard came back before the recorder came forward";

    ASSERT_TRUE(waitUntil([&] { return recorder.isFrontmost(); }));
    // Timed from the moment the recorder is frontmost: nothing at 0.4 s, the keyboard at 0.45 s,
    // and exactly one key order.
    advance(0.4);
    EXPECT_FALSE(panel->key);
    advance(0.05);
    EXPECT_TRUE(panel->key);
    EXPECT_EQ(panel->keyOrders, 1);
}

// A new recording during naming drops it: the typed text and status reset, and the old recording
// keeps its title.
TEST_F(ModelMonitorTest, ANewRecordingWinsOverNaming) {
    model.start();
    recordInRecorder(1);
    ASSERT_EQ(namingTitle(), "New Recording");
    model.nameText.set("Standup");

    recorder.record();
    runTicks(1);

    // The previous recording still holds "New Recording", so the recorder numbers the new one.
    EXPECT_EQ(recordingTitle(), "New Recording 2");
    EXPECT_EQ(model.nameText(), "");
    EXPECT_EQ(model.namingStatus(), AppModel::NamingStatus::editing());
    EXPECT_EQ(recorder.recordings().front().title, "New Recording") << "the old recording was renamed";
}

TEST_F(ModelMonitorTest, PauseIsFollowedAndLeftOutOfTheLength) {
    model.start();
    recorder.record();
    runTicks(1);
    // The start time, used below to check that a moment before it gives a length of 0.
    const QDateTime since = phase().recording()->since;
    advance(2.1);

    recorder.pause();
    runTicks(1);
    ASSERT_TRUE(model.isPaused());
    EXPECT_FALSE(meter.isListening());
    // While paused the length stays at this value, however long the pause lasts.
    const double atPause = model.elapsed(scheduler.wallNow());
    advance(3);
    EXPECT_DOUBLE_EQ(model.elapsed(scheduler.wallNow()), atPause) << "grew while paused";

    recorder.resume();
    runTicks(1);
    EXPECT_FALSE(model.isPaused());
    EXPECT_TRUE(meter.isListening());
    advance(1);
    EXPECT_GT(model.elapsed(scheduler.wallNow()), atPause);
    EXPECT_EQ(model.elapsed(since.addSecs(-1)), 0) << "a moment before the start";

    recorder.done();
    runTicks(2);
    EXPECT_EQ(model.elapsed(scheduler.wallNow()), 0) << "outside a recording";
}

TEST_F(ModelMonitorTest, ARecordingDeletedDuringNamingClosesItAfterThreeMisses) {
    // Another recording keeps the list from ever being empty, so what closes the naming is the
    // missing recording, not an empty list.
    recorder.addRecording("Lecture", "2 Jan 2025 at 08:00", "41:07");  // the list never empties
    model.start();
    recordInRecorder(1);
    ASSERT_TRUE(phase().naming());
    runTicks(1);  // the stamp has been found

    recorder.deleteShown();
    // Two misses leave the naming open; the third tick without the recording closes it.
    runTicks(2);
    EXPECT_TRUE(phase().naming()) << "closed before the third miss";
    runTicks(1);
    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(noticeText(), "Deleted in Voice Memos");
    ASSERT_FALSE(diagnostics.events().isEmpty());
    EXPECT_TRUE(diagnostics.events().last().endsWith("Naming closed: the recording is no longer in Voice Memos' list"));
}

TEST_F(ModelMonitorTest, OverlappingTicksShareOneMissCount) {
    preferences.setValue("namePrompt", false);
    // The run ticks every 0.7 s, so 5.6 s is the eighth tick; time is moved to 0.05 s before it.
    model.start();  // ticks at 0, 0.7, 1.4, ...
    recorder.record();
    runTicks(1);
    advance(5.6 - 0.05 - toSeconds(scheduler.now()));

    // The monitor's tick at 5.6 s misses first; the stop's first poll, at 5.85 s, misses second.
    model.stopRecording();
    // At 5.65 s only the monitor's miss has happened, so the recording goes on.
    advance(0.1);
    EXPECT_TRUE(phase().recording());
    // At 5.85 s the stop's poll is the second miss of the same count, so the recording ends once.
    advance(0.2);
    EXPECT_TRUE(phase().isIdle()) << "each tick kept a count of its own";
    EXPECT_EQ(preferences.intValue("recordingsFinished"), 1) << "ended twice";
    const int before = ticks();
    // In 1.4 s only the monitor's two ticks, at 7.0 s and 7.7 s, refresh the menu bar.
    advance(1.4);
    EXPECT_EQ(ticks() - before, 2) << "the stop kept polling after the end";
}

TEST_F(ModelMonitorTest, TheCountOfFinishedRecordingsStaysAtTheLargestNumber) {
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    // The settings file gives numbers back as text.
    const std::pair<QVariant, qint64> beforeAndAfter[] = {
        {0, 1}, {largest - 1, largest}, {largest, largest}, {QString::number(largest), largest}};
    preferences.setValue("namePrompt", false);
    model.start();
    for (const auto& [before, after] : beforeAndAfter) {
        preferences.setValue("recordingsFinished", before);
        // With the name prompt off the end goes straight to idle, counting one finished recording.
        recordInRecorder(6);
        ASSERT_TRUE(phase().isIdle());
        EXPECT_EQ(preferences.intValue("recordingsFinished"), after) << before.toString().toStdString();
    }
}

// `hint` and `notice` give the expected outcome for a stop after the call watcher's clue, with or
// without naming.
struct CallCase {
    const char* name;
    bool namePrompt;
    bool stoppedByUs;
    bool hint;
    bool notice;
};

class CallEndTest : public ModelCaseTest<CallCase> {};

TEST_P(CallEndTest, ARecordingACallMayHaveEndedIsHinted) {
    const CallCase& c = GetParam();
    preferences.setValue("namePrompt", c.namePrompt);
    model.start();
    recorder.record();
    runTicks(1);
    // The clue is set before the stop, so the end sees a possible call.
    callWatcher.clue = true;
    if (c.stoppedByUs)
        model.stopRecording();
    else
        recorder.done();
    ASSERT_TRUE(waitUntil([&] { return !phase().recording(); }));

    EXPECT_EQ(model.callHint(), c.hint);
    EXPECT_EQ(model.notice() == QString("A call may have stopped it"), c.notice);
    if (c.notice) {
        // The notice lasts 6 s: still there at 5.8 s, gone by 6.1 s.
        advance(5.8);
        EXPECT_EQ(noticeText(), "A call may have stopped it") << "a call notice lasts 6 s";
        advance(0.3);
        EXPECT_EQ(noticeText(), "(none)");
    }
}

// Only a stop made in the recorder leads to any sign: naming shows the hint, and without naming
// the notice shows instead; a stop through the model gives neither.
INSTANTIATE_TEST_SUITE_P(Model, CallEndTest,
                         ::testing::Values(CallCase{"naming", true, false, true, false},
                                           CallCase{"naming stopped by us", true, true, false, false},
                                           CallCase{"no naming", false, false, false, true},
                                           CallCase{"no naming stopped by us", false, true, false, false}),
                         CaseName());

}  // namespace
