#include "runtime/QtRuntime.h"
#include "runtime/Task.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace tellhaven;

// The real executors: the actor is its own thread, and the caller comes back to the event loop.
TEST(QtRuntime, ActorRunsOnItsThreadAndResumesOnMain) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    QtRuntime runtime;
    std::thread::id mainThread = std::this_thread::get_id(), actorThread, resumedThread;
    auto task = [&]() -> Task<> {
        actorThread = co_await runOn(runtime.actor(), [] { return std::this_thread::get_id(); });
        co_await sleepFor(Duration{0});
        resumedThread = std::this_thread::get_id();
        QCoreApplication::quit();
    };
    spawn(runtime.main(), task());
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_NE(actorThread, mainThread);
    EXPECT_EQ(resumedThread, mainThread);
}

// A main job's timer runs on the main thread, in the order of the deadlines, as the main
// executor's job; a cancelled one never runs, whichever thread cancels it.
TEST(QtRuntime, MainTimersRunInTurnOnMainUnlessCancelled) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    QtRuntime runtime;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> ran;
    auto job = [&](std::string label) {
        return [&, label] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << label;
            EXPECT_TRUE(runtime.main().isCurrent()) << label;
            ran.push_back(label);
        };
    };
    const Instant start = runtime.now();
    runtime.schedule(start + std::chrono::milliseconds(30), runtime.main(), job("later"));
    runtime.schedule(start + std::chrono::milliseconds(10), runtime.main(), job("sooner"));
    const TimerId cancelledHere = runtime.schedule(start + std::chrono::milliseconds(5), runtime.main(), job("cancelled here"));
    const TimerId cancelledElsewhere = runtime.schedule(start + std::chrono::milliseconds(5), runtime.main(), job("cancelled elsewhere"));
    EXPECT_TRUE(runtime.cancelTimer(cancelledHere));
    EXPECT_FALSE(runtime.cancelTimer(cancelledHere));
    bool cancelled = false;
    std::thread([&] { cancelled = runtime.cancelTimer(cancelledElsewhere); }).join();
    EXPECT_TRUE(cancelled);
    runtime.schedule(start + std::chrono::milliseconds(60), runtime.main(), [] { QCoreApplication::quit(); });
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"sooner", "later"}));
}
