/*
 * Implements cancellable sleeps and detached tasks. A sleep registers both a timer and a wake on
 * the task's CancelState, and the shared PendingSleep lets whichever fires first claim the resume.
 * spawn wraps a task in a self-freeing root frame, registers it with the runtime and posts its
 * first resume.
 */
#include "runtime/Task.h"

#include <QDebug>

namespace tellhaven {

void CancelState::cancel() {
    cancelled_.store(true);
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        // The wake is taken under the lock and called after it; a second cancel finds nothing to
        // call.
        wake = std::move(wake_);
        wake_ = nullptr;
    }
    if (wake) wake();
}

void CancelState::setWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void CancelState::clearWake() {
    std::lock_guard lock(mutex_);
    wake_ = nullptr;
}

namespace {

// One pending sleep: whichever comes first, the timer or a cancel, resumes it exactly once.
struct PendingSleep {
    std::coroutine_handle<> handle;
    Executor* executor;
    std::atomic<bool> claimed{false};
    bool claim() { return !claimed.exchange(true); }
};

}  // namespace

bool SleepAwaiter::suspend(std::coroutine_handle<> h, const TaskContext& context) {
    cancel_ = context.cancel;
    // The task is already cancelled, so returning false resumes at once with no timer.
    if (cancel_ && cancel_->cancelled()) return false;
    Executor& executor = *context.executor;
    Runtime& runtime = executor.runtime();
    auto sleep = std::make_shared<PendingSleep>();
    sleep->handle = h;
    sleep->executor = &executor;
    // Shared because the wake is registered before schedule returns the id; a cancel in between
    // reads zero, and the timer's claim then fails.
    auto timerId = std::make_shared<std::atomic<TimerId>>(0);
    if (cancel_) {
        cancel_->setWake([sleep, timerId, &runtime] {
            if (!sleep->claim()) return;
            runtime.cancelTimer(timerId->load());
            sleep->executor->post([h = sleep->handle] { h.resume(); });
        });
    }
    timerId->store(runtime.schedule(runtime.now() + duration_, executor, [sleep] {
        if (sleep->claim()) sleep->handle.resume();
    }));
    return true;
}

void SleepAwaiter::await_resume() noexcept {
    if (cancel_) cancel_->clearWake();
}

namespace {

// The root frame of a detached task; it owns the task and frees itself when the task ends.
struct Detached {
    struct promise_type {
        TaskContext context;
        Detached get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        // Leaves the runtime's roots before the frame frees itself, so destroyRoots never touches
        // it.
        void return_void() { context.executor->runtime().releaseRoot(std::coroutine_handle<promise_type>::from_promise(*this)); }
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

Detached runDetached(Task<void> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qWarning("A detached task ended with an exception: %s", e.what());
    } catch (...) {
        qWarning("A detached task ended with an unknown exception");
    }
}

}  // namespace

TaskHandle spawn(Executor& executor, Task<void> task) {
    auto cancel = std::make_shared<CancelState>();
    auto root = runDetached(std::move(task)).handle;
    // Set before the first resume; each awaited task copies it, so all frames share this cancel
    // state.
    root.promise().context = TaskContext{&executor, cancel};
    executor.runtime().adoptRoot(root);
    executor.post([root] { root.resume(); });
    return TaskHandle(cancel);
}

}  // namespace tellhaven
