/*
 * Tests how the model drives the panel window: its frame when the size changes, its floating and
 * all-desktop flags from keepOnTop, the compact recording tooltip, and the drag layer's
 * right-click menu. Each test begins with the recorder launched and the model started and drained.
 * set() writes a preference and drains the scheduler, so the model's reaction is visible straight
 * away. Sizes in the cases are the full panel 300×320, compact 96×96 and naming 280×112.
 */
#include "ModelFixture.h"

using namespace tellhaven;

namespace {

using Phase = AppModel::Phase;
using Alert = AppModel::RecordingAlert;

// The panel's window behaviour: its size and corner when the phase or the compact keys change,
// floating and desktops by `keepOnTop`, and what its drag layer offers.
class ModelChromeTest : public ModelFixture {
protected:
    ModelChromeTest() {
        launchRecorder();
        model.start();
        scheduler.runUntilIdle();
    }

    void set(const QString& key, const QVariant& value) {
        preferences.setValue(key, value);
        scheduler.runUntilIdle();
    }

    // A fresh panel at `frame` on a screen whose usable area is `area`, adopted as at launch.
    std::shared_ptr<FakePanelWindow> panelAt(QRect frame, std::optional<QRect> area) {
        // The fresh panel replaces the fixture's panel as the model's window. Giving it its own
        // area lets each case pick the screen it clamps against.
        auto fresh = std::make_shared<FakePanelWindow>();
        fresh->area = area;
        fresh->setFrame(frame);
        model.adopt(fresh);
        scheduler.runUntilIdle();
        return fresh;
    }

    QStringList menuTitles() {
        QStringList titles;
        for (const MenuAction& entry : model.dragLayerMenu()) titles << entry.title;
        return titles;
    }

    // A recording that began `secs` ago, as the phase shows it.
    void recordingFor(double secs) {
        // Moving "since" back makes the elapsed time read secs; for example, 83 shows as 01:23.
        model.phase.set(Phase::recording("Memo", scheduler.wallNow().addMSecs(qint64(-secs * 1000))));
    }
};

struct AnchorCase {
    const char* name;
    std::optional<QRect> area;
    QRect before;
    bool shrink;  // compact switched on, or off again
    QRect after;
};

class AnchorTest : public ModelChromeTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, ASizeChangeKeepsTheTopAndTheNearerSideEdgeInsideTheScreen) {
    const AnchorCase& c = GetParam();
    // Compact is set to the opposite value before adoption, so c.before already has the right size
    // and only the later flip resizes.
    startThroughModel();
    set("compactRecording", !c.shrink);
    auto moved = panelAt(c.before, c.area);
    ASSERT_EQ(moved->frame(), c.before) << "adopting a panel of the right size moves nothing";
    set("compactRecording", c.shrink);
    EXPECT_EQ(moved->frame(), c.after);
}

// The usable area starts 25 pixels down, so a top edge above y 25 is pushed down to it.
constexpr QRect screen{0, 25, 1920, 1055};

// The nearer side edge is kept: 1600+300 ends at 1900, so the compact frame sits at 1900−96 =
// 1804. Off-screen frames are then clamped: 1700+300 would end at 2000, so x becomes 1920−96 =
// 1824, and a 320-tall frame at y 1000 moves up to 1080−320 = 760. In the 200×200 case the left
// edge is nearer (50 against 54), but a 300-wide frame would end at 350, so it is pulled back to
// end at 200 (x −100), and the top is held at 0.
INSTANTIATE_TEST_SUITE_P(
    Model, AnchorTest,
    ::testing::Values(
        AnchorCase{"right half keeps the right edge", screen, {1600, 65, 300, 320}, true, {1804, 65, 96, 96}},
        AnchorCase{"left half keeps the left edge", screen, {20, 65, 300, 320}, true, {20, 65, 96, 96}},
        AnchorCase{"growing on the right keeps the right edge", screen, {1804, 65, 96, 96}, false, {1600, 65, 300, 320}},
        AnchorCase{"off the left side", screen, {-40, 300, 300, 320}, true, {0, 300, 96, 96}},
        AnchorCase{"off the right side", screen, {1700, 300, 300, 320}, true, {1824, 300, 96, 96}},
        AnchorCase{"above the top", screen, {1600, 5, 300, 320}, true, {1804, 25, 96, 96}},
        AnchorCase{"below the bottom", screen, {1804, 1000, 96, 96}, false, {1600, 760, 300, 320}},
        AnchorCase{"larger than the screen keeps the top and right edges inside", QRect(0, 0, 200, 200),
                   {50, 50, 96, 96}, false, {-100, 0, 300, 320}},
        AnchorCase{"without a screen the new frame is the limit", std::nullopt, {20, 65, 300, 320}, true,
                   {20, 65, 96, 96}}),
    CaseName());

