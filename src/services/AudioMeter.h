#pragma once

#include "platform/AudioInput.h"
#include "runtime/Duration.h"
#include "runtime/Observed.h"
#include "runtime/Task.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace tellhaven {

class Permissions;
class Runtime;

// Listens to the default microphone while a recording runs, only to draw the level ring and to
// notice silence: 48 level bars, a noise floor learnt from recent levels and the time since the
// last sound. Never stores or sends audio. Main thread only; buffers arrive on any thread.
class AudioMeter {
public:
    static constexpr double emitInterval = 0.08;  // seconds between emitted samples, at least
    static constexpr std::size_t historyLimit = 400;
    static constexpr std::size_t warmupSamples = 40;
    static constexpr float marginAboveFloor = 9;
    static constexpr float minimumFloor = -65;
    static constexpr int soundRunNeeded = 3;
    static constexpr float lowestDb = -160;
    static constexpr std::size_t barCount = 48;

    AudioMeter(Runtime& runtime, Permissions& permissions, AudioInput& input);
    ~AudioMeter();
    AudioMeter(const AudioMeter&) = delete;
    AudioMeter& operator=(const AudioMeter&) = delete;

    Observed<std::vector<float>> levels{std::vector<float>(barCount, 0.0f)};  // 0...1, newest last
    Observed<double> silentFor{0};  // seconds since the last sound
    Observed<bool> isListening{false};
    Observed<float> currentDb{lowestDb};    // the last emitted peak level
    Observed<float> thresholdDb{lowestDb};  // above it a sample counts as sound

    // Begins listening unless it listens already or the microphone is not allowed; the outcome
    // is `isListening`.
    Task<> start();
    void stop();
    // Whether the microphone may be used, asking the user only while the question is undecided.
    Task<bool> micAllowed();
    // Restarts the silence clock from now.
    void resetSilence();

    // One buffer's level in dBFS, from -160 up; an empty buffer counts as -160.
    static float decibels(std::span<const float> firstChannel);

private:
    void reset();
    void ingest(float db);
    AudioInput::BufferHandler bufferHandler();

    Runtime& runtime_;
    Permissions& permissions_;
    AudioInput& input_;
    // Moves on at every start and every stop: a start that finds it moved while it waited for
    // the permission answer gives up.
    std::uint64_t session_ = 0;
    // Buffer hand-overs still queued hold the meter through this.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    float peak_ = lowestDb;
    // On the continuous clock, so that a change of the wall clock is never taken for silence.
    Instant lastEmit_{};
    Instant lastSound_{};
    std::deque<float> history_;
    int loudRun_ = 0;
};

}  // namespace tellhaven
