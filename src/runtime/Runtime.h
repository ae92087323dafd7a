#pragma once

#include "runtime/Duration.h"
#include "runtime/Executor.h"

#include <QDateTime>

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace tellhaven {

using TimerId = std::uint64_t;

// The two executors, the clocks and the timers that all system code runs on.
// The app uses QtRuntime; tests use VirtualScheduler. System code never knows which.
class Runtime {
public:
    virtual ~Runtime();

    virtual Executor& main() = 0;
    // The serial executor every recorder operation runs on.
    virtual Executor& actor() = 0;

    // Continuous clock: all sleeps and intervals.
    virtual Instant now() const = 0;
    // Wall clock: dates that are shown or stored.
    virtual QDateTime wallNow() const = 0;
    // The same in UTC, for dates only compared or counted from: no look-up of the time zone.
    virtual QDateTime wallNowUtc() const { return wallNow().toUTC(); }

    // Runs `job` on `executor` once the continuous clock reaches `deadline`.
    virtual TimerId schedule(Instant deadline, Executor& executor, std::function<void()> job) = 0;
    // True when the timer was still pending and will now never run.
    virtual bool cancelTimer(TimerId id) = 0;

    // Blocks the calling thread (the actor) for `d`: nothing else runs on the actor meanwhile.
    virtual void hold(Duration d) = 0;

    // Detached task frames still alive; destroyed with the runtime so nothing leaks at exit.
    void adoptRoot(std::coroutine_handle<> root);
    void releaseRoot(std::coroutine_handle<> root);

protected:
    // Implementations call this first in their destructor, once no job can run any more.
    void destroyRoots();

private:
    std::mutex rootsMutex_;
    std::unordered_set<void*> roots_;
};

}  // namespace tellhaven
