#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tellhaven {

// Which processes are capturing sound from a microphone.
class MicUsage {
public:
    using Pids = std::vector<std::int64_t>;

    virtual ~MicUsage() = default;
    // Answers once, on any thread: one process id per capture, in the sound server's order; none
    // when the question went unanswered, which says nothing about who is capturing.
    virtual void capturingProcesses(std::function<void(std::optional<Pids>)> answer) = 0;
};

}  // namespace tellhaven
