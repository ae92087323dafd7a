/*
 * Checks the offer cards that the model raises through startPrompt: the microphone and meeting
 * offers from the watchers, the tip card after enough finished recordings, and what each card's
 * never choice stores in preferences. The fixture launches the recorder, starts the model and
 * watches its phase so that endedAt holds the last moment the model left a recording, which
 * afterEnd uses to time the tip card's 2.5 s delay. The parameterized suites first put the fixture
 * into a busy state with an arrange or meanwhile function, then check whether a card appears. Time
 * moves only through the scheduler, so each wait is exact.
 */
#include "ModelFixture.h"

#include "app/AppLinks.h"

using namespace tellhaven;

namespace {

// Its identifier is what a never choice stores, and its name is what the card's title is worded
// from.
const MicWatcher::Source zoom{"us.zoom.xos", "Zoom"};

class ModelOffersTest : public ModelFixture {
protected:
    ModelOffersTest() {
        launchRecorder();
        model.start();
        scheduler.runUntilIdle();
        // Fires on every phase change that leaves no recording, so a later change, such as naming
        // ending, moves endedAt as well; ended_ keeps the observation for the fixture's lifetime.
        ended_ = model.phase.observe([this] {
            if (!phase().recording()) endedAt = scheduler.now();
        });
    }

    // A recording made in the recorder and seen to its end by the model, counted as finished.
    void record(double secs = 6) {
        // One tick is needed before the model sees the recording, and the final wait makes sure
        // the model has seen its end before endedAt is used.
        recorder.record();
        runTicks(1);
        ASSERT_TRUE(phase().recording());
        advance(secs);
        recorder.done();
        ASSERT_TRUE(waitUntil([&] { return !phase().recording(); }));
    }
    // Moves time on to `secs` after the recording ended.
    void afterEnd(double secs) { scheduler.advanceBy(endedAt + seconds(secs) - scheduler.now()); }

    QString card() const { return startPrompt.shown ? startPrompt.shown->title : "(no card)"; }

