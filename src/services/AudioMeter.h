#pragma once

#include "runtime/Task.h"

namespace tellhaven {

// The microphone level while a recording runs: the level ring and the silence clock.
class AudioMeter {
public:
    virtual ~AudioMeter() = default;
    // Begins listening unless it already listens or the microphone is not allowed.
    virtual Task<> start() = 0;
    virtual void stop() = 0;
    virtual bool isListening() const = 0;
    // Seconds since the last sound.
    virtual double silentFor() const = 0;
    // Restarts the silence clock from now.
    virtual void resetSilence() = 0;
};

}  // namespace tellhaven
