#include "ModelFixture.h"

#include <cmath>

using namespace tellhaven;

namespace {

// Reminders, the silence countdown and its stop, on the real engine and the stand-in. The meter
// listens to a scripted microphone: either a room it hears as a running capture delivers it, or,
// where a case needs an exact reading, the silence a test gives it for the next tick.
class ModelRemindersTest : public ModelFixture {
protected:
    // These are the levels pushed into the scripted microphone, chosen by the speaking flag.
    static constexpr float quietDb = -70;
    static constexpr float speakingDb = -20;

    // Every test therefore begins with the monitor running and the recorder idle.
    ModelRemindersTest() {
        launchRecorder();
        model.start();
        scheduler.runUntilIdle();
    }

    // Writes straight to the preference store, and the model is expected to pick the change up
    // from there.
    void set(const QString& key, const QVariant& value) { preferences.setValue(key, value); }
    // The warning cases show that the countdown starts 30 s before the limit given here in
    // minutes.
    void autoStopAfter(double minutes) {
        set("autoStopEnabled", true);
        set("autoStopQuietMinutes", minutes);
    }

    // A recording begun through the model, its meter listening.
    void record() {
        // The assert checks that the meter is listening, so that later silence readings reach the
        // alert logic.
        startThroughModel();
        ASSERT_TRUE(meter.isListening());
    }

    // The silence the meter reads until the next buffer, in seconds.
    void silence(double secs) { meter.silentFor.set(secs); }

    // From now on the microphone hears the room, a buffer every 40 ms.
    void listenToRoom() {
        // Each push schedules the next one 40 ms later, so the room keeps producing levels for the
        // rest of the test. Because speaking is read at each push, a test can switch between
        // speech and quiet mid-run.
        scheduler.schedule(scheduler.now() + seconds(0.04), scheduler.main(), [this] {
            microphone.pushLevel(speaking ? speakingDb : quietDb);
            listenToRoom();
        });
    }
    // Each listenToRoom buffer reads this flag, pushing speakingDb when it is true and quietDb
    // when it is false.
    bool speaking = false;

    // The alert as a test reads it: "none", "countdown", or the reminder's kind and reason.
    QString alertText() const {
        // For example, a two-minute quiet reminder reads "quiet: Quiet for 2 min".
        if (!model.alert()) return "none";
        if (model.alert()->autoStop()) return "countdown";
        // Any alert that is not the countdown is taken to be a still-recording reminder, and its
        // pointer is used unchecked.
        const auto* reminder = model.alert()->stillRecording();
        return (reminder->quiet ? "quiet: " : "length: ") + reminder->reason;
    }
    // This is true only while the alert up is the auto-stop countdown.
    bool countingDown() const { return model.alert() && model.alert()->autoStop(); }

