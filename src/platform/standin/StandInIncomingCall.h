#pragma once

#include "runtime/Duration.h"

namespace tellhaven {

class Runtime;
class StandInRecorder;
class StandInWorkspace;

// How long an incoming call's window stays on screen.
inline constexpr Duration incomingCallShown = seconds(10);

// A FaceTime call comes in: FaceTime starts, unless it runs already, and shows the call in a
// window of its own for a while, and the recorder ends its recording, as Voice Memos does when a
// call takes the microphone.
void ringIncomingCall(StandInRecorder& recorder, StandInWorkspace& workspace, Runtime& runtime);

}  // namespace tellhaven
