#pragma once

#include "runtime/Executor.h"
#include "runtime/Runtime.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace tellhaven {

// Shared by every frame of one detached task: cancelling it wakes the sleep it waits in.
class CancelState {
public:
    bool cancelled() const { return cancelled_.load(); }
    void cancel();
    // A pending sleep registers how to wake it; only one sleep of a task waits at a time.
    void setWake(std::function<void()> wake);
    void clearWake();

private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::function<void()> wake_;
};

// What a coroutine frame runs on and which task it belongs to.
struct TaskContext {
    Executor* executor = nullptr;
    std::shared_ptr<CancelState> cancel;
};

namespace detail {

struct PromiseBase {
    TaskContext context;
    std::coroutine_handle<> continuation;
    // When set, the continuation is posted there instead of resumed inline (an executor hop).
    Executor* resumeOn = nullptr;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            PromiseBase& p = self.promise();
            if (!p.continuation) return std::noop_coroutine();
            if (p.resumeOn) {
                p.resumeOn->post([c = p.continuation] { c.resume(); });
                return std::noop_coroutine();
            }
            return p.continuation;
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
    T take() {
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() {}
    void take() {
        if (error) std::rethrow_exception(error);
    }
};

}  // namespace detail

// A lazily started coroutine. Awaiting it runs it on the awaiter's executor, in the awaiter's task.
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().context = parent.promise().context;
            child.promise().continuation = parent;
            return child;
        }
        T await_resume() { return child.promise().take(); }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

    Handle handle() const { return handle_; }

private:
    explicit Task(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Runs `task` on `target` and resumes the awaiting coroutine on its own executor.
template <class T>
class RunOnAwaiter {
public:
    RunOnAwaiter(Executor& target, Task<T> task) : target_(target), task_(std::move(task)) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent) {
        auto child = task_.handle();
        auto& promise = child.promise();
        promise.context = TaskContext{&target_, parent.promise().context.cancel};
        promise.continuation = parent;
        promise.resumeOn = parent.promise().context.executor;
        target_.post([child] { child.resume(); });
    }
    T await_resume() { return task_.handle().promise().take(); }

private:
    Executor& target_;
    Task<T> task_;
};

// g++ 12 destroys a by-value capturing lambda twice when it is written inside the `co_await`
// expression itself: name such a lambda (or the awaiter) first, then await it.
template <class T>
RunOnAwaiter<T> runOn(Executor& target, Task<T> task) {
    return RunOnAwaiter<T>(target, std::move(task));
}

namespace detail {
template <class F>
auto invokeAsTask(F f) -> Task<std::invoke_result_t<F&>> {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        f();
        co_return;
    } else {
        co_return f();
    }
}
}  // namespace detail

// Runs a plain function on `target`, as one job, and hands its result back.
template <class F>
auto runOn(Executor& target, F f) {
    return runOn(target, detail::invokeAsTask(std::move(f)));
}

// Suspends for `d` on the continuous clock. A cancelled task's sleep ends at once; it never throws.
class SleepAwaiter {
public:
    explicit SleepAwaiter(Duration d) : duration_(d) {}
    SleepAwaiter(const SleepAwaiter&) = delete;
    SleepAwaiter& operator=(const SleepAwaiter&) = delete;
    // A frame destroyed while it sleeps must not stay reachable from its task's cancel.
    ~SleepAwaiter() {
        if (cancel_) cancel_->clearWake();
    }
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return suspend(h, h.promise().context);
    }
    void await_resume() noexcept;

private:
    bool suspend(std::coroutine_handle<> h, const TaskContext& context);
    Duration duration_;
    std::shared_ptr<CancelState> cancel_;
};

inline SleepAwaiter sleepFor(Duration d) { return SleepAwaiter(d); }

// `co_await currentTaskCancelled()`: whether the task this coroutine belongs to was cancelled.
struct CancelledAwaiter {
    bool result = false;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) noexcept {
        auto& cancel = h.promise().context.cancel;
        result = cancel && cancel->cancelled();
        return false;
    }
    bool await_resume() const noexcept { return result; }
};
inline CancelledAwaiter currentTaskCancelled() { return {}; }

// `co_await currentRuntime()`: the runtime this coroutine runs on.
struct RuntimeAwaiter {
    Runtime* result = nullptr;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) noexcept {
        result = &h.promise().context.executor->runtime();
        return false;
    }
    Runtime& await_resume() const noexcept { return *result; }
};
inline RuntimeAwaiter currentRuntime() { return {}; }

// Bridges a platform call that answers through a callback, on any thread, at most once.
template <class T>
class CallbackAwaiter {
public:
    using Start = std::function<void(std::function<void(T)>)>;
    explicit CallbackAwaiter(Start start) : start_(std::move(start)) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Executor* home = h.promise().context.executor;
        auto answered = std::make_shared<std::atomic<bool>>(false);
        start_([this, h, home, answered](T value) {
            if (answered->exchange(true)) return;
            result_.emplace(std::move(value));
            home->post([h] { h.resume(); });
        });
    }
    T await_resume() { return std::move(*result_); }

private:
    Start start_;
    std::optional<T> result_;
};

template <class T>
CallbackAwaiter<T> awaitCallback(typename CallbackAwaiter<T>::Start start) {
    return CallbackAwaiter<T>(std::move(start));
}

// The handle of a detached task: it can only be cancelled.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<CancelState> state) : state_(std::move(state)) {}
    void cancel() const {
        if (state_) state_->cancel();
    }
    bool isCancelled() const { return state_ && state_->cancelled(); }

private:
    std::shared_ptr<CancelState> state_;
};

// Starts `task` detached on `executor`. It is queued, never run inline.
TaskHandle spawn(Executor& executor, Task<void> task);

}  // namespace tellhaven
