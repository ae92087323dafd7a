/*
 * Runs posted jobs on one dedicated thread, which sleeps on the condition variable until a job or
 * a stop arrives. Stopping clears the queue, wakes the thread and joins it, so the destructor
 * returns only once any running job has ended.
 */
#include "runtime/JobThread.h"

namespace tellhaven {

JobThread::JobThread() : thread_([this] { loop(); }) {}

JobThread::~JobThread() { stop(); }

void JobThread::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void JobThread::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock, so the job may itself post further jobs without deadlock.
        job();
    }
}

void JobThread::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

}  // namespace tellhaven
