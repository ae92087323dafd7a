#pragma once

#include "platform/KeyEvents.h"
#include "platform/standin/StandInRecorder.h"

namespace tellhaven {

// Keyboard events posted to a process; only the stand-in recorder's process receives them.
class StandInKeyEvents final : public KeyEvents {
public:
    explicit StandInKeyEvents(StandInRecorder& recorder) : recorder_(recorder) {}
    void postToPid(std::int64_t pid, const KeyEvent& event) override { recorder_.postKey(pid, event); }

private:
    StandInRecorder& recorder_;
};

}  // namespace tellhaven