    // The reminder, the warning and the stop notice all share the "recording-alert" identifier, so
    // each new one replaces the previous one.
    std::optional<NotificationRequest> shownAlert() const { return notifications.showing("recording-alert"); }
    // The expected requests carry an identifier, title, body, category and a final true, and are
    // compared field by field with what was shown.
    static NotificationRequest reminder(const QString& body) {
        return {"recording-alert", "Still recording?", body, Notifier::alertCategory, true};
    }
    // The seconds arrive as text, for example "30" at 570 s of quiet under a ten-minute limit.
    static NotificationRequest warning(const QString& secondsText) {
        return {"recording-alert", "Stopping the recording",
                "It's been quiet for a while. Tellhaven will stop it in about " + secondsText + " seconds.",
                Notifier::alertCategory, true};
    }
    // Unlike the reminder and the warning, the stop notice uses the notice category.
    static NotificationRequest stopNotice(const QString& minutesText) {
        return {"recording-alert", "Recording stopped",
                "It was quiet for " + minutesText + " minutes, so Tellhaven stopped it.", Notifier::noticeCategory,
                true};
    }
};

template <class Case>
class RemindersCaseTest : public ModelRemindersTest, public ::testing::WithParamInterface<Case> {};

// With no quiet minutes set, the threshold sits at 120 s. At 119.9 s nothing appears, while at 120
// s the reminder comes with the psst sound and a dock bounce.
TEST_F(ModelRemindersTest, TheQuietReminderComesOncePerQuietSpell) {
    record();
    silence(119.9);
    runTicks(1);
    EXPECT_EQ(alertText(), "none");

    silence(120);
    runTicks(1);
    EXPECT_EQ(alertText(), "quiet: Quiet for 2 min");
    EXPECT_EQ(shownAlert(), reminder("Quiet for 2 min. Tap to stop, or keep going."));
    EXPECT_EQ(sounds.played, QStringList{"application:psst"});
    EXPECT_TRUE(dock.isBouncing());

    // Dismissed while the quiet goes on: not raised again in this spell.
    model.dismissAlert();
    // Quiet growing to 400 s over three ticks after the dismissal posts nothing more.
    silence(400);
    runTicks(3);
    EXPECT_EQ(alertText(), "none");
    EXPECT_EQ(notifications.posted.size(), 1u);

    // Sound heard ends the spell; the next long quiet is reminded of, and sound withdraws that.
    silence(8);
    // An 8 s reading after 400 s means sound was heard, which ends the spell; the following 130 s
    // counts as a new spell.
    runTicks(1);
    silence(130);
    runTicks(1);
    EXPECT_EQ(alertText(), "quiet: Quiet for 2 min");
    // A 4 s reading withdraws both the alert and its notification.
    silence(4);
    runTicks(1);
    EXPECT_EQ(alertText(), "none");
    EXPECT_EQ(shownAlert(), std::nullopt);
}

struct SpokenCase {
    const char* name;
    double silence;
    const char* reason;
};

using SpokenTest = RemindersCaseTest<SpokenCase>;

// With a one-minute threshold, the reason rounds quiet time down to whole minutes, so 119.9 s
// reads 1 min and 179 s reads 2 min.
TEST_P(SpokenTest, TheReminderSaysHowLongInWholeSecondsOrMinutes) {
    set("nudgeQuietMinutes", 1);
    record();
    silence(GetParam().silence);
    runTicks(1);
    EXPECT_EQ(alertText(), QString("quiet: ") + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Reminders, SpokenTest,
                         ::testing::Values(SpokenCase{"a minute", 60, "Quiet for 1 min"},
                                           SpokenCase{"just under two minutes", 119.9, "Quiet for 1 min"},
                                           SpokenCase{"two minutes", 120, "Quiet for 2 min"},
                                           SpokenCase{"just under three minutes", 179, "Quiet for 2 min"}),
                         CaseName());

struct WarningCase {
    const char* name;
    double minutes;
    double silence;
    // The seconds the warning names; none when no warning is due.
    const char* seconds;
};

using WarningTest = RemindersCaseTest<WarningCase>;

TEST_P(WarningTest, TheCountdownWarnsThirtySecondsBeforeTheLimit) {
    const WarningCase& c = GetParam();
    set("nudgeEnabled", false);  // the quiet reminder would come first
    // Nudges are off, so the countdown's warning is the only alert that can appear.
    autoStopAfter(c.minutes);
    record();
    silence(c.silence);
    runTicks(1);

    // A null seconds text means no warning is due, and then nothing may be posted at all.
    if (!c.seconds) {
        EXPECT_EQ(alertText(), "none");
        EXPECT_TRUE(notifications.posted.empty());
        return;
    }
    ASSERT_TRUE(countingDown());
    EXPECT_EQ(shownAlert(), warning(c.seconds));
    EXPECT_EQ(sounds.played, QStringList{"application:psst"});
    EXPECT_TRUE(dock.isBouncing());
    // The deadline shown is a date: the remaining time from the warning's tick.
    const double untilDeadline = scheduler.wallNow().msecsTo(model.alert()->autoStop()->deadline) / 1000.0;
    // The remaining time is the limit minus the silence, floored at one second. For a 2-minute
    // limit with 200 s of quiet, 120 − 200 = −80 is raised to 1, which matches the "1" the warning
    // names. The deadline may be up to 0.8 s earlier than this, but never later.
    const double remaining = std::max(c.minutes * 60 - c.silence, 1.0);
    EXPECT_LE(untilDeadline, remaining);
    EXPECT_GT(untilDeadline, remaining - 0.8);
}

// Ten minutes is 600 s, so the warning is due from 570 s and names 30; at 570.4 s the 29.6 s left
// is truncated to 29, and at 569.9 s nothing is due.
INSTANTIATE_TEST_SUITE_P(
    Reminders, WarningTest,
    ::testing::Values(WarningCase{"ten minutes, a moment early", 10, 569.9, nullptr},
                      WarningCase{"ten minutes, at 570 s", 10, 570, "30"},
                      WarningCase{"ten minutes, past 570 s the seconds are truncated", 10, 570.4, "29"},
                      WarningCase{"the shortest limit, two minutes, at 90 s", 2, 90, "30"},
                      WarningCase{"a limit already passed leaves at least a second", 2, 200, "1"},
                      // A limit the settings never offer reads as the default ten minutes: a
                      // minute of quiet in a talk never ends the recording.
                      WarningCase{"a limit of ten seconds", 0.17, 60, nullptr},
                      WarningCase{"no limit at all", 0, 60, nullptr},
                      WarningCase{"a negative limit", -5, 60, nullptr},
                      WarningCase{"a limit that is not a number", std::nan(""), 60, nullptr}),
    CaseName());

// The named field holds the minutes text the stop notice is expected to show.
struct StopCase {
    const char* name;
    double minutes;
    const char* named;
};

using StopTest = RemindersCaseTest<StopCase>;

// Silence is set 30 s short of the limit so the warning comes on the first tick, after which the
// recording must end on its own; 2.5 minutes is named "2" because only whole minutes are shown.
TEST_P(StopTest, TheStopNoticeNamesTheWholeMinutesAndStays) {
    const StopCase& c = GetParam();
    autoStopAfter(c.minutes);
    record();
    silence(c.minutes * 60 - 30);
    runTicks(1);
    ASSERT_TRUE(countingDown());

    ASSERT_TRUE(waitUntil([&] { return !phase().recording(); }, 40));
    EXPECT_EQ(recorder.state(), StandInRecorder::State::idle);
    // Posted after the end of the recording withdrew the warning, so it is the one shown.
    EXPECT_EQ(shownAlert(), stopNotice(c.named));
    EXPECT_EQ(notifications.postedTitles(), (QStringList{"Stopping the recording", "Recording stopped"}));
}

INSTANTIATE_TEST_SUITE_P(Reminders, StopTest,
                         ::testing::Values(StopCase{"ten minutes", 10, "10"},
                                           StopCase{"two and a half minutes", 2.5, "2"}),
                         CaseName());

// With the room quiet throughout, the two-minute limit runs through the single warning to the stop
// and into naming. It plays one psst sound and leaves the dock still.
TEST_F(ModelRemindersTest, TheStopAtTheDeadlineEndsTheRecordingWithNoSecondWarning) {
    autoStopAfter(2);
    listenToRoom();
    record();

    ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }, 180));
    EXPECT_EQ(recorder.state(), StandInRecorder::State::idle);
    EXPECT_EQ(notifications.postedTitles(), (QStringList{"Stopping the recording", "Recording stopped"}));
    EXPECT_EQ(sounds.played, QStringList{"application:psst"});
    EXPECT_EQ(shownAlert(), stopNotice("2"));
    EXPECT_FALSE(dock.isBouncing());
}

