/*
 * Drives the recorder window view through idle, recording, paused and naming by setting the
 * model's phase, pause flag and naming status, then checks which children show, their accessible
 * names, the caption lines and whether they take mouse events. The fixture's settle() and
 * advance() move virtual time, so fades, springs and colour eases can be sampled part way or at
 * rest. Some tests click through to the recorder and wait for the model to follow. Others press
 * keys and count the workspace's open calls. The table-driven tests reset the model to idle before
 * each row, since every row shares one fixture.
 */
#include "panels/NamingView.h"
#include "panels/RecordButton.h"
#include "panels/RingVisualizer.h"

#include "ViewFixture.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Phase = AppModel::Phase;
using Status = AppModel::NamingStatus;
using Hover = RecorderWindowView::Hover;

// Adds nothing to ViewFixture; it names the suite so each test reaches the fixture's helpers,
// model, recorder and workspace.
class RecorderWindowViewTest : public ViewFixture {};

// One row per phase: how to enter it and which controls and caption lines should then show.
struct PhaseCase {
    const char* name;
    // Takes the fixture so a row can call its helpers, e.g. beginNaming(83).
    std::function<void(RecorderWindowViewTest&)> enter;
    bool recordButton;
    bool stopForm;
    bool ring;
    bool namingView;
    bool skipAndDelete;
    const char* pauseLabel;  // null: no pause button
    // The caption's lines top to bottom, e.g. the elapsed time then "PAUSED".
    QStringList caption;
};

TEST_F(RecorderWindowViewTest, EachPhaseShowsItsLayout) {
    // Naming at 83 seconds reads "01:23" because 83 = 1 × 60 + 23.
    const PhaseCase cases[] = {
        {"idle", [](auto&) {}, true, false, false, false, false, nullptr, {"Tap to start recording"}},
        {"recording",
         [](auto& t) { t.beginRecording(); },
         true,
         true,
         true,
         false,
         false,
         "Pause recording",
         {"00:01"}},
        {"paused",
         [](auto& t) {
             t.beginRecording();
             t.model.isPaused.set(true);
         },
         true,
         true,
         true,
         false,
         false,
         "Resume recording",
         {"00:01", "PAUSED"}},
        {"naming", [](auto& t) { t.beginNaming(83); }, false, false, false, true, true, nullptr, {"01:23"}},
    };
    // Every row starts from idle and unpaused with its animations settled, so no row depends on
    // the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.phase.set(Phase::idle());
        model.isPaused.set(false);
        settle();
        c.enter(*this);
        // Settling lets fades finish, so shows() sees the final layout rather than a fade part way
        // through.
        settle();
        auto& button = child<RecordButton>("recordButton");
        EXPECT_EQ(shows(button), c.recordButton);
        // The button's form is only checked while it shows; in naming it has faded out.
        if (c.recordButton) {
            EXPECT_EQ(button.isRecording(), c.stopForm);
        }
        EXPECT_EQ(shows(child<RingVisualizer>("levelRing")), c.ring);
        EXPECT_EQ(shows(child<NamingView>("namingView")), c.namingView);
        EXPECT_EQ(shows(skipButton()), c.skipAndDelete);
        EXPECT_EQ(shows(deleteButton()), c.skipAndDelete);
        EXPECT_EQ(shows(pauseButton()), c.pauseLabel != nullptr);
        if (c.pauseLabel) {
            EXPECT_EQ(pauseButton().accessibleName(), c.pauseLabel);
        }
        EXPECT_EQ(captionTexts(), c.caption);
    }
}

