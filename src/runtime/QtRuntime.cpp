#include "runtime/QtRuntime.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tellhaven {

void QtRuntime::MainExecutor::post(std::function<void()> job) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this, job = std::move(job)] { runJob(job); }, Qt::QueuedConnection);
}

QtRuntime::WorkerExecutor::WorkerExecutor(Runtime& runtime) : Executor(runtime) {}

void QtRuntime::WorkerExecutor::post(std::function<void()> job) {
    thread_.post([this, job = std::move(job)] { runJob(job); });
}

QtRuntime::QtRuntime() : timerThread_([this] { timerLoop(); }) {}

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
    }
    timerWake_.notify_one();
    if (timerThread_.joinable()) timerThread_.join();
    actor_.stop();
}

Instant QtRuntime::now() const {
    return std::chrono::duration_cast<Instant>(std::chrono::steady_clock::now().time_since_epoch());
}

TimerId QtRuntime::schedule(Instant deadline, Executor& executor, std::function<void()> job) {
    TimerId id;
    {
        std::lock_guard lock(timerMutex_);
        id = nextTimer_++;
        timers_.emplace(std::make_pair(deadline, id), Timer{&executor, std::move(job)});
        deadlines_.emplace(id, deadline);
    }
    timerWake_.notify_one();
    return id;
}

bool QtRuntime::cancelTimer(TimerId id) {
    std::lock_guard lock(timerMutex_);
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
            timerWake_.wait_for(lock, deadline - now());
            continue;
        }
        auto node = timers_.extract(first);
        deadlines_.erase(node.key().second);
        node.mapped().executor->post(std::move(node.mapped().job));
    }
}

}  // namespace tellhaven