    Instant endedAt{0};

private:
    Subscription ended_;
};

TEST_F(ModelOffersTest, TheCardsTheWatchersRaise) {
    micWatcher.onNewSource(zoom);
    ASSERT_TRUE(startPrompt.shown);
    const auto& call = *startPrompt.shown;
    EXPECT_EQ(call.symbol, "mic.fill");
    EXPECT_EQ(call.title, "Zoom is using your microphone");
    EXPECT_EQ(call.message, "Record this call with Voice Memos? Get everyone's OK first.");
    ASSERT_TRUE(call.never);
    EXPECT_EQ(call.never->identifier, "us.zoom.xos");
    EXPECT_EQ(call.never->name, "Zoom");
    EXPECT_EQ(call.actionTitle, "Record");
    // The never item carries only the name, so the card must word its own never label.
    EXPECT_FALSE(call.neverTitle) << "the card words it from the name";

    calendarWatcher.onMeetingStarting({"A1@1773482400.0", "Design review"});
    ASSERT_TRUE(startPrompt.shown);
    const auto& meeting = *startPrompt.shown;
    EXPECT_EQ(meeting.symbol, "calendar");
    EXPECT_EQ(meeting.title, "Design review");
    EXPECT_EQ(meeting.message, "This meeting is starting. Record it? Get everyone's OK first.");
    EXPECT_FALSE(meeting.never);
    EXPECT_EQ(meeting.actionTitle, "Record");
    EXPECT_FALSE(meeting.neverTitle);
}

TEST_F(ModelOffersTest, NeverForAnApplicationIsRememberedOnce) {
    // An entry already stored shows that Zoom is appended after it, and the second pass shows that
    // a repeat adds no duplicate.
    preferences.setValue("neverPromptApps", QStringList{"com.hnc.Discord"});
    for (int i = 0; i < 2; ++i) {
        micWatcher.onNewSource(zoom);
        ASSERT_TRUE(startPrompt.onNever);
        startPrompt.onNever("us.zoom.xos");
    }
    EXPECT_EQ(preferences.stringListValue("neverPromptApps"), (QStringList{"com.hnc.Discord", "us.zoom.xos"}));
}

struct GateCase {
    const char* name;
    std::function<void(ModelFixture&)> arrange;
    bool shown;
};

class OfferGateTest : public ModelCaseTest<GateCase> {
protected:
    OfferGateTest() {
        model.start();
        scheduler.runUntilIdle();
    }
};

TEST_P(OfferGateTest, OffersComeOnlyWhileNothingElseIsGoingOn) {
    GetParam().arrange(*this);
    micWatcher.onNewSource(zoom);
    EXPECT_EQ(startPrompt.shown.has_value(), GetParam().shown) << "microphone offer";
    startPrompt.shown.reset();
    calendarWatcher.onMeetingStarting({"A1@1773482400.0", "Design review"});
    EXPECT_EQ(startPrompt.shown.has_value(), GetParam().shown) << "meeting offer";

    // Dropped, not kept for later.
    startPrompt.shown.reset();
    advance(30);
    EXPECT_FALSE(startPrompt.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Model, OfferGateTest,
    ::testing::Values(GateCase{"idle", [](ModelFixture&) {}, true},
                      GateCase{"recording",
                               [](ModelFixture& f) {
                                   f.recorder.record();
                                   f.runTicks(1);
                               },
                               false},
                      GateCase{"starting",
                               [](ModelFixture& f) {
                                   // The 100 s record delay keeps the start pending, so the model
                                   // stays in its starting state throughout the test.
                                   f.recorder.setDelays({.record = seconds(100)});
                                   f.model.startRecording();
                                   f.scheduler.runUntilIdle();
                                   ASSERT_TRUE(f.model.isStarting());
                               },
                               false},
                      GateCase{"naming",
                               [](ModelFixture& f) {
                                   f.recorder.record();
                                   f.runTicks(1);
                                   f.recorder.done();
                                   f.runTicks(2);
                                   ASSERT_TRUE(f.phase().naming());
                               },
                               false},
                      GateCase{"without Accessibility",
                               [](ModelFixture& f) {
                                   // The tick lets the model notice that Accessibility was
                                   // withdrawn.
                                   f.accessibility.setTrusted(false);
                                   f.runTicks(1);
                               },
                               false}),
    CaseName());

TEST_F(ModelOffersTest, AnOfferDuringNamingIsNotShownWhenNamingEnds) {
    record();
    ASSERT_TRUE(phase().naming());
    micWatcher.onNewSource(zoom);
    model.skipNaming();
    advance(5);
    EXPECT_EQ(card(), "(no card)");
}

struct TipCase {
    const char* name;
    qint64 finishedBefore;
    bool naming;
    bool shown;
};

class TipCardTest : public ModelOffersTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipCardTest, FromTheTwentyFifthRecordingOnTheTipCardComesOnce) {
    const TipCase& c = GetParam();
    // finishedBefore counts earlier finished recordings, so 24 makes this one the 25th, the first
    // that earns the card.
    preferences.setValue("recordingsFinished", c.finishedBefore);
    preferences.setValue("namePrompt", c.naming);
    record();
    if (c.naming) {
        advance(3);
        EXPECT_EQ(card(), "(no card)") << "shown during naming";
        model.skipNaming();
        // Restarts the clock at the end of naming, so the 2.5 s delay is measured from the skip
        // and not from the stop.
        endedAt = scheduler.now();
    }
    // Bracketing 2.49 s and 2.5 s pins the delay exactly.
    afterEnd(2.49);
    EXPECT_EQ(card(), "(no card)");
    EXPECT_FALSE(preferences.boolValue("tipPromptShown"));
    afterEnd(2.5);
    EXPECT_EQ(card(), c.shown ? "Enjoying Tellhaven?" : "(no card)");
    EXPECT_EQ(preferences.boolValue("tipPromptShown"), c.shown);