TEST_F(RecorderWindowViewTest, NamingFadesInAndTheRecordButtonTakesNoClicksOnItsWayOut) {
    auto& button = child<RecordButton>("recordButton");
    auto& naming = child<NamingView>("namingView");
    beginNaming();
    EXPECT_TRUE(shows(naming));
    // Right after the phase change both views show: naming has appeared and the button is still
    // fading out.
    EXPECT_TRUE(shows(button)) << "the record button fades out, it does not vanish";
    // The button stops taking clicks as soon as naming begins, so a click during its fade cannot
    // reach it.
    EXPECT_TRUE(button.testAttribute(Qt::WA_TransparentForMouseEvents));
    advance(0.3);
    EXPECT_FALSE(shows(button));
    // Going back to idle swaps the roles at once: the button takes clicks again and the fading
    // naming view ignores the mouse.
    model.phase.set(Phase::idle());
    EXPECT_TRUE(shows(button));
    EXPECT_FALSE(button.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(naming.testAttribute(Qt::WA_TransparentForMouseEvents));
    advance(0.3);
    EXPECT_FALSE(shows(naming));
}

TEST_F(RecorderWindowViewTest, TheRecordButtonSpringsBetweenItsFormsWithTheRing) {
    auto& button = child<RecordButton>("recordButton");
    auto& ring = child<RingVisualizer>("levelRing");
    ASSERT_EQ(button.formProgress(), 0);
    beginRecording();
    EXPECT_EQ(button.formProgress(), 0) << "the change of form starts from where the button stands";
    double furthest = 0;
    // Over 30 frames the button's progress equals (ring scale − 0.7) / 0.3; for example a ring
    // scale of 0.85 gives 0.5.
    for (int frame = 0; frame < 30; ++frame) {
        scheduler.advanceBy(FrameClock::interval);
        // The ring grows from 0.7 to 1 along the same spring.
        ASSERT_NEAR(button.formProgress(), (ring.scale() - 0.7) / 0.3, 1e-9) << "frame " << frame;
        furthest = std::max(furthest, button.formProgress());
    }
    EXPECT_GT(furthest, 1) << "the spring overshoots a little";
    settle();
    EXPECT_EQ(button.formProgress(), 1);

    model.phase.set(Phase::idle());
    // A tenth of a second into the spring back the form is between its two ends.
    advance(0.1);
    EXPECT_GT(button.formProgress(), 0);
    EXPECT_LT(button.formProgress(), 1) << "stopping springs back";
    settle();
    EXPECT_EQ(button.formProgress(), 0);

    beginRecording();
    settle();
    beginNaming();
    settle();
    // Entering naming leaves the form where it stood.
    EXPECT_EQ(button.formProgress(), 1) << "the button fades out as it last stood";
    model.phase.set(Phase::idle());
    // No time passes here, so the start form appears without a spring.
    EXPECT_EQ(button.formProgress(), 0) << "back from naming the start form shows at once";
}

TEST_F(RecorderWindowViewTest, TheRecordButtonStartsAndStopsARecordingInTheRecorder) {
    // The recorder has to be running for clicks to reach it; the phase changes only after it
    // answers, hence waitUntil.
    launchRecorder();
    auto& button = child<RecordButton>("recordButton");
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return phase().recording() != nullptr; }));
    EXPECT_EQ(recorder.state(), StandInRecorder::State::recording);
    settle();
    EXPECT_TRUE(button.isRecording());
    EXPECT_TRUE(shows(child<RingVisualizer>("levelRing")));
    // Three seconds on top of the time settle() already ran bring the caption to "00:04".
    advance(3);
    EXPECT_EQ(captionTexts(), QStringList{"00:04"});

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return phase().recording() == nullptr; }));
    EXPECT_EQ(recorder.state(), StandInRecorder::State::idle);
}

TEST_F(RecorderWindowViewTest, ThePauseButtonPausesAndResumes) {
    launchRecorder();
    startThroughModel();
    settle();
    // The click goes through the model to the recorder, and the test waits for isPaused to follow.
    QTest::mouseClick(&pauseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return model.isPaused(); }));
    EXPECT_EQ(recorder.state(), StandInRecorder::State::paused);
    // The label names what the next click will do, so once paused it reads "Resume recording".
    EXPECT_EQ(pauseButton().accessibleName(), "Resume recording");
    QTest::mouseClick(&pauseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !model.isPaused(); }));
    EXPECT_EQ(recorder.state(), StandInRecorder::State::recording);
}

TEST_F(RecorderWindowViewTest, SkipEndsNamingUnlessASaveOrDeleteRuns) {
    // While a save or delete runs, Skip does nothing and both buttons are disabled. The status is
    // reset to editing before the next pass.
    for (const Status& status : {Status::saving(), Status::deleting()}) {
        beginNaming();
        model.namingStatus.set(status);
        QTest::mouseClick(&skipButton(), Qt::LeftButton);
        EXPECT_TRUE(phase().naming()) << "skipped while busy";
        EXPECT_FALSE(skipButton().isEnabled());
        EXPECT_FALSE(deleteButton().isEnabled());
        model.namingStatus.set(Status::editing());
    }
    // Only with the status back to editing does Skip return the phase to idle.
    QTest::mouseClick(&skipButton(), Qt::LeftButton);
    EXPECT_TRUE(phase().isIdle());
}

