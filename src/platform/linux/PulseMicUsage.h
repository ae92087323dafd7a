#pragma once

#include "platform/MicUsage.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <vector>

struct pa_context;
struct pa_threaded_mainloop;

namespace tellhaven {

// Asks the sound server (PulseAudio, or PipeWire in its place) which programs record from a
// microphone: the running recording streams of every source that is not a monitor of an output.
// The connection is made at the first question and made again after the server went away.
class PulseMicUsage final : public MicUsage {
public:
    // A question not answered within this many seconds counts as unanswered.
    static constexpr int timeoutSeconds = 1;

    // `server`: the server's address, as PULSE_SERVER takes it; none for the session's server.
    explicit PulseMicUsage(std::optional<QByteArray> server = std::nullopt);
    ~PulseMicUsage() override;
    PulseMicUsage(const PulseMicUsage&) = delete;
    PulseMicUsage& operator=(const PulseMicUsage&) = delete;

    void capturingProcesses(std::function<void(std::optional<Pids>)> answer) override;

private:
    struct Query;

    // All below run with the main loop's lock held.
    bool connect();
    void send(Query& query);
    void finish(Query& query, std::optional<Pids> pids);
    void finishAll();
    static void contextChanged(pa_context* context, void* self);

    const std::optional<QByteArray> server_;
    pa_threaded_mainloop* loop_;
    pa_context* context_ = nullptr;
    std::vector<std::unique_ptr<Query>> queries_;
};

}  // namespace tellhaven