TEST_F(ModelRemindersTest, WhenTheRecorderRecordsOnNothingRepeatsUntilSoundIsHeard) {
    // The recorder refuses a press on Done, so the stop at the deadline does not end the
    // recording.
    recorder.setFaults({.refusedPresses = {"Done"}});
    autoStopAfter(2);
    listenToRoom();
    record();

    // The warning after 90 s of quiet, the refused stop 30 s later, then two more minutes of quiet,
    // long enough for the quiet reminder too.
    advance(240);
    // After the refused stop, the warning is withdrawn and neither a second warning nor a quiet
    // reminder is up, with only the one sound played.
    EXPECT_TRUE(phase().recording());
    EXPECT_EQ(alertText(), "none");
    EXPECT_EQ(notifications.postedTitles(), QStringList{"Stopping the recording"});
    EXPECT_EQ(sounds.played.size(), 1);

    // One second of speech resets the silence. The next 85 s of quiet falls short of the 90 s
    // warning point, and the second warning follows within 10 s.
    speaking = true;
    advance(1);
    speaking = false;
    advance(85);
    EXPECT_EQ(alertText(), "none");
    ASSERT_TRUE(waitUntil([&] { return countingDown(); }, 10));
    EXPECT_EQ(notifications.postedTitles(), (QStringList{"Stopping the recording", "Stopping the recording"}));

    // The user ends it in the recorder: Tellhaven did not stop it, and does not say it did.
    recorder.setFaults({});
    // With the faults cleared, pressing done in the recorder ends the recording without a stop
    // notice being posted.
    recorder.done();
    ASSERT_TRUE(waitUntil([&] { return !phase().recording(); }, 3));
    EXPECT_FALSE(notifications.postedTitles().contains("Recording stopped"));
}

