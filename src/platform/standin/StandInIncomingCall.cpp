#include "platform/standin/StandInIncomingCall.h"

#include "platform/standin/StandInRecorder.h"
#include "platform/standin/StandInWorkspace.h"

namespace tellhaven {

namespace {
constexpr auto faceTime = "com.apple.FaceTime";
// Apart from the recorder's own process ids.
constexpr std::int64_t faceTimePid = 5151;
}  // namespace

void ringIncomingCall(StandInRecorder& recorder, StandInWorkspace& workspace) {
    if (workspace.runningApplications(faceTime).empty())
        workspace.startApplication(RunningApplication{faceTimePid, faceTime, "FaceTime"});
    recorder.done();
}

}  // namespace tellhaven
