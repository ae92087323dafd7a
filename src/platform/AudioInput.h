#pragma once

#include <functional>
#include <span>

namespace tellhaven {

// The default microphone, captured in buffers of 1024 frames.
class AudioInput {
public:
    // The first channel of one buffer as samples in -1...1; empty when the buffer held no audio.
    using BufferHandler = std::function<void(std::span<const float> firstChannel)>;

    virtual ~AudioInput() = default;
    // Begins capturing and hands every buffer to `onBuffer`, on whatever thread captures.
    // False, and nothing captured, when there is no input device or it cannot start.
    virtual bool start(BufferHandler onBuffer) = 0;
    // Ends capturing; once it returns `onBuffer` is not called again.
    virtual void stop() = 0;
};

}  // namespace tellhaven
