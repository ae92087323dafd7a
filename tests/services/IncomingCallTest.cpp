#include "platform/standin/StandInIncomingCall.h"
#include "platform/standin/StandInWindow.h"
#include "platform/standin/StandInWindowList.h"
#include "services/CallSignWatcher.h"
#include "support/EngineFixture.h"
#include "support/FakeWindowList.h"
#include "support/QtPrinters.h"
#include "support/TestApplication.h"

#include <QPushButton>

using namespace tellhaven;

namespace {

// A call coming in on the stand-in desktop, seen by the call watcher of the recording.
class IncomingCallTest : public EngineFixture {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    IncomingCallTest() {
        // The first test rings through this button; the others call ringIncomingCall directly.
        window.addButton("Incoming call", [this] { ringIncomingCall(recorder, workspace, scheduler); });
        launch();
        record();
    }

    void record() {
        recorder.record();
        scheduler.runUntilIdle();
        // Resetting after the recording has started means only signs seen during this recording
        // count.
        watcher.reset();
    }

    // Localised names of the running instances with one bundle identifier.
    QStringList running(const char* bundleIdentifier) {
        QStringList names;
        for (const auto& app : workspace.runningApplications(bundleIdentifier)) names << app.localizedName;
        return names;
    }

    FakeWindowList desktop;
    StandInWindowList windows{desktop, workspace};
    CallSignWatcher watcher{workspace, windows, diagnostics};
    StandInWindow window{recorder};
};

TEST_F(IncomingCallTest, EndsTheRecordingAndLeavesACallSign) {
    ASSERT_EQ(recorder.state(), StandInRecorder::State::recording);
    window.findChild<QPushButton*>("Incoming call")->click();
    scheduler.runUntilIdle();

    EXPECT_EQ(recorder.state(), StandInRecorder::State::idle);
    ASSERT_EQ(recorder.recordings().size(), 1u) << "the recording was not kept";
    EXPECT_EQ(running("com.apple.FaceTime"), QStringList{"FaceTime"});
    watcher.sample();
    EXPECT_TRUE(watcher.sawClue());
    ASSERT_EQ(diagnostics.events().size(), 1);
    EXPECT_TRUE(diagnostics.events()[0].endsWith("Call sign during recording: com.apple.FaceTime started"));
}

// FaceTime keeps running after a call, so a later call is told by the window it shows.
TEST_F(IncomingCallTest, EveryCallLeavesACallSignThoughFaceTimeRunsOn) {
    ringIncomingCall(recorder, workspace, scheduler);
    scheduler.runUntilIdle();
    watcher.sample();
    ASSERT_TRUE(watcher.sawClue());

    // The first later call comes while the earlier call's window is still up. The second waits one
    // second past incomingCallShown, so that window has gone.
    const std::pair<const char*, double> later[] = {{"while the first call is shown", 1},
                                                    {"after it has gone", incomingCallShown.count() + 1}};
    for (const auto& [when, after] : later) {
        scheduler.advanceBy(seconds(after));
        record();
        ASSERT_EQ(recorder.state(), StandInRecorder::State::recording) << when;
        ringIncomingCall(recorder, workspace, scheduler);
        scheduler.runUntilIdle();
        EXPECT_EQ(recorder.state(), StandInRecorder::State::idle) << when;
        EXPECT_EQ(running("com.apple.FaceTime"), QStringList{"FaceTime"}) << when;
        watcher.sample();
        EXPECT_TRUE(watcher.sawClue()) << when;
        EXPECT_TRUE(diagnostics.events().back().endsWith("Call sign during recording: FaceTime window appeared"))
            << when;
    }
    scheduler.advanceBy(incomingCallShown);
    EXPECT_EQ(windows.onScreenOwners(), QStringList{}) << "each call's window goes in time";
}

TEST_F(IncomingCallTest, TheWindowListHoldsTheDesktopsWindowsAndThenTheStandInApplications) {
    desktop.owners = {"Firefox", "Tellhaven"};
    workspace.openWindow("FaceTime");
    workspace.openWindow("FaceTime");
    // Two opens and one close leave FaceTime listed once, after the desktop's own owners.
    workspace.closeWindow("FaceTime");
    EXPECT_EQ(windows.onScreenOwners(), (QStringList{"Firefox", "Tellhaven", "FaceTime"}));
}

}  // namespace