// Speech during the countdown withdraws the alert and its notification without posting anything
// new, and the meter's silence drops below one second.
TEST_F(ModelRemindersTest, SoundDuringTheCountdownEndsItQuietly) {
    autoStopAfter(2);
    listenToRoom();
    record();
    ASSERT_TRUE(waitUntil([&] { return countingDown(); }, 100));
    const std::size_t posted = notifications.posted.size();

    speaking = true;
    ASSERT_TRUE(waitUntil([&] { return !model.alert(); }, 3));
    EXPECT_EQ(notifications.posted.size(), posted);
    EXPECT_EQ(shownAlert(), std::nullopt);
    EXPECT_LT(meter.silentFor(), 1);
    EXPECT_TRUE(phase().recording());
}

// Keep resets the meter's silence to 0, so under steady quiet the next warning waits a full 90 s
// again.
TEST_F(ModelRemindersTest, KeepingThroughTheCountdownEarnsTheFullQuietAgain) {
    autoStopAfter(2);
    listenToRoom();
    record();
    ASSERT_TRUE(waitUntil([&] { return countingDown(); }, 100));

    notifications.respond("keep");
    scheduler.runUntilIdle();
    EXPECT_EQ(alertText(), "none");
    EXPECT_EQ(meter.silentFor(), 0);
    // Still quiet, yet the next warning waits for another 90 s.
    advance(89);
    EXPECT_EQ(alertText(), "none");
    EXPECT_TRUE(waitUntil([&] { return countingDown(); }, 3));
}

// With a three-minute limit, 125 s raises the quiet reminder, and at 150 s the countdown replaces
// it with a warning naming 30 and a second sound.
TEST_F(ModelRemindersTest, TheCountdownTakesThePlaceOfAReminder) {
    autoStopAfter(3);
    record();
    silence(125);
    runTicks(1);
    ASSERT_EQ(alertText(), "quiet: Quiet for 2 min");

    silence(150);
    runTicks(1);
    EXPECT_TRUE(countingDown());
    EXPECT_EQ(shownAlert(), warning("30"));
    EXPECT_EQ(sounds.played.size(), 2);
}

// After the switch-off, 60 s more carries past the deadline, yet the countdown stays up, the
// recording goes on and no stop notice is posted.
TEST_F(ModelRemindersTest, SwitchingTheAutoStopOffHoldsTheCountdownWhereItIs) {
    autoStopAfter(2);
    record();
    silence(90);
    runTicks(1);
    ASSERT_TRUE(countingDown());

    set("autoStopEnabled", false);
    advance(60);
    EXPECT_TRUE(countingDown());
    EXPECT_TRUE(phase().recording());
    EXPECT_EQ(notifications.postedTitles(), QStringList{"Stopping the recording"});
}

struct SwitchCase {
    const char* name;
    bool reminders;
    double quietMinutes;
    bool autoStop;
    const char* alert;
};

using SwitchTest = RemindersCaseTest<SwitchCase>;

// With 600 s of quiet, each switch decides only its own alert.
TEST_P(SwitchTest, EachSwitchTurnsOffOnlyItsOwnAlert) {
    const SwitchCase& c = GetParam();
    set("nudgeEnabled", c.reminders);
    set("nudgeQuietMinutes", c.quietMinutes);
    set("autoStopEnabled", c.autoStop);
    record();
    silence(600);
    runTicks(1);
    EXPECT_EQ(alertText(), c.alert);
}

