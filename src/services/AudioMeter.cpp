#include "services/AudioMeter.h"

#include "platform/Permissions.h"
#include "runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tellhaven {

AudioMeter::AudioMeter(Runtime& runtime, Permissions& permissions, AudioInput& input)
    : runtime_(runtime), permissions_(permissions), input_(input), lastEmit_(runtime.now()), lastSound_(runtime.now()) {}

AudioMeter::~AudioMeter() {
    if (isListening()) input_.stop();
}

Task<> AudioMeter::start() {
    if (isListening()) co_return;
    const std::uint64_t asked = session_;
    auto question = micAllowed();
    const bool allowed = co_await std::move(question);
    // A stop while the question was open means the recording no longer wants the microphone;
    // a start that overlapped this one may have got there first.
    if (!allowed || session_ != asked) co_return;
    ++session_;
    reset();
    if (!input_.start(bufferHandler())) co_return;
    isListening.set(true);
}

void AudioMeter::stop() {
    ++session_;
    if (!isListening()) return;
    input_.stop();
    isListening.set(false);
    reset();
}

Task<bool> AudioMeter::micAllowed() {
    switch (permissions_.microphone()) {
    case PermissionStatus::authorized:
        co_return true;
    case PermissionStatus::notDetermined: {
        const bool granted = co_await awaitCallback<bool>(
            [this](std::function<void(bool)> answer) { permissions_.requestMicrophone(std::move(answer)); });
        co_return granted;
    }
    case PermissionStatus::denied:
    case PermissionStatus::restricted:
        break;
    }
    co_return false;
}

void AudioMeter::resetSilence() {
    lastSound_ = runtime_.now();
    silentFor.set(0);
}

float AudioMeter::decibels(std::span<const float> firstChannel) {
    if (firstChannel.empty()) return lowestDb;
    float sum = 0;
    for (float sample : firstChannel) sum += sample * sample;
    const float rms = std::sqrt(sum / static_cast<float>(firstChannel.size()));
    return 20 * std::log10(std::max(rms, 0.00000001f));
}

void AudioMeter::reset() {
    levels.set(std::vector<float>(barCount, 0.0f));
    history_.clear();
    loudRun_ = 0;
    silentFor.set(0);
    peak_ = lowestDb;
    lastEmit_ = lastSound_ = runtime_.now();
}

// Each buffer is measured where it arrives. A delivery of several hands over the loudest once:
// all of them were heard by now, so all belong to the next sample, and a buffer that is not a
// number counts only when none of them is.
AudioInput::BufferHandler AudioMeter::bufferHandler() {
    return [this, alive = std::weak_ptr<int>(alive_), &main = runtime_.main()](std::span<const float> samples) {
        float loudest = std::numeric_limits<float>::quiet_NaN();
        do {
            const std::size_t length = std::min(samples.size(), AudioInput::framesPerBuffer);
            const float db = decibels(samples.first(length));
            if (std::isnan(loudest) || db > loudest) loudest = db;
            samples = samples.subspan(length);
        } while (!samples.empty());
        main.post([this, alive, loudest] {
            if (!alive.expired()) ingest(loudest);
        });
    };
}

void AudioMeter::ingest(float db) {
    if (!isListening()) return;
    // Samples that are not numbers (a broken device or driver) are no measurement at all: kept
    // out of the bars, the floor and the silence clock.
    if (!std::isfinite(db)) return;
    peak_ = std::max(peak_, db);
    const Instant now = runtime_.now();
    if (now - lastEmit_ < seconds(emitInterval)) return;

    lastEmit_ = now;
    const float p = std::exchange(peak_, lowestDb);
    levels.mutate([p](std::vector<float>& bars) {
        bars.erase(bars.begin());
        bars.push_back(std::clamp((p + 60) / 45, 0.0f, 1.0f));
    });
    currentDb.set(p);
    history_.push_back(p);
    while (history_.size() > historyLimit) history_.pop_front();

    if (history_.size() >= warmupSamples) {
        std::vector<float> sorted(history_.begin(), history_.end());
        auto tenth = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 10);
        std::nth_element(sorted.begin(), tenth, sorted.end());
        thresholdDb.set(std::max(*tenth, minimumFloor) + marginAboveFloor);
        loudRun_ = p > thresholdDb() ? loudRun_ + 1 : 0;
        if (loudRun_ >= soundRunNeeded) lastSound_ = now;
    } else {
        // The floor is not known yet, so nothing counts as silence.
        lastSound_ = now;
    }
    silentFor.set(toSeconds(now - lastSound_));
}

}  // namespace tellhaven