TEST_F(RecorderWindowViewTest, DeleteTakesTwoClicksAndShowsTheArmedState) {
    beginNaming();
    // The pointer enters first so that the later leave has something to undo.
    enter(deleteButton());
    QTest::mouseClick(&deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(model.confirmingDelete());
    EXPECT_EQ(deleteButton().accessibleName(), "Confirm delete recording");
    // Once armed, the caption adds its warning under the time.
    EXPECT_EQ(captionTexts(), (QStringList{"01:23", "CLICK AGAIN TO DELETE"}));
    leave(deleteButton());
    EXPECT_FALSE(model.confirmingDelete()) << "leaving the button disarms it";
    EXPECT_EQ(deleteButton().accessibleName(), "Delete recording");
    // After settling, the delete button's colour has eased back to the caption colour.
    settle();
    EXPECT_EQ(deleteButton().shownColor(), Theme::caption.resolved(view.appearance()));
}

TEST_F(RecorderWindowViewTest, LeavingTheDeleteButtonKeepsItArmedWhileTheDeleteRuns) {
    beginNaming();
    model.confirmingDelete.set(true);
    model.namingStatus.set(Status::deleting());
    // While the delete runs, leaving the button neither disarms it nor takes the red away.
    enter(deleteButton());
    leave(deleteButton());
    EXPECT_TRUE(model.confirmingDelete());
    EXPECT_EQ(deleteButton().shownColor(), RecorderWindowView::deleteRed.resolved(view.appearance()));
}

TEST_F(RecorderWindowViewTest, HoverColoursEaseOverAndHintsFollowThePointer) {
    beginNaming();
    const QColor rest = Theme::caption.resolved(view.appearance());
    const QColor red = RecorderWindowView::deleteRed.resolved(view.appearance());
    enter(deleteButton());
    EXPECT_EQ(view.hovered(), Hover::delete_);
    EXPECT_EQ(captionTexts(), (QStringList{"01:23", "DELETE RECORDING"}));
    // Entering starts the ease from the resting colour, not from red.
    EXPECT_EQ(deleteButton().shownColor(), rest) << "the ease starts where the colour stood";
    // After 0.06 s the colour lies between its two ends; after 0.15 s in all it has reached red.
    advance(0.06);
    const QColor halfway = deleteButton().shownColor();
    EXPECT_NE(halfway, rest);
    EXPECT_NE(halfway, red);
    advance(0.09);
    EXPECT_EQ(deleteButton().shownColor(), red);

    // The enter on the next button may come before the leave of the last one.
    enter(skipButton());
    // A late leave of the delete button must not clear the newer hover on Skip.
    leave(deleteButton());
    EXPECT_EQ(view.hovered(), Hover::skip);
    EXPECT_EQ(captionTexts(), (QStringList{"01:23", "SKIP RENAMING"}));
    leave(skipButton());
    EXPECT_EQ(view.hovered(), std::nullopt);
    EXPECT_EQ(captionTexts(), QStringList{"01:23"});
}

TEST_F(RecorderWindowViewTest, HoveringThePauseButtonNamesWhatItWillDo) {
    beginRecording();
    model.isPaused.set(true);
    enter(pauseButton());
    // While hovered, the hint tracks isPaused live: paused reads "RESUME", unpaused reads "PAUSE".
    EXPECT_EQ(captionTexts(), (QStringList{"00:00", "RESUME RECORDING"}));
    model.isPaused.set(false);
    EXPECT_EQ(captionTexts(), (QStringList{"00:00", "PAUSE RECORDING"}));
    // After 0.2 s the pause button's hover colour has eased fully to warm yellow.
    advance(0.2);
    EXPECT_EQ(pauseButton().shownColor(), Theme::warmYellow.resolved(view.appearance()));
}

// broughtForward means the key opened the workspace once and activated it; skipped means naming
// ended in idle.
struct KeyCase {
    const char* name;
    std::function<void(RecorderWindowViewTest&)> enter;
    Qt::Key key;
    bool broughtForward;
    bool skipped;
};

TEST_F(RecorderWindowViewTest, ReturnAndEscapeActByPhase) {
    const KeyCase cases[] = {
        {"Return while idle", [](auto&) {}, Qt::Key_Return, true, false},
        {"Return while recording", [](auto& t) { t.beginRecording(); }, Qt::Key_Return, false, false},
        {"Escape while idle", [](auto&) {}, Qt::Key_Escape, false, false},
        {"Escape while naming", [](auto& t) { t.beginNaming(); }, Qt::Key_Escape, false, true},
        {"Escape while saving",
         [](auto& t) {
             t.beginNaming();
             t.model.namingStatus.set(Status::saving());
         },
         Qt::Key_Escape, false, false},
        {"Escape while deleting",
         [](auto& t) {
             t.beginNaming();
             t.model.namingStatus.set(Status::deleting());
         },
         Qt::Key_Escape, false, false},
    };
    // Makes the view the key window so the key presses reach it.
    makeKey();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.phase.set(Phase::idle());
        model.namingStatus.set(Status::editing());
        c.enter(*this);
        const bool wasNaming = phase().naming() != nullptr;
        // The count is taken before the key, so only the calls that key causes are measured.
        const auto opened = workspace.openCalls().size();
        // The key goes to whichever widget has focus, or to the view when none does.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &view;
        QTest::keyClick(target, c.key);
        // Only Return while idle opens the workspace.
        EXPECT_EQ(workspace.openCalls().size() - opened, c.broughtForward ? 1u : 0u);
        if (c.broughtForward) {
            EXPECT_TRUE(workspace.openCalls().back().activates);
        }
        // Escape ends naming only while the status is editing; during a save or delete it is
        // ignored.
        EXPECT_EQ(wasNaming && phase().isIdle(), c.skipped);
    }
}

}  // namespace
