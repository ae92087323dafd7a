#pragma once

#include "runtime/Runtime.h"

#include <QDateTime>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace tellhaven {

// The runtime of tests: one thread, virtual time, a main queue, an actor queue and a timer heap
// ordered by (deadline, creation). Nothing runs until the test asks for it.
class VirtualScheduler final : public Runtime {
public:
    explicit VirtualScheduler(QDateTime wallStart = QDateTime(QDate(2026, 3, 14), QTime(9, 12, 0)));
    ~VirtualScheduler() override;

    Executor& main() override { return main_; }
    Executor& actor() override { return actor_; }
    Instant now() const override { return now_; }
    QDateTime wallNow() const override;
    TimerId schedule(Instant deadline, Executor& executor, std::function<void()> job) override;
    bool cancelTimer(TimerId id) override;
    // Moves virtual time on by `d` while only main work and timers run; actor work waits.
    void hold(Duration d) override;

    // Runs every job that is ready now, without moving time.
    void runUntilIdle();
    // Runs everything due within `d`, in order, and leaves the clock exactly at start + d.
    void advanceBy(Duration d);
    // Moves the wall clock alone, as a user changing the system time would.
    void shiftWallClock(Duration d) { wallOffset_ += d; }

    bool actorHeld() const { return holdDepth_ > 0; }
    std::size_t pendingTimers() const { return timers_.size(); }

private:
    class Queue final : public Executor {
    public:
        explicit Queue(VirtualScheduler& owner) : Executor(owner) {}
        // Callbacks of platform fakes may post from another thread.
        void post(std::function<void()> job) override {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        bool runOne();
        void clear() {
            std::lock_guard lock(mutex);
            jobs.clear();
        }
        std::mutex mutex;
        std::deque<std::function<void()>> jobs;
    };

    struct Timer {
        Executor* executor;
        std::function<void()> job;
    };

    bool runOneReady();
    bool fireDueTimers();
    void runUntil(Instant target);

    Queue main_{*this};
    Queue actor_{*this};
    Instant now_{0};
    Duration wallOffset_{0};
    QDateTime wallStart_;
    // Keyed by (deadline, id): ids grow, so equal deadlines fire in creation order.
    std::map<std::pair<Instant, TimerId>, Timer> timers_;
    std::map<TimerId, Instant> deadlines_;
    TimerId nextTimer_ = 1;
    int holdDepth_ = 0;
};

}  // namespace tellhaven
