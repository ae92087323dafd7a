#include "runtime/QtRuntime.h"
#include "runtime/Task.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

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
