#pragma once

namespace tellhaven {

class StandInRecorder;
class StandInWorkspace;

// A FaceTime call comes in: FaceTime starts, unless it runs already, and the recorder ends its
// recording, as Voice Memos does when a call takes the microphone.
void ringIncomingCall(StandInRecorder& recorder, StandInWorkspace& workspace);

}  // namespace tellhaven
