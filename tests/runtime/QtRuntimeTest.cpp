#include "runtime/QtRuntime.h"
#include "runtime/Task.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace tellhaven;

namespace {

// The real runtime on a real event loop, which a test ends with QCoreApplication::quit().
class QtRuntimeTest : public ::testing::Test {
protected:
    // The loop's exit code; a test that never quits fails after ten seconds.
    int runLoop() {
        QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(1); });
        return app.exec();
    }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    QtRuntime runtime;
};

}  // namespace

// The real executors: the actor is its own thread, and the caller comes back to the event loop.
TEST_F(QtRuntimeTest, ActorRunsOnItsThreadAndResumesOnMain) {
    std::thread::id mainThread = std::this_thread::get_id(), actorThread, resumedThread;
    auto task = [&]() -> Task<> {
        actorThread = co_await runOn(runtime.actor(), [] { return std::this_thread::get_id(); });
        co_await sleepFor(Duration{0});
        resumedThread = std::this_thread::get_id();
        QCoreApplication::quit();
    };
    spawn(runtime.main(), task());
    EXPECT_EQ(runLoop(), 0);
    EXPECT_NE(actorThread, mainThread);
    EXPECT_EQ(resumedThread, mainThread);
}

// A main job's timer runs on the main thread, in the order of the deadlines, as the main
// executor's job; a cancelled one never runs, whichever thread cancels it.
TEST_F(QtRuntimeTest, MainTimersRunInTurnOnMainUnlessCancelled) {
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
    EXPECT_EQ(runLoop(), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"sooner", "later"}));
}
