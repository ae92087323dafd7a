/*
 * Exercises the coroutine runtime on a VirtualScheduler whose clock moves only when a test
 * advances it. Tasks spawned on the main executor hop to the actor through runOn, sleep on virtual
 * timers, or keep the actor busy with hold. The fixture helpers append "name.event@milliseconds"
 * to log, so a test checks the whole interleaving and its timing as one vector. runUntilIdle
 * drains ready work without moving the clock, while advanceBy moves it and fires the timers that
 * fall due on the way.
 */
#include "runtime/Task.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace tellhaven;

namespace {

class TaskTest : public ::testing::Test {
protected:
    VirtualScheduler s;
    std::vector<std::string> log;

    double at() const { return toSeconds(s.now()); }
    // Truncates the virtual time to whole milliseconds, so an event at 0.2 s is logged as "@200".
    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(static_cast<int>(at() * 1000))); }

    Task<> sleeper(std::string name, double secs) {
        note(name + ".start");
        co_await sleepFor(seconds(secs));
        note(name + ".end");
    }
    // Unlike sleeper, keeps the running executor occupied for secs of virtual time without
    // suspending, so nothing else on that executor runs until hold returns.
    Task<> holder(std::string name, double secs) {
        note(name + ".start");
        s.hold(seconds(secs));
        note(name + ".end");
        // Makes holder a coroutine, so its body runs when the task is resumed rather than when
        // holder is called.
        co_return;
    }
    Task<> onActor(Task<> op) { co_await runOn(s.actor(), std::move(op)); }
};

TEST_F(TaskTest, SpawnIsQueuedNotRunInline) {
    spawn(s.main(), sleeper("a", 0));
    // spawn only queues the task, so nothing has run before the scheduler is drained.
    EXPECT_TRUE(log.empty());
    s.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"a.start@0", "a.end@0"}));
}

TEST_F(TaskTest, ActorIsReentrantAtSleeps) {
    spawn(s.main(), onActor(sleeper("slow", 1)));
    spawn(s.main(), onActor(sleeper("quick", 0.2)));
    // While slow sleeps, the actor takes quick, which finishes first at 200.
    s.advanceBy(seconds(2));
    EXPECT_EQ(log, (std::vector<std::string>{"slow.start@0", "quick.start@0", "quick.end@200", "slow.end@1000"}));
}

TEST_F(TaskTest, HoldKeepsTheActorButMainTimersFire) {
    spawn(s.main(), onActor(holder("typing", 1)));
    spawn(s.main(), onActor(sleeper("snapshot", 0)));
    spawn(s.main(), sleeper("main", 0.5));
    // typing holds the actor from 0 to 1000, so snapshot starts only at 1000 despite its zero
    // sleep, while main's timer at 500 still fires during the hold.
    s.advanceBy(seconds(2));
    EXPECT_EQ(log, (std::vector<std::string>{"main.start@0", "typing.start@0", "main.end@500", "typing.end@1000",
                                             "snapshot.start@1000", "snapshot.end@1000"}));
}

TEST_F(TaskTest, ActorTimerDueDuringHoldWaitsForTheHold) {
    spawn(s.main(), onActor(sleeper("waiter", 0.1)));
    s.runUntilIdle();
    spawn(s.main(), onActor(holder("typing", 0.5)));
    s.advanceBy(seconds(1));
    // waiter's timer falls due at 100, inside the hold from 0 to 500, so it resumes only when the
    // hold ends.
    EXPECT_EQ(log, (std::vector<std::string>{"waiter.start@0", "typing.start@0", "typing.end@500", "waiter.end@500"}));
}

TEST_F(TaskTest, AdvanceByLeavesTheClockExactlyThereAndRunUntilIdleNeverMovesIt) {
    spawn(s.main(), sleeper("a", 0.3));
    s.runUntilIdle();
    EXPECT_EQ(s.now(), Instant{0});
    s.advanceBy(seconds(0.25));
    EXPECT_EQ(s.now(), seconds(0.25));
    s.advanceBy(seconds(0.25));
    EXPECT_EQ(s.now(), seconds(0.5));
    // The 0.3 s timer fired inside the second advance and logged its own deadline, 300, not the
    // 500 where advanceBy stopped.
    EXPECT_EQ(log.back(), "a.end@300");
}

TEST_F(TaskTest, EqualDeadlinesFireInCreationOrder) {
    for (auto name : {"first", "second", "third"}) spawn(s.main(), sleeper(name, 1));
    s.advanceBy(seconds(1));
    // Entries 0 to 2 are the starts, and the ends keep spawn order even though all three deadlines
    // are equal.
    EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.end()),
              (std::vector<std::string>{"first.end@1000", "second.end@1000", "third.end@1000"}));
}

