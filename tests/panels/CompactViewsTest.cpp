/*
 * These tests cover the compact views of the recorder panel. They check which view a phase shows
 * for each preference key, the panel size that goes with it, the standby badge and tool tips, the
 * ring's look and ping worked out from the model and a time, the order of rules for the naming
 * view's centre text, hovering with the two-click delete, and the eased switch between layouts.
 * Each test sets model values, then settles or advances the fixture's scheduler, and finds widgets
 * by object name through child().
 */
#include "panels/CompactNaming.h"
#include "panels/CompactProgressRing.h"
#include "panels/CompactRecording.h"
#include "panels/CompactStandby.h"
#include "panels/NamePill.h"
#include "panels/RecordButton.h"
#include "panels/RingVisualizer.h"
#include "panels/WarningBadge.h"
#include "panels/WindowDragArea.h"

#include "ReferenceDate.h"
#include "ViewFixture.h"

#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Phase = AppModel::Phase;
using Status = AppModel::NamingStatus;
using Alert = AppModel::RecordingAlert;
using Tone = CompactProgressRing::Tone;
using Hover = CompactNaming::Hover;

// This is the ring's own diameter; the ping cases below grow from it.
constexpr double d = RecorderWindowView::compactRingDiameter;
// An even second of the reference clock: the start of a ping's slot.
constexpr double t0 = 800'000'000;

