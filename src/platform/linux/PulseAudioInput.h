#pragma once

#include "platform/AudioInput.h"

#include <QByteArray>

#include <optional>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace tellhaven {

// The sound server's default source (PulseAudio, or PipeWire in its place). The record stream
// names no device, so the server opens it on its default source and moves it there whenever the
// default changes. The server delivers a few buffers at a time, on the connection's own thread:
// the level meter takes one level every 0.08 s, so deliveries about that far apart keep it as
// quick while they wake the process least.
class PulseAudioInput final : public AudioInput {
public:
    static constexpr std::size_t buffersPerDelivery = 4;
    // A connection or a stream not ready within this many seconds counts as failed.
    static constexpr int timeoutSeconds = 2;

    // `server`: the server's address, as PULSE_SERVER takes it; none for the session's server.
    explicit PulseAudioInput(std::optional<QByteArray> server = std::nullopt);
    ~PulseAudioInput() override;
    PulseAudioInput(const PulseAudioInput&) = delete;
    PulseAudioInput& operator=(const PulseAudioInput&) = delete;

    bool start(BufferHandler onBuffers) override;
    void stop() override;

private:
    // All below run with the main loop's lock held.
    bool connect();
    bool waitUntil(const std::function<bool()>& done);
    void disconnect();
    void read();
    static void changed(pa_context*, void* self);
    static void streamChanged(pa_stream*, void* self);
    static void readable(pa_stream*, std::size_t, void* self);

    const std::optional<QByteArray> server_;
    pa_threaded_mainloop* loop_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    BufferHandler onBuffers_;
    std::size_t channels_ = 1;
    std::vector<float> pending_;  // the first channel's samples not yet handed over
};

}  // namespace tellhaven