TEST_F(TaskTest, CancelWakesThePendingSleepAndLaterSleepsEndAtOnce) {
    bool sawCancel = false;
    auto task = [&]() -> Task<> {
        note("start");
        co_await sleepFor(seconds(10));
        note("woke");
        sawCancel = co_await currentTaskCancelled();
        co_await sleepFor(seconds(10));
        note("done");
    };
    auto handle = spawn(s.main(), task());
    s.advanceBy(seconds(1));
    // Cancelling at 1 s wakes the 10 s sleep at once, and the second sleep returns without
    // waiting, so every later step logs 1000 and no timer is left behind.
    handle.cancel();
    s.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "woke@1000", "done@1000"}));
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(s.pendingTimers(), 0u);
}

TEST_F(TaskTest, CancelReachesASleepInsideAnActorOperation) {
    auto handle = spawn(s.main(), onActor(sleeper("op", 5)));
    s.advanceBy(seconds(1));
    handle.cancel();
    s.runUntilIdle();
    // The cancel reaches the sleep inside runOn, so the 5 s sleep ends at 1000.
    EXPECT_EQ(log.back(), "op.end@1000");
}

TEST_F(TaskTest, ResultsAndExceptionsCrossTheActorHopAndResumeOnTheCallersExecutor) {
    int value = 0;
    std::string error;
    Executor* resumedOn = nullptr;
    auto caller = [&]() -> Task<> {
        value = co_await runOn(s.actor(), [&] {
            EXPECT_TRUE(s.actor().isCurrent());
            return 42;
        });
        try {
            // The exception thrown on the actor after its sleep is rethrown at this co_await in
            // the caller.
            co_await runOn(s.actor(), []() -> Task<int> {
                co_await sleepFor(seconds(0.1));
                throw std::runtime_error("no answer");
            }());
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        resumedOn = Executor::current();
    };
    spawn(s.main(), caller());
    s.advanceBy(seconds(1));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(error, "no answer");
    EXPECT_EQ(resumedOn, &s.main());
}

TEST_F(TaskTest, AnExceptionInADetachedTaskEndsOnlyThatTask) {
    spawn(s.main(), []() -> Task<> { throw std::logic_error("boom"); co_return; }());
    spawn(s.main(), sleeper("other", 0.1));
    s.advanceBy(seconds(1));
    EXPECT_EQ(log.back(), "other.end@100");
}

TEST_F(TaskTest, CallbackAnsweredFromAnotherThreadResumesOnTheCaller) {
    std::thread worker;
    int answer = 0;
    Executor* resumedOn = nullptr;
    auto caller = [&]() -> Task<> {
        answer = co_await awaitCallback<int>([&](std::function<void(int)> done) {
            worker = std::thread([done] {
                done(7);
                done(8);  // a second answer is ignored
            });
        });
        resumedOn = Executor::current();
    };
    spawn(s.main(), caller());
    // The first drain starts the worker, and joining guarantees done was called before the second
    // drain resumes caller on main.
    s.runUntilIdle();
    worker.join();
    s.runUntilIdle();
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(resumedOn, &s.main());
}

// Counts live frames: every frame's locals are destroyed exactly once, finished or not.
struct Alive {
    static inline int count = 0;
    Alive() { ++count; }
    ~Alive() { --count; }
};

TEST(TaskFrames, PendingFramesAreFreedWithTheRuntime) {
    {
        VirtualScheduler s;
        auto op = []() -> Task<> {
            Alive alive;
            co_await sleepFor(seconds(100));
        };
        auto caller = [&]() -> Task<> {
            Alive alive;
            co_await runOn(s.actor(), op());
        };
        spawn(s.main(), caller());
        spawn(s.main(), caller());
        spawn(s.main(), caller());
        s.advanceBy(seconds(1));
        // Each of the three started callers holds one Alive, and its op, suspended in the 100 s
        // sleep, holds another.
        EXPECT_EQ(Alive::count, 6);
        spawn(s.main(), caller());  // never started
    }
    EXPECT_EQ(Alive::count, 0);
}

TEST(TaskFrames, FinishedFramesAreFreedAtOnce) {
    VirtualScheduler s;
    auto op = []() -> Task<int> {
        Alive alive;
        co_await sleepFor(seconds(0.1));
        co_return 1;
    };
    auto caller = [&]() -> Task<> {
        Alive alive;
        co_await runOn(s.actor(), op());
    };
    for (int i = 0; i < 3; ++i) spawn(s.main(), caller());
    s.advanceBy(seconds(1));
    // The count is zero while the scheduler still exists, so finished frames are freed without
    // waiting for its teardown.
    EXPECT_EQ(Alive::count, 0);
}

}  // namespace
