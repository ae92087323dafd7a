#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace tellhaven {

// The default microphone, captured in buffers of 1024 frames that arrive a few at a time.
class AudioInput {
public:
    static constexpr std::size_t framesPerBuffer = 1024;

    // The first channel of one or more whole buffers in a row, as samples in -1...1; empty when
    // the input held no audio.
    using BufferHandler = std::function<void(std::span<const float> firstChannel)>;

    virtual ~AudioInput() = default;
    // Begins capturing and hands the buffers to `onBuffers`, on whatever thread captures.
    // False, and nothing captured, when there is no input device or it cannot start.
    virtual bool start(BufferHandler onBuffers) = 0;
    // Ends capturing; once it returns `onBuffers` is not called again.
    virtual void stop() = 0;
};

}  // namespace tellhaven
