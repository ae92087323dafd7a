#pragma once

#include <pulse/thread-mainloop.h>

namespace tellhaven {

// Holds a threaded main loop's lock for as long as it lives: every call into libpulse from
// outside the loop's own thread is made under it.
class PulseLock {
public:
    explicit PulseLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~PulseLock() { pa_threaded_mainloop_unlock(loop_); }
    PulseLock(const PulseLock&) = delete;
    PulseLock& operator=(const PulseLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

}  // namespace tellhaven