// Under the defaults the reason reads 10 min even though the threshold is 2, because it names the
// whole minutes of the 600 s quiet. Zero quiet minutes raises no reminder.
INSTANTIATE_TEST_SUITE_P(
    Reminders, SwitchTest,
    ::testing::Values(SwitchCase{"the defaults", true, 2, false, "quiet: Quiet for 10 min"},
                      SwitchCase{"no quiet minutes", true, 0, false, "none"},
                      SwitchCase{"reminders off", false, 2, false, "none"},
                      SwitchCase{"reminders off, auto-stop on", false, 2, true, "countdown"}),
    CaseName());

// The 5-minute reminder comes within 302 s. The one due at 10 minutes waits while the first is up
// and arrives on the first tick after dismissal, bringing the posts to two.
TEST_F(ModelRemindersTest, LengthRemindersComeEveryStretchAndWaitForTheOneShown) {
    set("nudgeLengthMinutes", 5);
    record();

    ASSERT_TRUE(waitUntil([&] { return model.alert().has_value(); }, 302));
    EXPECT_EQ(alertText(), "length: Recording for 5 min");
    EXPECT_EQ(shownAlert(), reminder("Recording for 5 min. Tap to stop, or keep going."));

    // The next one falls due while this one is up: it comes at the first tick after it goes.
    advance(310);
    EXPECT_EQ(alertText(), "length: Recording for 5 min");
    model.dismissAlert();
    runTicks(1);
    EXPECT_EQ(alertText(), "length: Recording for 10 min");
    EXPECT_EQ(notifications.posted.size(), 2u);
}

// A length the settings never offer reads as the default half hour, so dismissing a reminder never
// brings the next one at once.
TEST_F(ModelRemindersTest, ALengthNearZeroRaisesNoStormOfReminders) {
    set("nudgeLengthMinutes", 0.001);
    record();
    // Each round ticks once and dismisses whatever is up, and nothing may have been posted by the
    // end or during the minute after.
    for (int dismissal = 0; dismissal < 20; ++dismissal) {
        runTicks(1);
        model.dismissAlert();
    }
    advance(60);
    EXPECT_EQ(alertText(), "none");
    EXPECT_TRUE(notifications.posted.empty());
}

// The next tick after pausing withdraws the alert, its notification and the bounce, and a further
// minute of pause posts nothing new.
TEST_F(ModelRemindersTest, PausingWithdrawsTheAlertAndStopsTheBounce) {
    record();
    silence(130);
    runTicks(1);
    ASSERT_TRUE(model.alert());
    ASSERT_TRUE(dock.isBouncing());

    recorder.pause();
    runTicks(1);
    EXPECT_EQ(alertText(), "none");
    EXPECT_EQ(shownAlert(), std::nullopt);
    EXPECT_FALSE(dock.isBouncing());
    advance(60);
    EXPECT_EQ(notifications.posted.size(), 1u);
    EXPECT_FALSE(dock.isBouncing());
}

struct DockCase {
    const char* name;
    bool dockBounce;
    bool bounceWithReminders;
    double silence;
    bool bouncing;
};

using DockTest = RemindersCaseTest<DockCase>;

// The cases show that dockBounce bounces for silence past a threshold between 10 and 20 s.
// bounceWithReminders bounces only while a reminder is up at 130 s of quiet.
TEST_P(DockTest, TheDockBouncesForSilenceOrForAnAlert) {
    const DockCase& c = GetParam();
    set("dockBounce", c.dockBounce);
    set("bounceWithReminders", c.bounceWithReminders);
    record();
    silence(c.silence);
    runTicks(1);
    EXPECT_EQ(dock.isBouncing(), c.bouncing) << alertText().toStdString();
    // In the background the bounce is an attention request.
    EXPECT_EQ(desktopDock.pending.has_value(), c.bouncing);
}

INSTANTIATE_TEST_SUITE_P(
    Reminders, DockTest,
    ::testing::Values(DockCase{"quiet past the silence threshold", true, false, 20, true},
                      DockCase{"quiet under the threshold", true, false, 10, false},
                      DockCase{"silence bounce off and no alert", false, true, 20, false},
                      DockCase{"silence bounce off and a reminder up", false, true, 130, true},
                      DockCase{"neither", false, false, 130, false}),
    CaseName());

