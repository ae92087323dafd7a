#include "ModelFixture.h"

using namespace tellhaven;

namespace {

// These are the two settings-pane URLs the model is expected to open, and they are compared as
// exact strings.
const QString accessibilityPane = "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
const QString microphonePane = "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone";

QStringList openedLinks(const StandInWorkspace& workspace) {
    QStringList links;
    for (const QUrl& url : workspace.openedURLs()) links << url.toString();
    return links;
}

using ModelPermissionsTest = ModelFixture;

// Each accessibility case says whether the process already counts as trusted and how many system
// prompts the request should raise.
struct AccessibilityCase {
    const char* name;
    bool trusted;
    int prompts;
};

using AccessibilityRequestTest = ModelCaseTest<AccessibilityCase>;

// The pane opens in both cases, so trust only decides the prompt count: 1 when not yet trusted and
// 0 when already trusted.
TEST_P(AccessibilityRequestTest, PromptsOnlyWhenNeededAndOpensThePaneAlways) {
    const AccessibilityCase& c = GetParam();
    accessibility.setTrusted(c.trusted);

    model.requestAccessibility();
    scheduler.runUntilIdle();

    EXPECT_EQ(accessibility.prompts(), c.prompts);
    EXPECT_EQ(openedLinks(workspace), QStringList{accessibilityPane});
}

INSTANTIATE_TEST_SUITE_P(Model, AccessibilityRequestTest,
                         ::testing::Values(AccessibilityCase{"not yet trusted", false, 1},
                                           AccessibilityCase{"already trusted", true, 0}),
                         CaseName());

// Each microphone case pairs a stored status with how often the system question is asked and which
// links open.
struct MicrophoneCase {
    const char* name;
    PermissionStatus status;
    int questions;
    QStringList links;
};

using MicrophoneRequestTest = ModelCaseTest<MicrophoneCase>;

// Only notDetermined asks the question and opens nothing; denied, restricted and authorized each
// ask nothing and open the microphone pane instead.
TEST_P(MicrophoneRequestTest, AsksWhileUndecidedElseOpensThePane) {
    const MicrophoneCase& c = GetParam();
    permissions.microphoneStatus = c.status;
    permissions.microphoneAnswer = std::nullopt;  // the question stays open

    model.requestMicrophone();
    scheduler.runUntilIdle();

    EXPECT_EQ(permissions.microphoneRequests, c.questions);
    EXPECT_EQ(openedLinks(workspace), c.links);
}

INSTANTIATE_TEST_SUITE_P(Model, MicrophoneRequestTest,
                         ::testing::Values(MicrophoneCase{"undecided", PermissionStatus::notDetermined, 1, {}},
                                           MicrophoneCase{"denied", PermissionStatus::denied, 0, {microphonePane}},
                                           MicrophoneCase{"restricted", PermissionStatus::restricted, 0,
                                                          {microphonePane}},
                                           MicrophoneCase{"allowed", PermissionStatus::authorized, 0,
                                                          {microphonePane}}),
                         CaseName());

// The grant is read from the stored status on a monitor tick, not from the answer callback, so it
// turns true only after runTicks(1); no pane opens because the status was undecided.
TEST_F(ModelPermissionsTest, AnAnsweredMicrophoneQuestionShowsAtTheNextTick) {
    launchRecorder();
    permissions.microphoneStatus = PermissionStatus::notDetermined;
    permissions.microphoneAnswer = std::nullopt;
    model.start();
    scheduler.runUntilIdle();
    ASSERT_FALSE(model.microphoneGranted());

    model.requestMicrophone();
    scheduler.runUntilIdle();
    permissions.answerMicrophone(true);
    scheduler.runUntilIdle();
    EXPECT_FALSE(model.microphoneGranted()) << "the answer itself is not used";
    runTicks(1);

    EXPECT_TRUE(model.microphoneGranted());
    EXPECT_TRUE(openedLinks(workspace).isEmpty());
}

// What is in front when the panel is clicked, and whether that brings Tellhaven forward.
struct PanelClickCase {
    const char* name;
    bool tellhavenActive;
    enum class Front { nothing, tellhaven, recorder } front;
    bool recorderWindowOpen;
    bool fullScreen;
    std::optional<AXValue> fullScreenAnswer;  // in place of the recorder's own
    bool activates;
};

class FrontmostFixture : public ModelFixture {
protected:
    // Takes the first running application with the recorder's bundle identifier, so the recorder
    // must already be launched or at(0) has nothing to return.
    RunningApplication recorderApplication() {
        return workspace.runningApplications(StandInRecorder::bundleIdentifier).at(0);
    }
};

class PanelClickTest : public FrontmostFixture, public ::testing::WithParamInterface<PanelClickCase> {};

// The setup runs in this order: the recorder's window and full-screen state, an optional override
// of its AXFullScreen attribute, the frontmost application, and the activation flag. The scheduler
// is then drained before the click.
TEST_P(PanelClickTest, ActivatesUnlessInFrontOrOverAFullScreenWindow) {
    const PanelClickCase& c = GetParam();
    launchRecorder();
    if (!c.recorderWindowOpen) recorder.closeWindow();
    recorder.setFullScreen(c.fullScreen);
    if (c.fullScreenAnswer) recorder.setFaults({.attributeOverrides = {{"AXFullScreen", *c.fullScreenAnswer}}});
    using Front = PanelClickCase::Front;
    if (c.front == Front::nothing) workspace.setFrontmostApplication(std::nullopt);
    if (c.front == Front::tellhaven) workspace.setFrontmostApplication(StandInWorkspace::tellhaven());
    if (c.front == Front::recorder) workspace.setFrontmostApplication(recorderApplication());
    activation.active = c.tellhavenActive;
    scheduler.runUntilIdle();

    model.activateFromPanelClick();

    EXPECT_EQ(activation.activations, c.activates ? 1 : 0);
}

using Front = PanelClickCase::Front;
// Activation is skipped only when the app is already active, or when the recorder is in front and
// its open window answers a boolean full screen. A string answer, a numeric 2.0, or a full-screen
// flag with no window all count as not full screen.
INSTANTIATE_TEST_SUITE_P(
    Model, PanelClickTest,
    ::testing::Values(
        PanelClickCase{"already active", true, Front::recorder, true, false, {}, false},
        PanelClickCase{"over a full screen window", false, Front::recorder, true, true, {}, false},
        PanelClickCase{"over a plain window", false, Front::recorder, true, false, {}, true},
        PanelClickCase{"over an application without a window", false, Front::recorder, false, true, {}, true},
        PanelClickCase{"over a full screen answer that is no boolean", false, Front::recorder, true, false,
                       AXValue("true"), true},
        PanelClickCase{"over a full screen answer of two", false, Front::recorder, true, false, AXValue(2.0), true},
        PanelClickCase{"while Tellhaven is frontmost but not active", false, Front::tellhaven, true, true, {}, true},
        PanelClickCase{"with nothing in front", false, Front::nothing, true, true, {}, true}),
    CaseName());

using FrontmostQueryTest = FrontmostFixture;

// With the recorder not answering, the click waits 0.2 s on the scheduler's clock and then
// activates once.
TEST_F(FrontmostQueryTest, AFrontmostApplicationThatDoesNotAnswerHoldsTheClickForAFifthOfASecond) {
    launchRecorder();
    workspace.setFrontmostApplication(recorderApplication());
    recorder.setFullScreen(true);
    recorder.setFaults({.noAnswer = true});
    const Instant before = scheduler.now();

    model.activateFromPanelClick();

    EXPECT_EQ(scheduler.now() - before, seconds(0.2));
    EXPECT_EQ(activation.activations, 1) << "no answer counts as no full-screen window";
}

}  // namespace