class CompactViewsTest : public ViewFixture {
protected:
    // Only turns the given key on; keys turned on before stay on. Tests that need exactly one key
    // clear all three first.
    void compact(const char* key) {
        preferences.setValue(key, true);
        settle();
    }
    // A recording `elapsed` seconds old at `now`.
    void recordingFor(double elapsed, const QDateTime& now) {
        // The start time is now minus the elapsed seconds, rounded down to whole milliseconds. For
        // example, elapsed 900 puts the start 900000 ms before now.
        model.phase.set(Phase::recording("Memo", now.addMSecs(qint64(-elapsed * 1000))));
    }
    CompactStandby& standby() { return child<CompactStandby>("compactStandby"); }
    CompactRecording& recording() { return child<CompactRecording>("compactRecording"); }
    CompactNaming& naming() { return child<CompactNaming>("compactNaming"); }
    CompactProgressRing& progressRing() { return child<CompactProgressRing>("compactProgressRing"); }
    QString centreText() { return child<QLabel>("compactCentre").text(); }
    // Sends a tool-tip help event at (4, 4) inside the widget and reads what QToolTip then shows.
    // If no tip comes up, the result is an empty string.
    QString toolTipAt(QWidget& widget) {
        QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), widget.mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(&widget, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

// Each compact view is 96×96, except naming, which is 280×112. When the phase has no compact view
// switched on, the full layout shows at 300×320, with its caption and logo. The compactRecording
// key alone changes nothing while idle or naming.
TEST_F(CompactViewsTest, EachPhaseShowsItsCompactViewAtTheModelsSizeWhenItsKeyIsOn) {
    struct Case {
        const char* name;
        const char* key;
        std::function<void(CompactViewsTest&)> enter;
        const char* shown;  // null: the full layout
        QSize size;
    };
    const Case cases[] = {
        {"idle, compactStandby", "compactStandby", [](auto&) {}, "compactStandby", {96, 96}},
        {"idle, compactRecording only", "compactRecording", [](auto&) {}, nullptr, {300, 320}},
        {"recording, compactRecording", "compactRecording", [](auto& t) { t.beginRecording(); }, "compactRecording",
         {96, 96}},
        {"naming, compactNaming", "compactNaming", [](auto& t) { t.beginNaming(); }, "compactNaming", {280, 112}},
        {"naming, compactRecording only", "compactRecording", [](auto& t) { t.beginNaming(); }, nullptr, {300, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three keys are cleared and the phase reset to idle first. Otherwise a key or phase
        // left from the previous case would pick the view.
        for (const char* key : {"compactStandby", "compactRecording", "compactNaming"}) preferences.setValue(key, false);
        model.phase.set(Phase::idle());
        compact(c.key);
        c.enter(*this);
        settle();
        EXPECT_EQ(view.size(), c.size);
        EXPECT_EQ(view.size(), model.layoutSize());
        EXPECT_EQ(child<WindowDragArea>("dragArea").size(), c.size) << "the drag layer fills the panel";
        for (const char* name : {"compactStandby", "compactRecording", "compactNaming"})
            EXPECT_EQ(shows(child(name)), c.shown && std::strcmp(name, c.shown) == 0) << name;
        EXPECT_EQ(shows(child("caption")), c.shown == nullptr);
        EXPECT_EQ(shows(child("logo")), c.shown == nullptr);
        EXPECT_FALSE(c.shown && shows(skipButton())) << "no corner buttons over a compact view";
    }
}

// A missing Accessibility grant takes precedence over any notice. Otherwise a notice is shown. The
// badge appears whenever either of them applies. The button shows the same tool tip as the view.
TEST_F(CompactViewsTest, TheStandbyBadgeAndToolTipNameWhatNeedsAttention) {
    const QString noAccess =
        "Tellhaven needs Accessibility access to control Voice Memos. Click the button to allow it.";
    struct Case {
        const char* name;
        bool granted;
        std::optional<QString> notice;
        bool badge;
        QString toolTip;
    };
    const Case cases[] = {
        {"no Accessibility", false, std::nullopt, true, noAccess},
        {"no Accessibility wins over a notice", false, "Voice Memos is not running", true, noAccess},
        {"all well", true, std::nullopt, false, "Click to start recording"},
        {"a notice", true, "Voice Memos is not running", true, "Voice Memos is not running"},
    };
    compact("compactStandby");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no settle() after these sets, so the badge and tool tips must follow the model
        // at once.
        model.accessibilityGranted.set(c.granted);
        model.notice.set(c.notice);
        auto& badge = child<WarningBadge>("compactStandbyBadge");
        EXPECT_EQ(shows(badge), c.badge);
        EXPECT_EQ(standby().toolTip(), c.toolTip);
        EXPECT_EQ(toolTipAt(child("compactStandbyButton")), c.toolTip) << "the button shows the view's tool tip";
        if (c.badge) {
            EXPECT_EQ(badge.toolTip(), c.toolTip);
        }
    }
}

// While a start is running, the button is busy and disabled. Once isStarting goes false, it is
// enabled again straight away, not busy, and not in its recording state.
TEST_F(CompactViewsTest, TheSmallRecordButtonStartsAndTakesNoClicksWhileAStartRuns) {
    compact("compactStandby");
    auto& button = child<RecordButton>("compactStandbyButton");
    model.isStarting.set(true);
    settle();
    EXPECT_TRUE(button.isBusy());
    EXPECT_FALSE(button.isEnabled());
    model.isStarting.set(false);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.isRecording());
}

// In the first hour, the arc runs from 12 o'clock to the share of the hour that has passed: 900 s
// is 0.25. The next hour starts from that quarter mark. A countdown instead fills the ring by
// seconds left over 30, capped at 1 and never below 0: 15 s gives 0.5, and 45 s gives full. A beat
// at its top has scale 1.06 and glow 0.8.
TEST_F(CompactViewsTest, TheProgressRingShowsThePlaceInTheHourOrTheCountdown) {
    struct Case {
        const char* name;
        double elapsed;
        double beat;                // seconds past t0: where in the second the pulse stands
        bool reminder;              // the still-recording reminder is up
        std::optional<double> left;  // seconds to an automatic stop
        CompactProgressRing::Look look;
    };
    const Case cases[] = {
        {"15 min: a quarter from 12 o'clock", 900, 0, false, {}, {0, 0.25, Tone::timer, 1, 1, 0}},
        {"1 h 15 min: from the quarter mark on", 4500, 0, false, {}, {0.25, 1, Tone::timer, 1, 1, 0}},
        {"2 h: empty, filling again", 7200, 0, false, {}, {0, 0, Tone::timer, 1, 1, 0}},
        {"reminder: warm yellow", 900, 0, true, {}, {0, 0.25, Tone::warmYellow, 1, 1, 0}},
        // A quarter into the second a once-a-second beat is at its top; a twice-a-second one rests.
        {"45 s left: full, at the top of a beat", 0, 0.25, false, 45, {0, 1, Tone::red, 1, 1.06, 0.8}},
        {"15 s left: half", 0, 0.75, false, 15, {0, 0.5, Tone::red, 1, 1, 0}},
        {"8 s left: twice a second, resting", 0, 0.25, false, 8, {0, 8.0 / 30, Tone::red, 1, 1, 0}},
        {"8 s left: twice a second, at the top", 0, 0.125, false, 8, {0, 8.0 / 30, Tone::red, 1, 1.06, 0.8}},
        {"past the deadline: no arc, the track still beats", 0, 0.125, false, -5, {0, 0, Tone::red, 1, 1.06, 0.8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime now = referenceDate(t0 + c.beat);
        recordingFor(c.elapsed, now);
        // The auto-stop deadline is now plus the seconds left. A negative value puts it in the
        // past. An auto-stop takes precedence over the reminder.
        if (c.left)
            model.alert.set(Alert{Alert::AutoStop{now.addMSecs(qint64(*c.left * 1000))}});
        else if (c.reminder)
            model.alert.set(Alert{Alert::StillRecording{"No sound for 5 minutes"}});
        else
            model.alert.set(std::nullopt);
        // The look is worked out from the model and the given time alone, without the widget.
        const auto look = CompactProgressRing::look(model, now);
        EXPECT_NEAR(look.from, c.look.from, 1e-3);
        EXPECT_NEAR(look.to, c.look.to, 1e-3);
        EXPECT_EQ(look.tone, c.look.tone);
        EXPECT_NEAR(look.opacity, c.look.opacity, 1e-6);
        EXPECT_NEAR(look.scale, c.look.scale, 1e-6);
        EXPECT_NEAR(look.glow, c.look.glow, 1e-6);
    }
}

TEST_F(CompactViewsTest, APausedRingIsWarmAndBreathesAndTheLevelRingFades) {
    compact("compactRecording");
    beginRecording();
    model.isPaused.set(true);
    double lowest = 1;
    double highest = 0;
    for (double t = 0; t < 3.2; t += 0.05) {
        const auto look = CompactProgressRing::look(model, referenceDate(t0 + t));
        EXPECT_EQ(look.tone, Tone::warmYellow);
        lowest = std::min(lowest, look.opacity);
        highest = std::max(highest, look.opacity);
    }
    EXPECT_NEAR(lowest, 0.45, 1e-3);
    EXPECT_NEAR(highest, 1, 1e-3);
    EXPECT_DOUBLE_EQ(child<RingVisualizer>("compactLevelRing").opacity(), 0.35);
    model.isPaused.set(false);
    EXPECT_DOUBLE_EQ(child<RingVisualizer>("compactLevelRing").opacity(), 1);
}

// In each two-second slot, the ping grows by 38 and fades from 0.9 to 0 over the first 0.9 s, then
// stays gone. Halfway, at 0.45 s, it is d + 19 at 0.45 opacity. The case at 2.45 s repeats the one
// at 0.45 s.
TEST_F(CompactViewsTest, ThePingGrowsAndFadesInTheFirstPartOfEveryTwoSeconds) {
    struct Case {
        double t;
        double diameter;
        double opacity;
    };
    for (const Case& c : {Case{0, d, 0.9}, Case{0.45, d + 19, 0.45}, Case{0.9, d + 38, 0}, Case{1.5, d + 38, 0},
                          Case{2.45, d + 19, 0.45}}) {
        SCOPED_TRACE(c.t);
        const auto ping = CompactProgressRing::ping(t0 + c.t, d);
        // Eight hundred million seconds leave a double about seven decimals.
        EXPECT_NEAR(ping.diameter, c.diameter, 1e-4);
        EXPECT_NEAR(ping.opacity, c.opacity, 1e-4);
    }
}

// 83 s plus 1.5 s gives 84.5 s, and the accessible name drops the half second: 01:24. The ping
// appears as soon as the reminder alert is set. Then 30 frame ticks are counted, which the last
// check treats as one second of breathing.
TEST_F(CompactViewsTest, TheRecordingViewMovesOnAtMostTwentyTimesASecondAndHasItsLabel) {
    compact("compactRecording");
    recordingFor(83, scheduler.wallNow());
    advance(1.5);
    EXPECT_EQ(recording().accessibleName(), "Recording, 01:24");
    EXPECT_FALSE(progressRing().shownPing()) << "no ping without the reminder";
    model.alert.set(Alert{Alert::StillRecording{"No sound"}});
    ASSERT_TRUE(progressRing().shownPing()) << "the ring changes form the moment the alert is up";

    model.isPaused.set(true);
    double shown = progressRing().shownLook().opacity;
    int moves = 0;
    for (int frame = 0; frame < 30; ++frame) {
        scheduler.advanceBy(FrameClock::interval);
        const double now = progressRing().shownLook().opacity;
        if (now != shown) ++moves;
        shown = now;
    }
    EXPECT_GE(moves, 14) << "it breathes";
    EXPECT_LE(moves, 20) << "a second holds at most 20 moves";
}

// The stop button shows the drag layer's tool tip. A notice takes its place and brings up the
// recording badge.
TEST_F(CompactViewsTest, TheRecordingViewsToolTipIsTheDragLayers) {
    compact("compactRecording");
    beginRecording();
    advance(12);
    const auto expected = model.dragLayerToolTip();
    ASSERT_TRUE(expected);
    EXPECT_EQ(toolTipAt(child("compactStopButton")), *expected);
    model.notice.set("Voice Memos is not running");
    EXPECT_EQ(toolTipAt(child("compactStopButton")), "Voice Memos is not running");
    EXPECT_TRUE(shows(child<WarningBadge>("compactRecordingBadge")));
}

// A failure takes precedence over everything. A hover or an armed delete takes precedence over the
// call hint. The duration comes last, with the tenths dropped: 83.7 s gives 01:23. Failure, call
// hint and skip are warm yellow; delete and armed are red.
TEST_F(CompactViewsTest, TheNamingCentreFollowsTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        Status status;
        bool callHint;
        bool armed;
        std::optional<Hover> hovered;
        std::optional<QString> text;
        CompactNaming::Tone tone;
    };
    using T = CompactNaming::Tone;
    const Case cases[] = {
        {"a failure wins", Status::failed("Could not rename"), true, true, Hover::delete_, "Could not rename",
         T::warmYellow},
        {"call hint", Status::editing(), true, false, std::nullopt, "Call stopped it?", T::warmYellow},
        {"call hint gives way to a hover", Status::editing(), true, false, Hover::skip, "SKIP RENAMING", T::warmYellow},
        {"armed", Status::editing(), true, true, std::nullopt, "CLICK AGAIN TO DELETE", T::red},
        {"delete hovered", Status::editing(), false, false, Hover::delete_, "DELETE RECORDING", T::red},
        {"skip hovered", Status::editing(), false, false, Hover::skip, "SKIP RENAMING", T::warmYellow},
        {"the duration", Status::editing(), false, false, std::nullopt, "01:23", T::timer},
    };
    beginNaming(83.7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.namingStatus.set(c.status);
        model.callHint.set(c.callHint);
        model.confirmingDelete.set(c.armed);
        const auto centre = CompactNaming::centreFor(model, c.hovered);
        ASSERT_EQ(centre.has_value(), c.text.has_value());
        EXPECT_EQ(centre->text, *c.text);
        EXPECT_EQ(centre->tone, c.tone);
    }
    // Outside the naming phase there is no centre text, even while the naming status is still
    // editing.
    model.phase.set(Phase::idle());
    model.namingStatus.set(Status::editing());
    EXPECT_FALSE(CompactNaming::centreFor(model, std::nullopt)) << "nothing outside naming";
}

// The first click on delete only arms it. That changes the centre text, the button's colour and
// its accessible name. Leaving the button disarms it and brings the call hint back.
TEST_F(CompactViewsTest, HoveringAndTheTwoClickDelete) {
    compact("compactNaming");
    model.callHint.set(true);
    beginNaming(83);
    settle();
    auto& del = child<CornerButton>("compactDeleteButton");
    EXPECT_EQ(centreText(), "Call stopped it?");
    enter(del);
    EXPECT_EQ(naming().hovered(), Hover::delete_);
    EXPECT_EQ(centreText(), "DELETE RECORDING");
    QTest::mouseClick(&del, Qt::LeftButton);
    EXPECT_TRUE(model.confirmingDelete());
    EXPECT_EQ(centreText(), "CLICK AGAIN TO DELETE");
    EXPECT_EQ(del.shownColor(), QColor::fromRgbF(0.96f, 0.30f, 0.36f));
    EXPECT_EQ(del.accessibleName(), "Confirm delete recording");
    leave(del);
    EXPECT_FALSE(model.confirmingDelete()) << "leaving disarms";
    EXPECT_EQ(centreText(), "Call stopped it?");

    // A leave that comes after the enter on the other button leaves that one hovered.
    auto& skip = child<CornerButton>("compactSkipButton");
    // A leave clears the hover only for the button that is hovered. Leaving delete after entering
    // skip keeps skip hovered.
    enter(del);
    enter(skip);
    leave(del);
    EXPECT_EQ(naming().hovered(), Hover::skip);
    EXPECT_EQ(centreText(), "SKIP RENAMING");
}

// While saving or deleting, both buttons are disabled and Esc is ignored. Leaving delete does not
// disarm it. makeKey() gives the view keyboard focus, so the Esc press actually reaches it.
TEST_F(CompactViewsTest, WhileSavingOrDeletingBothButtonsAndEscDoNothingAndLeavingKeepsTheArm) {
    compact("compactNaming");
    beginNaming();
    settle();
    auto& del = child<CornerButton>("compactDeleteButton");
    auto& skip = child<CornerButton>("compactSkipButton");
    for (const Status& busy : {Status::saving(), Status::deleting()}) {
        model.confirmingDelete.set(true);
        model.namingStatus.set(busy);
        EXPECT_FALSE(skip.isEnabled());
        EXPECT_FALSE(del.isEnabled());
        makeKey();
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_TRUE(model.phase().naming()) << "Esc does nothing";
        enter(del);
        leave(del);
        EXPECT_TRUE(model.confirmingDelete()) << "still armed";
    }
}

// The skip click ends the naming phase from inside the naming view's own button. QPointer checks
// that the view is hidden, not deleted. The next naming reuses the same view, with no hover
// carried over and the name pill visible.
TEST_F(CompactViewsTest, SkippingFromTheCompactViewKeepsTheViewAndShowsTheNextPhase) {
    compact("compactNaming");
    compact("compactStandby");
    beginNaming();
    settle();
    QPointer<CompactNaming> namingView = &naming();
    auto& skip = child<CornerButton>("compactSkipButton");
    enter(skip);
    QTest::mouseClick(&skip, Qt::LeftButton);
    settle();
    ASSERT_TRUE(model.phase().isIdle());
    ASSERT_TRUE(namingView) << "the view whose button ended the phase lives on";
    EXPECT_FALSE(shows(*namingView));
    EXPECT_TRUE(shows(standby()));
    EXPECT_EQ(view.size(), QSize(96, 96));

    beginNaming();
    settle();
    EXPECT_EQ(&naming(), namingView.data());
    EXPECT_EQ(naming().hovered(), std::nullopt) << "a new naming starts with no button hovered";
    EXPECT_TRUE(shows(child<NamePill>("compactNamePill")));
}

// Pressing Esc in the compact naming view skips naming, as the skip button does.
TEST_F(CompactViewsTest, EscSkipsFromTheCompactNamingView) {
    compact("compactNaming");
    beginNaming();
    settle();
    makeKey();
    QTest::keyClick(&view, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(model.phase().isIdle());
}

// Entering or leaving naming, the panel eases from the one layout into the other over 0.25 s,
// its rounded frame growing or shrinking to the new size; a switch that does not come with
// naming happens at once.
struct LayoutSwitchCase {
    const char* name;
    std::vector<const char*> compactKeys;
    std::function<void(CompactViewsTest&)> from;
    std::function<void(CompactViewsTest&)> to;
    // These are the object names of the layout that goes away and the one that takes its place.
    const char* leaving;
    const char* shown;
    // This is false when the switch happens at once, with no fade.
    bool eased;
};

// Each case starts idle with only its own keys on, settles in the from-phase, then enters the
// to-phase. At 0.1 s, both layouts show, their opacities add up to 1, and the one leaving ignores
// the mouse. At 0.3 s, past the 0.25 s ease, only the new layout shows, fully opaque and taking
// clicks again.
TEST_F(CompactViewsTest, TheLayoutEasesOverWhenThePhaseEntersOrLeavesNaming) {
    auto idle = [](CompactViewsTest& t) { t.model.phase.set(Phase::idle()); };
    auto recording = [](CompactViewsTest& t) { t.beginRecording(); };
    auto naming = [](CompactViewsTest& t) { t.beginNaming(); };
    const LayoutSwitchCase cases[] = {
        {"full recording to compact naming", {"compactNaming"}, recording, naming, "fullLayout", "compactNaming", true},
        {"compact naming to full idle", {"compactNaming"}, naming, idle, "compactNaming", "fullLayout", true},
        {"compact recording to compact naming", {"compactRecording", "compactNaming"}, recording, naming,
         "compactRecording", "compactNaming", true},
        {"compact idle to full recording", {"compactStandby"}, idle, recording, "compactStandby", "fullLayout", false},
    };
    // The panel as drawn over a clear window.
    auto drawn = [this] {
        // The premultiplied image starts transparent, so a pixel the frame does not cover keeps
        // alpha 0.
        QImage picture(view.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // The view's own render() hides the widget's.
        static_cast<QWidget&>(view).render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    };
    // A layout whose opacity effect is turned off counts as fully opaque.
    auto opacity = [](QWidget& layout) {
        auto* fade = static_cast<QGraphicsOpacityEffect*>(layout.graphicsEffect());
        return fade->isEnabled() ? fade->opacity() : 1.0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        idle(*this);
        for (const char* key : {"compactStandby", "compactRecording", "compactNaming"}) preferences.setValue(key, false);
        for (const char* key : c.compactKeys) preferences.setValue(key, true);
        c.from(*this);
        settle();
        QWidget& leaving = child(c.leaving);
        QWidget& shown = child(c.shown);
        ASSERT_TRUE(shows(leaving));
        c.to(*this);
        EXPECT_EQ(view.size(), model.layoutSize()) << "the view takes the panel's new size at once";
        if (!c.eased) {
            EXPECT_FALSE(shows(leaving));
            EXPECT_EQ(opacity(shown), 1.0);
            continue;
        }
        advance(0.1);
        EXPECT_TRUE(shows(leaving));
        EXPECT_GT(opacity(shown), 0.1);
        EXPECT_LT(opacity(shown), 0.9);
        EXPECT_NEAR(opacity(leaving) + opacity(shown), 1, 1e-9);
        EXPECT_TRUE(leaving.testAttribute(Qt::WA_TransparentForMouseEvents)) << "the layout on its way out takes clicks";
        // Only the switch from compact naming to full idle leaves the view at the full layout's
        // height. It is the one case where the frame is still growing.
        if (view.height() == RecorderWindowView::layoutSize.height()) {
            // The frame grows from the compact naming view's 112 points high.
            EXPECT_EQ(qAlpha(drawn().pixel(20, 40)), 0) << "the frame is still small";
        }
        // Together with the 0.1 s above, this makes 0.3 s, past the 0.25 s ease.
        advance(0.2);
        EXPECT_FALSE(shows(leaving));
        EXPECT_EQ(opacity(shown), 1.0);
        EXPECT_FALSE(shown.testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(qAlpha(drawn().pixel(20, 40)), 255) << "the frame fills the panel";
    }
}

}  // namespace
