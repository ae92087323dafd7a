#include "platform/standin/StandInIncomingCall.h"
#include "platform/standin/StandInWindow.h"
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
        window.addButton("Incoming call", [this] { ringIncomingCall(recorder, workspace); });
        launch();
        recorder.record();
        scheduler.runUntilIdle();
        watcher.reset();
    }

    QStringList running(const char* bundleIdentifier) {
        QStringList names;
        for (const auto& app : workspace.runningApplications(bundleIdentifier)) names << app.localizedName;
        return names;
    }

    FakeWindowList windows;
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

TEST_F(IncomingCallTest, ASecondCallFindsFaceTimeRunning) {
    ringIncomingCall(recorder, workspace);
    ringIncomingCall(recorder, workspace);
    scheduler.runUntilIdle();
    EXPECT_EQ(running("com.apple.FaceTime"), QStringList{"FaceTime"});
    EXPECT_EQ(recorder.state(), StandInRecorder::State::idle);
}

}  // namespace