TEST_F(ModelChromeTest, AMoveOnlyRecordsTheFrameAndTheNextSizeChangeAnchorsThere) {
    startThroughModel();
    // The user's move is recorded as the new anchor and is not snapped back or clamped.
    panel->userMoves({200, 400});
    scheduler.runUntilIdle();
    EXPECT_EQ(panel->frame(), QRect(200, 400, 300, 320)) << "a move is left alone";
    set("compactRecording", true);
    // At x 200 the panel is on the left half, so the left edge and the top stay put.
    EXPECT_EQ(panel->frame(), QRect(200, 400, 96, 96));
}

TEST_F(ModelChromeTest, TheSizeFollowsThePhaseAndItsCompactKey) {
    set("compactRecording", true);
    set("compactNaming", true);
    // An idle panel shrinks only with compactStandby, so compactRecording and compactNaming leave
    // it at full size.
    EXPECT_EQ(panel->frame().size(), QSize(300, 320)) << "idle, compactStandby off";
    startThroughModel();
    EXPECT_EQ(panel->frame().size(), QSize(96, 96));
    model.stopRecording();
    ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }));
    EXPECT_EQ(panel->frame().size(), QSize(280, 112));
    set("compactStandby", true);
    model.skipNaming();
    scheduler.runUntilIdle();
    // Back to idle after naming; compactStandby now applies, so the panel shrinks to the compact
    // size.
    EXPECT_EQ(panel->frame().size(), QSize(96, 96));
}

struct FloatCase {
    const char* name;
    const char* keepOnTop;
    bool idle;
    bool recording;
};

class FloatTest : public ModelChromeTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatTest, KeepOnTopFloatsThePanelOnEveryDesktop) {
    const FloatCase& c = GetParam();
    set("keepOnTop", c.keepOnTop);
    EXPECT_EQ(panel->floating, c.idle);
    EXPECT_EQ(panel->allDesktops, c.idle);
    startThroughModel();
    EXPECT_EQ(panel->floating, c.recording);
    EXPECT_EQ(panel->allDesktops, c.recording);
}

// Any value other than "always" or "never" behaves like "recording": the panel floats only during
// a recording.
INSTANTIATE_TEST_SUITE_P(Model, FloatTest,
                         ::testing::Values(FloatCase{"always", "always", true, true},
                                           FloatCase{"never", "never", false, false},
                                           FloatCase{"recording", "recording", false, true},
                                           FloatCase{"anything else as recording", "sometimes", false, true}),
                         CaseName());

struct ToolTipCase {
    const char* name;
    bool paused;
    std::optional<QString> notice;
    std::optional<double> countdownLeft;  // seconds to the automatic stop
    std::optional<QString> reminder;
    QString expected;
};

class ToolTipTest : public ModelChromeTest, public ::testing::WithParamInterface<ToolTipCase> {};

TEST_P(ToolTipTest, TheCompactRecordingPanelSaysWhatIsGoingOn) {
    const ToolTipCase& c = GetParam();
    set("compactRecording", true);
    recordingFor(83);
    model.isPaused.set(c.paused);
    model.notice.set(c.notice);
    if (c.countdownLeft)
        model.alert.set(Alert{Alert::AutoStop{scheduler.wallNow().addMSecs(qint64(*c.countdownLeft * 1000))}});
    if (c.reminder) model.alert.set(Alert{Alert::StillRecording{*c.reminder, false}});
    EXPECT_EQ(model.dragLayerToolTip().value_or("(none)"), c.expected);
}

