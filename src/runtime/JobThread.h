#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tellhaven {

// One thread that runs the jobs posted to it, one at a time, in the order they came. Jobs still
// waiting when it stops are dropped; the one running is finished.
class JobThread {
public:
    JobThread();
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // From any thread; after `stop()` a job is dropped.
    void post(std::function<void()> job);
    void stop();

private:
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tellhaven
