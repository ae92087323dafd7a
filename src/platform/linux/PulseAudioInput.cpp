#include "platform/linux/PulseAudioInput.h"

#include "platform/linux/PulseLock.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <chrono>

namespace tellhaven {

PulseAudioInput::PulseAudioInput(std::optional<QByteArray> server)
    : server_(std::move(server)), loop_(pa_threaded_mainloop_new()) {
    pa_threaded_mainloop_start(loop_);
}

PulseAudioInput::~PulseAudioInput() {
    stop();
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool PulseAudioInput::start(BufferHandler onBuffers) {
    stop();
    PulseLock locked(loop_);
    if (!connect()) {
        disconnect();
        return false;
    }
    // The server picks the source's own rate and channels; only the samples' type is ours.
    const pa_sample_spec wanted{PA_SAMPLE_FLOAT32NE, 48000, 1};
    stream_ = pa_stream_new(context_, "Level meter", &wanted, nullptr);
    if (!stream_) {
        disconnect();
        return false;
    }
    pa_stream_set_state_callback(stream_, streamChanged, this);
    pa_stream_set_read_callback(stream_, readable, this);
    pa_buffer_attr attributes{};
    attributes.maxlength = std::uint32_t(-1);
    attributes.fragsize = std::uint32_t(buffersPerDelivery * framesPerBuffer * sizeof(float));
    // Without adjusting the source's latency to the fragment, which halves it: the server then
    // sends each fragment in one piece rather than in two or three.
    const auto flags = pa_stream_flags_t(PA_STREAM_FIX_RATE | PA_STREAM_FIX_CHANNELS);
    // No device: the server's default source, followed when it changes.
    if (pa_stream_connect_record(stream_, nullptr, &attributes, flags) < 0 ||
        !waitUntil([this] { return pa_stream_get_state(stream_) != PA_STREAM_CREATING; }) ||
        pa_stream_get_state(stream_) != PA_STREAM_READY) {
        disconnect();
        return false;
    }
    channels_ = pa_stream_get_sample_spec(stream_)->channels;
    onBuffers_ = std::move(onBuffers);
    return true;
}

void PulseAudioInput::stop() {
    PulseLock locked(loop_);
    disconnect();
}

bool PulseAudioInput::connect() {
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tellhaven");
    if (!context_) return false;
    pa_context_set_state_callback(context_, changed, this);
    // Never starts a sound server of its own.
    const char* address = server_ ? server_->constData() : nullptr;
    if (pa_context_connect(context_, address, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    return waitUntil([this] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
                                     pa_context_get_state(context_) == PA_CONTEXT_READY; }) &&
           pa_context_get_state(context_) == PA_CONTEXT_READY;
}

// Waits on the server's thread's signals, which every change of state sends, for at most the time-out.
bool PulseAudioInput::waitUntil(const std::function<bool()>& done) {
    bool timedOut = false;
    timeval deadline;
    pa_timeval_add(pa_gettimeofday(&deadline), timeoutSeconds * PA_USEC_PER_SEC);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    struct Expiry {
        pa_threaded_mainloop* loop;
        bool* timedOut;
    } expiry{loop_, &timedOut};
    pa_time_event* timer = api->time_new(
        api, &deadline,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            auto& e = *static_cast<Expiry*>(data);
            *e.timedOut = true;
            pa_threaded_mainloop_signal(e.loop, 0);
        },
        &expiry);
    while (!done() && !timedOut) pa_threaded_mainloop_wait(loop_);
    api->time_free(timer);
    return done();
}

void PulseAudioInput::disconnect() {
    onBuffers_ = nullptr;
    pending_.clear();
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

void PulseAudioInput::changed(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseAudioInput*>(self)->loop_, 0);
}

void PulseAudioInput::streamChanged(pa_stream*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseAudioInput*>(self)->loop_, 0);
}

void PulseAudioInput::readable(pa_stream*, std::size_t, void* self) { static_cast<PulseAudioInput*>(self)->read(); }

// Takes the first channel of what has come and hands over whole deliveries of it: the server
// sends smaller pieces than it is asked for, and each hand-over wakes the main thread.
void PulseAudioInput::read() {
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_readable_size(stream_) > 0 && pa_stream_peek(stream_, &data, &bytes) == 0 && bytes > 0) {
        const std::size_t frames = bytes / (channels_ * sizeof(float));
        // A hole (no data) is audio the server lost: it counts as silence.
        const auto* samples = static_cast<const float*>(data);
        for (std::size_t frame = 0; frame < frames; ++frame) pending_.push_back(samples ? samples[frame * channels_] : 0.0f);
        pa_stream_drop(stream_);
    }
    constexpr std::size_t delivery = buffersPerDelivery * framesPerBuffer;
    const std::size_t whole = pending_.size() / delivery * delivery;
    if (whole == 0 || !onBuffers_) return;
    onBuffers_(std::span<const float>(pending_.data(), whole));
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(whole));
}

}  // namespace tellhaven
