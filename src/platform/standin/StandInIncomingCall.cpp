#include "platform/standin/StandInIncomingCall.h"

#include "platform/standin/StandInRecorder.h"
#include "platform/standin/StandInWorkspace.h"
#include "runtime/Runtime.h"

namespace tellhaven {

namespace {
constexpr auto faceTime = "com.apple.FaceTime";
constexpr auto faceTimeName = "FaceTime";
// Apart from the recorder's own process ids.
constexpr std::int64_t faceTimePid = 5151;
}  // namespace

void ringIncomingCall(StandInRecorder& recorder, StandInWorkspace& workspace, Runtime& runtime) {
    if (workspace.runningApplications(faceTime).empty())
        workspace.startApplication(RunningApplication{faceTimePid, faceTime, faceTimeName});
    // A FaceTime that runs already shows each new call in a window, as one that starts does.
    workspace.openWindow(faceTimeName);
    runtime.schedule(runtime.now() + incomingCallShown, runtime.main(),
                     [&workspace] { workspace.closeWindow(faceTimeName); });
    recorder.done();
}

}  // namespace tellhaven
