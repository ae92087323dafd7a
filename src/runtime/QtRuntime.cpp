/*
 * Builds the runtime from Qt and two threads. Main jobs are queued calls to the application object
 * and actor jobs go to a JobThread. Timers either use the event loop's own timers or a dedicated
 * thread that sleeps until the earliest deadline and posts the job to its executor. Two maps index
 * that thread's timers, one by deadline and one by id, so a cancel can find an entry from its id
 * alone.
 */
#include "runtime/QtRuntime.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimerEvent>

#include <chrono>

namespace tellhaven {

void QtRuntime::MainExecutor::post(std::function<void()> job) {
    // A queued connection defers the job to the event loop even when posted from the main thread,
    // and runJob marks the main executor as current while it runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, job = std::move(job)] { runJob(job); }, Qt::QueuedConnection);
}

// Timers of the main thread's event loop, each with its job. Set and fired on the main thread;
// a cancel from elsewhere only drops the job, and its timer finds nothing when it fires.
class QtRuntime::MainTimers final : public QObject {
public:
    explicit MainTimers(MainExecutor& main) : main_(main) {}

    void start(TimerId id, Duration delay, std::function<void()> job) {
        // Qt timers count whole milliseconds, so the wait is rounded up and a negative delay
        // becomes zero: a 1.2 ms delay waits 2 ms and never fires early.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero()));
        const int qtTimer = startTimer(wait, Qt::PreciseTimer);
        std::lock_guard lock(mutex_);
        jobs_.emplace(id, Pending{qtTimer, std::move(job)});
        ids_.emplace(qtTimer, id);
    }

    // From any thread; false when the id is not a pending timer of these.
    bool cancel(TimerId id, bool onMainThread) {
        std::lock_guard lock(mutex_);
        auto found = jobs_.find(id);
        if (found == jobs_.end()) return false;
        if (onMainThread) {
            killTimer(found->second.qtTimer);
            ids_.erase(found->second.qtTimer);
        }
        jobs_.erase(found);
        return true;
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        // Qt timers repeat until killed, so each one is killed on its first event to make it
        // single-shot.
        killTimer(event->timerId());
        std::function<void()> job;
        {
            std::lock_guard lock(mutex_);
            auto id = ids_.find(event->timerId());
            if (id == ids_.end()) return;
            auto found = jobs_.find(id->second);
            ids_.erase(id);
            if (found == jobs_.end()) return;  // cancelled from another thread
            job = std::move(found->second.job);
            jobs_.erase(found);
        }
        // Runs after the lock is released, so the job can schedule or cancel timers itself.
        main_.runNow(job);
    }

private:
    struct Pending {
        int qtTimer;
        std::function<void()> job;
    };
    MainExecutor& main_;
    std::mutex mutex_;
    std::map<TimerId, Pending> jobs_;
    std::map<int, TimerId> ids_;
};

QtRuntime::WorkerExecutor::WorkerExecutor(Runtime& runtime) : Executor(runtime) {}

void QtRuntime::WorkerExecutor::post(std::function<void()> job) {
    thread_.post([this, job = std::move(job)] { runJob(job); });
}

QtRuntime::QtRuntime() : timerThread_([this] { timerLoop(); }), mainTimers_(std::make_unique<MainTimers>(main_)) {}

QtRuntime::~QtRuntime() {
    shutDown();
    destroyRoots();
}

void QtRuntime::shutDown() {
    {
        std::lock_guard lock(timerMutex_);
        stopping_ = true;
        timers_.clear();
        deadlines_.clear();
        // Destroying MainTimers kills its Qt timers, and schedule and cancelTimer then skip the
        // event-loop path.
        mainTimers_.reset();
    }
    timerWake_.notify_one();
    if (timerThread_.joinable()) timerThread_.join();
    actor_.stop();
}

Instant QtRuntime::now() const {
    return std::chrono::duration_cast<Instant>(std::chrono::steady_clock::now().time_since_epoch());
}

bool QtRuntime::onMainThread() const {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

TimerId QtRuntime::schedule(Instant deadline, Executor& executor, std::function<void()> job) {
    TimerId id;
    {
        std::lock_guard lock(timerMutex_);
        id = nextTimer_++;
        // After shutdown the id is still unique, but no job is stored, so cancelling it returns
        // false.
        if (stopping_) return id;
        // Only main jobs scheduled from the main thread take the event-loop path, because
        // startTimer belongs to the timer object's own thread.
        if (&executor == &main_ && mainTimers_ && onMainThread()) {
            mainTimers_->start(id, deadline - now(), std::move(job));
            return id;
        }
        // The (deadline, id) key keeps equal deadlines distinct and fires them in scheduling
        // order.
        timers_.emplace(std::make_pair(deadline, id), Timer{&executor, std::move(job)});
        deadlines_.emplace(id, deadline);
    }
    timerWake_.notify_one();
    return id;
}

bool QtRuntime::cancelTimer(TimerId id) {
    std::lock_guard lock(timerMutex_);
    if (mainTimers_ && mainTimers_->cancel(id, onMainThread())) return true;
    auto found = deadlines_.find(id);
    if (found == deadlines_.end()) return false;
    timers_.erase({found->second, id});
    deadlines_.erase(found);
    return true;
}

void QtRuntime::timerLoop() {
    std::unique_lock lock(timerMutex_);
    while (!stopping_) {
        if (timers_.empty()) {
            timerWake_.wait(lock);
            continue;
        }
        auto first = timers_.begin();
        Instant deadline = first->first.first;
        if (now() < deadline) {
            // A new earlier timer notifies the condition, which ends this wait early.
            timerWake_.wait_for(lock, deadline - now());
            continue;
        }
        auto node = timers_.extract(first);
        deadlines_.erase(node.key().second);
        node.mapped().executor->post(std::move(node.mapped().job));
    }
}

}  // namespace tellhaven
