#pragma once

namespace tellhaven {

// Signs, during a recording, that a call may have taken the microphone.
class CallWatcher {
public:
    virtual ~CallWatcher() = default;
    // New baselines at the start of a recording; clears `sawClue`.
    virtual void reset() = 0;
    virtual void sample() = 0;
    virtual bool sawClue() const = 0;
};

}  // namespace tellhaven
