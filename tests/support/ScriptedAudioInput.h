#pragma once

#include "platform/AudioInput.h"
#include "services/AudioMeter.h"

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace tellhaven {

// A microphone whose buffers the test hands over, as the capture thread would.
class ScriptedAudioInput final : public AudioInput {
public:
    static constexpr std::size_t frames = 1024;

    bool start(BufferHandler onBuffer) override {
        ++starts;
        if (!hasDevice) return false;
        handler_ = std::move(onBuffer);
        return true;
    }
    void stop() override {
        ++stops;
        handler_ = nullptr;
    }

    bool capturing() const { return static_cast<bool>(handler_); }
    void push(std::span<const float> firstChannel) {
        if (handler_) handler_(firstChannel);
    }
    // One buffer whose level is `db`.
    void pushLevel(float db) {
        const auto buffer = bufferAt(db);
        push(buffer);
    }

    // A buffer whose level reads back exactly as `db` where float precision allows, else as
    // closely as it can: the whole buffer's energy sits in its first sample, which keeps the
    // meter's arithmetic exact, and that sample is nudged by single steps of float precision.
    static std::vector<float> bufferAt(float db) {
        std::vector<float> buffer(frames, 0.0f);
        float first = std::sqrt(static_cast<float>(frames)) * std::pow(10.0f, db / 20);
        float best = first;
        float bestError = std::numeric_limits<float>::infinity();
        for (int step = 0; step < 64 && bestError > 0; ++step) {
            buffer.front() = first;
            const float level = AudioMeter::decibels(buffer);
            if (std::fabs(level - db) < bestError) {
                best = first;
                bestError = std::fabs(level - db);
            }
            first = std::nextafter(first, level < db ? 1e6f : 0.0f);
        }
        buffer.front() = best;
        return buffer;
    }

    bool hasDevice = true;
    int starts = 0;
    int stops = 0;

private:
    BufferHandler handler_;
};

}  // namespace tellhaven