// Elapsed time is shown as mm:ss. A notice replaces the standard text. A deadline already past
// shows 0 s rather than a negative count. A countdown wins over a notice, and a reminder's text is
// wrapped in its own question and instructions.
INSTANTIATE_TEST_SUITE_P(
    Model, ToolTipTest,
    ::testing::Values(
        ToolTipCase{"recording", false, {}, {}, {}, "Recording 01:23. Right-click to pause or stop."},
        ToolTipCase{"paused", true, {}, {}, {}, "Paused at 01:23. Right-click to pause or stop."},
        ToolTipCase{"a notice", false, "Voice Memos didn't respond", {}, {}, "Voice Memos didn't respond"},
        ToolTipCase{"countdown", false, {}, 12.2, {}, "Stopping in 13 s. Click the ring to keep recording."},
        ToolTipCase{"countdown under a second", false, {}, 0.6, {}, "Stopping in 0 s. Click the ring to keep recording."},
        ToolTipCase{"past the deadline", false, {}, -3, {}, "Stopping in 0 s. Click the ring to keep recording."},
        ToolTipCase{"countdown over a notice", false, "Saved", 30, {}, "Stopping in 30 s. Click the ring to keep recording."},
        ToolTipCase{"reminder", false, {}, {}, "It's been 30 minutes",
                    "Still recording? It's been 30 minutes. Click the ring to keep recording, or the button to stop."}),
    CaseName());

TEST_F(ModelChromeTest, OnlyACompactRecordingPanelHasAToolTip) {
    recordingFor(10);
    // The full recording panel gets no tooltip; the following lines check that naming gets none
    // even when compact.
    EXPECT_EQ(model.dragLayerToolTip(), std::nullopt) << "the full panel shows its own texts";
    set("compactRecording", true);
    model.phase.set(Phase::naming("Memo", 10));
    EXPECT_EQ(model.dragLayerToolTip(), std::nullopt);
}

struct MenuCase {
    const char* name;
    std::optional<Phase> phase;  // none: recording
    bool paused;
    bool alert;
    QStringList titles;
};

class MenuTest : public ModelChromeTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTest, TheRightClickMenuFollowsThePhase) {
    const MenuCase& c = GetParam();
    if (c.phase)
        model.phase.set(*c.phase);
    else
        recordingFor(5);
    model.isPaused.set(c.paused);
    if (c.alert) model.alert.set(Alert{Alert::StillRecording{"It's been quiet", true}});
    EXPECT_EQ(menuTitles(), c.titles);
}

// Idle offers showing the recorder and exporting. Recording offers pause, stop and show, and
// paused swaps Pause for Resume. An alert puts Keep Recording first, and naming leaves only the
// show entry.
INSTANTIATE_TEST_SUITE_P(
    Model, MenuTest,
    ::testing::Values(
        MenuCase{"idle", Phase::idle(), false, false, {"Show Voice Memos", "Export Selected Transcript"}},
        MenuCase{"recording", {}, false, false, {"Pause Recording", "Stop Recording", "Show Voice Memos"}},
        MenuCase{"paused", {}, true, false, {"Resume Recording", "Stop Recording", "Show Voice Memos"}},
        MenuCase{"an alert", {}, false, true,
                 {"Keep Recording", "Pause Recording", "Stop Recording", "Show Voice Memos"}},
        MenuCase{"naming", Phase::naming("Memo", 3), false, false, {"Show Voice Memos"}}),
    CaseName());

TEST_F(ModelChromeTest, MenuEntriesRunTheirCommands) {
    startThroughModel();
    model.alert.set(Alert{Alert::StillRecording{"It's been quiet", true}});
    // The menu is fetched again after each command because it changes: once the alert is dismissed
    // the first entry is Pause, and once paused the entry at index 1 is Stop.
    auto entries = model.dragLayerMenu();
    entries.front().run();
    EXPECT_EQ(model.alert(), std::nullopt) << "Keep Recording";
    model.dragLayerMenu().front().run();
    ASSERT_TRUE(waitUntil([&] { return model.isPaused(); })) << "Pause Recording";
    model.dragLayerMenu()[1].run();
    EXPECT_TRUE(waitUntil([&] { return phase().naming() != nullptr; })) << "Stop Recording";
}

}  // namespace
