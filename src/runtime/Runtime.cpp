/*
 * Tracks which executor is running on each thread through a thread-local pointer. It also keeps
 * the set of detached coroutine frames, so the runtime can destroy any still suspended when it
 * goes away.
 */
#include "runtime/Runtime.h"

#include <vector>

namespace tellhaven {

namespace {
thread_local Executor* currentExecutor = nullptr;
}

Executor* Executor::current() { return currentExecutor; }

void Executor::runJob(const std::function<void()>& job) {
    // Restores the previous executor even when the job throws, so nested runJob calls unwind
    // correctly.
    struct Restore {
        Executor* previous;
        ~Restore() { currentExecutor = previous; }
    } restore{currentExecutor};
    currentExecutor = this;
    job();
}

Runtime::~Runtime() = default;

void Runtime::adoptRoot(std::coroutine_handle<> root) {
    std::lock_guard lock(rootsMutex_);
    roots_.insert(root.address());
}

void Runtime::releaseRoot(std::coroutine_handle<> root) {
    std::lock_guard lock(rootsMutex_);
    roots_.erase(root.address());
}

void Runtime::destroyRoots() {
    std::vector<void*> roots;
    {
        std::lock_guard lock(rootsMutex_);
        roots.assign(roots_.begin(), roots_.end());
        roots_.clear();
    }
    for (void* address : roots) std::coroutine_handle<>::from_address(address).destroy();
}

}  // namespace tellhaven