struct ActionCase {
    const char* name;
    const char* action;
    bool stops;
};

using ActionTest = RemindersCaseTest<ActionCase>;

// Stop must end the recording within 3 s. Keep and a plain click both withdraw the alert and its
// notification and leave the recording running.
TEST_P(ActionTest, OnlyStopEndsTheRecording) {
    record();
    silence(130);
    runTicks(1);
    ASSERT_TRUE(model.alert());

    notifications.respond(GetParam().action);
    scheduler.runUntilIdle();
    if (GetParam().stops) {
        EXPECT_TRUE(waitUntil([&] { return !phase().recording(); }, 3));
    } else {
        EXPECT_EQ(alertText(), "none");
        EXPECT_EQ(shownAlert(), std::nullopt);
        advance(3);
        EXPECT_TRUE(phase().recording());
    }
}

INSTANTIATE_TEST_SUITE_P(Reminders, ActionTest,
                         ::testing::Values(ActionCase{"stop", "stop", true}, ActionCase{"keep", "keep", false},
                                           ActionCase{"a click on the notification", "default", false}),
                         CaseName());

// A panel click removes the notification only while an alert of the recording is up. With no
// alert, or once the recording has stopped and naming has begun, nothing more is removed.
TEST_F(ModelRemindersTest, APanelClickDismissesOnlyAnAlertOfTheRecording) {
    record();
    model.dragLayerClicked();
    EXPECT_TRUE(notifications.removed.isEmpty()) << "nothing to dismiss";

    silence(130);
    runTicks(1);
    ASSERT_TRUE(model.alert());
    model.dragLayerClicked();
    EXPECT_EQ(alertText(), "none");
    EXPECT_EQ(notifications.removed, QStringList{"recording-alert"});

    model.stopRecording();
    ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }, 5));
    const QStringList removed = notifications.removed;
    model.dragLayerClicked();
    EXPECT_EQ(notifications.removed, removed);
}

struct SoundCase {
    const char* name;
    const char* nudgeSound;
    QStringList played;
};

using SoundTest = RemindersCaseTest<SoundCase>;

// A bare name plays an application sound, and a "mac:" prefix plays a system sound. "none" and an
// unlisted value such as a relative path play nothing, though the reminder still appears.
TEST_P(SoundTest, TheReminderPlaysTheChosenSoundAndOnlyAListedOne) {
    set("nudgeSound", GetParam().nudgeSound);
    record();
    silence(130);
    runTicks(1);
    EXPECT_TRUE(model.alert());
    EXPECT_EQ(sounds.played, GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(
    Reminders, SoundTest,
    ::testing::Values(SoundCase{"one of ours", "bird", {"application:bird"}},
                      SoundCase{"a system sound", "mac:Submarine", {"system:Submarine"}},
                      SoundCase{"silence", "none", {}},
                      SoundCase{"a path", "../../../usr/share/sounds/alarm", {}}),
    CaseName());

struct ClockCase {
    const char* name;
    double wallShift;
};

using ClockTest = RemindersCaseTest<ClockCase>;

// The countdown follows the continuous clock, so shifting the wall clock an hour either way leaves
// the shown deadline unchanged. The recording survives 28 s more and then stops within 5 s.
TEST_P(ClockTest, TheCountdownRunsOnTheContinuousClock) {
    autoStopAfter(2);
    record();
    silence(90);
    runTicks(1);
    ASSERT_TRUE(countingDown());
    const QDateTime deadline = model.alert()->autoStop()->deadline;

    scheduler.shiftWallClock(seconds(GetParam().wallShift));
    advance(28);
    EXPECT_TRUE(phase().recording());
    ASSERT_TRUE(countingDown());
    EXPECT_EQ(model.alert()->autoStop()->deadline, deadline);
    EXPECT_TRUE(waitUntil([&] { return !phase().recording(); }, 5));
}

INSTANTIATE_TEST_SUITE_P(Reminders, ClockTest,
                         ::testing::Values(ClockCase{"the wall clock put an hour forward", 3600},
                                           ClockCase{"the wall clock put an hour back", -3600}),
                         CaseName());

}  // namespace
