#pragma once

#include <functional>

namespace tellhaven {

class Runtime;

// A serial queue of jobs. `post` is safe from any thread and never runs the job inline.
class Executor {
public:
    explicit Executor(Runtime& runtime) : runtime_(runtime) {}
    virtual ~Executor() = default;
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    virtual void post(std::function<void()> job) = 0;

    // The executor whose job is running on this thread, or null.
    static Executor* current();
    bool isCurrent() const { return current() == this; }

    Runtime& runtime() const { return runtime_; }

protected:
    // Implementations run every job through this so that `current()` is right.
    void runJob(const std::function<void()>& job);

private:
    Runtime& runtime_;
};

}  // namespace tellhaven