    // Never again.
    startPrompt.shown.reset();
    record();
    if (c.naming) model.skipNaming();
    advance(5);
    // The second recording gets the card only if the first did not and the count has now reached
    // 25; for example, with 23 before, the first is the 24th and the second is the 25th, so the
    // card appears then.
    EXPECT_EQ(card() == "Enjoying Tellhaven?", !c.shown && c.finishedBefore >= 23);
}

INSTANTIATE_TEST_SUITE_P(Model, TipCardTest,
                         ::testing::Values(TipCase{"the 24th", 23, false, false},
                                           TipCase{"the 25th", 24, false, true},
                                           TipCase{"the 25th named", 24, true, true},
                                           TipCase{"the 40th", 39, false, true}),
                         CaseName());

struct BusyCase {
    const char* name;
    std::function<void(ModelFixture&)> meanwhile;
};

class TipCardBusyTest : public ModelOffersTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(TipCardBusyTest, TheTipCardWaitsForTheNextRecording) {
    preferences.setValue("namePrompt", false);
    preferences.setValue("recordingsFinished", 30);
    record();
    afterEnd(1);
    // At 1 s after the end, something else starts; at 2.5 s the tip is due but must not show.
    GetParam().meanwhile(*this);
    afterEnd(2.5);
    EXPECT_EQ(card(), "(no card)");
    EXPECT_FALSE(preferences.boolValue("tipPromptShown"));

    // Clearing the delays lets a pending start finish, so both cases reach a recording through the
    // same wait.
    recorder.setDelays({});
    ASSERT_TRUE(waitUntil([&] { return phase().recording() != nullptr; }));
    recorder.done();
    ASSERT_TRUE(waitUntil([&] { return !phase().recording(); }));
    afterEnd(2.5);
    EXPECT_EQ(card(), "Enjoying Tellhaven?");
}

INSTANTIATE_TEST_SUITE_P(Model, TipCardBusyTest,
                         ::testing::Values(BusyCase{"a recording begins",
                                                    [](ModelFixture& f) {
                                                        f.recorder.record();
                                                        f.runTicks(1);
                                                    }},
                                           BusyCase{"a start is under way",
                                                    [](ModelFixture& f) {
                                                        // The 3 s delay outlasts the remaining 1.5 s before
                                                        // the tip is due, so the start is still under way at
                                                        // that moment.
                                                        f.recorder.setDelays({.record = seconds(3)});
                                                        f.model.startRecording();
                                                    }}),
                         CaseName());

TEST_F(ModelOffersTest, TheTipCardNeedsNoAccessibilityAndOpensTheTipPage) {
    preferences.setValue("namePrompt", false);
    preferences.setValue("recordingsFinished", 24);
    record();
    // Withdrawing Accessibility after the recording shows that the tip card does not depend on it,
    // unlike the offers.
    accessibility.setTrusted(false);
    afterEnd(2.5);
    ASSERT_FALSE(model.accessibilityGranted());
    ASSERT_TRUE(startPrompt.shown);
    const auto& tip = *startPrompt.shown;
    EXPECT_EQ(tip.symbol, "heart.fill");
    EXPECT_EQ(tip.message, "It's free. If it's saved you time, you can leave a tip. No pressure.");
    ASSERT_TRUE(tip.never);
    EXPECT_EQ(tip.never->identifier, "tip");
    EXPECT_EQ(tip.never->name, "");
    EXPECT_EQ(tip.actionTitle, "Leave a Tip");
    EXPECT_EQ(tip.neverTitle, "Don't ask again");

    // The snapshot proves that the tip card's never choice writes no preference.
    const auto storedBefore = preferences.storedValues();
    startPrompt.onNever("tip");
    EXPECT_EQ(preferences.storedValues(), storedBefore) << "its never item only hides it";
    EXPECT_TRUE(workspace.openedURLs().empty());
    // On the tip card the action opens the tip link instead of starting a recording, so the phase
    // stays idle.
    startPrompt.onRecord();
    ASSERT_TRUE(AppLinks::tip());
    EXPECT_EQ(workspace.openedURLs(), std::vector<QUrl>{*AppLinks::tip()});
    EXPECT_TRUE(phase().isIdle());
}

TEST_F(ModelOffersTest, SwitchingCalendarOffersOnAsksForCalendarAccess) {
    model.calendarPromptsToggled(false);
    scheduler.runUntilIdle();
    EXPECT_EQ(calendarWatcher.accessRequests, 0);
    // Turning the offers on asks for access only later, through the scheduler, and not during the
    // call itself.
    model.calendarPromptsToggled(true);
    EXPECT_EQ(calendarWatcher.accessRequests, 0) << "asked before returning";
    scheduler.runUntilIdle();
    EXPECT_EQ(calendarWatcher.accessRequests, 1);
}

}  // namespace
