#pragma once

#include "runtime/JobThread.h"
#include "runtime/Runtime.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace tellhaven {

// The app's runtime: main work on the Qt event loop, the actor on one worker thread,
// timers on a thread of their own that hands each due job to its executor. A main job's timer
// set on the main thread is the event loop's own: a frame's tick then wakes one thread, not two.
class QtRuntime final : public Runtime {
public:
    QtRuntime();
    ~QtRuntime() override;

    Executor& main() override { return main_; }
    Executor& actor() override { return actor_; }
    Instant now() const override;
    QDateTime wallNow() const override { return QDateTime::currentDateTime(); }
    QDateTime wallNowUtc() const override { return QDateTime::currentDateTimeUtc(); }
    TimerId schedule(Instant deadline, Executor& executor, std::function<void()> job) override;
    bool cancelTimer(TimerId id) override;
    void hold(Duration d) override { std::this_thread::sleep_for(d); }

    // Stops the worker threads; queued and pending work is dropped.
    void shutDown();

private:
    class MainExecutor final : public Executor {
    public:
        using Executor::Executor;
        void post(std::function<void()> job) override;
        // On the main thread, at once.
        void runNow(const std::function<void()>& job) { runJob(job); }
    };

    class MainTimers;

    class WorkerExecutor final : public Executor {
    public:
        explicit WorkerExecutor(Runtime& runtime);
        void post(std::function<void()> job) override;
        void stop() { thread_.stop(); }

    private:
        JobThread thread_;
    };

    struct Timer {
        Executor* executor;
        std::function<void()> job;
    };

    void timerLoop();
    bool onMainThread() const;

    MainExecutor main_{*this};
    WorkerExecutor actor_{*this};
    std::mutex timerMutex_;
    std::condition_variable timerWake_;
    std::map<std::pair<Instant, TimerId>, Timer> timers_;
    std::map<TimerId, Instant> deadlines_;
    TimerId nextTimer_ = 1;
    bool stopping_ = false;
    std::thread timerThread_;
    std::unique_ptr<MainTimers> mainTimers_;
};

}  // namespace tellhaven
