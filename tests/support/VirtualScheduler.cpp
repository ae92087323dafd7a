/*
 * Runs main and actor work on virtual time: posted jobs wait in two queues, and timers wait in a
 * map ordered by deadline. The run methods drain the queues and move the clock only as far as the
 * next deadline. A due timer is posted to its executor's queue, not run directly, and during a
 * hold the actor queue is skipped.
 */
#include "support/VirtualScheduler.h"

namespace tellhaven {

VirtualScheduler::VirtualScheduler(QDateTime wallStart) : wallStart_(std::move(wallStart)) {}

VirtualScheduler::~VirtualScheduler() {
    main_.clear();
    actor_.clear();
    timers_.clear();
    deadlines_.clear();
    destroyRoots();
}

QDateTime VirtualScheduler::wallNow() const {
    return wallStart_.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(now_ + wallOffset_).count());
}

TimerId VirtualScheduler::schedule(Instant deadline, Executor& executor, std::function<void()> job) {
    TimerId id = nextTimer_++;
    // Keyed by (deadline, id), so timers with equal deadlines fire in the order they were
    // scheduled; deadlines_ lets cancelTimer find that key from the id alone.
    timers_.emplace(std::make_pair(deadline, id), Timer{&executor, std::move(job)});
    deadlines_.emplace(id, deadline);
    return id;
}

bool VirtualScheduler::cancelTimer(TimerId id) {
    auto found = deadlines_.find(id);
    if (found == deadlines_.end()) return false;
    timers_.erase({found->second, id});
    deadlines_.erase(found);
    return true;
}

bool VirtualScheduler::Queue::runOne() {
    std::function<void()> job;
    {
        // The job is taken out under the lock and run after the lock is released, so the job
        // itself runs without holding it.
        std::lock_guard lock(mutex);
        if (jobs.empty()) return false;
        job = std::move(jobs.front());
        jobs.pop_front();
    }
    runJob(job);
    return true;
}

bool VirtualScheduler::runOneReady() {
    if (main_.runOne()) return true;
    if (holdDepth_ == 0 && actor_.runOne()) return true;
    return fireDueTimers();
}

// Timers hand their job to their executor's queue, so that an actor timer waits out a hold.
bool VirtualScheduler::fireDueTimers() {
    bool fired = false;
    while (!timers_.empty() && timers_.begin()->first.first <= now_) {
        auto node = timers_.extract(timers_.begin());
        deadlines_.erase(node.key().second);
        node.mapped().executor->post(std::move(node.mapped().job));
        fired = true;
    }
    return fired;
}

void VirtualScheduler::runUntilIdle() {
    while (runOneReady()) {
    }
}

void VirtualScheduler::runUntil(Instant target) {
    for (;;) {
        runUntilIdle();
        // With now at 0, timers at 5 and 20, and target 10, the clock moves to 5 and that job
        // runs; the loop then stops because 20 > 10, and the clock ends at 10.
        if (timers_.empty() || timers_.begin()->first.first > target) break;
        now_ = std::max(now_, timers_.begin()->first.first);
    }
    now_ = std::max(now_, target);
    runUntilIdle();
}

void VirtualScheduler::advanceBy(Duration d) { runUntil(now_ + d); }

void VirtualScheduler::hold(Duration d) {
    // Main work that comes due meanwhile runs here, as it would on its own thread.
    ++holdDepth_;
    runUntil(now_ + d);
    --holdDepth_;
}

}  // namespace tellhaven
