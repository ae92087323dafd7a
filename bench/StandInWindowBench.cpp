#include "platform/standin/StandInWindow.h"
#include "support/VirtualScheduler.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace tellhaven;

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "tellhaven_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The recorder's window open over `count` recordings, the newest shown.
struct ShownList {
    explicit ShownList(int count) {
        recorder.open(false);
        runtime.runUntilIdle();
        for (int i = 0; i < count; ++i) newest = recorder.addRecording(QString("Memo %1").arg(i), "14 Mar 2026 at 09:12", "0:05");
        recorder.select(newest);
        QApplication::processEvents();
    }
    VirtualScheduler runtime;
    StandInRecorder recorder{runtime, TELLHAVEN_STANDIN_BUNDLE};
    StandInWindow window{recorder};
    std::uint64_t newest = 0;
};

}  // namespace

// A committed rename: one row changes.
static void windowFollowsARetitle(benchmark::State& state) {
    application();
    ShownList shown(static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        shown.recorder.retitle(shown.newest, QString("Title %1").arg(n++));
        QApplication::processEvents();
    }
}
BENCHMARK(windowFollowsARetitle)->Arg(10)->Arg(1000);

// A change that leaves the rows as they are, such as each key typed into the title field.
static void windowFollowsAnotherChange(benchmark::State& state) {
    application();
    ShownList shown(static_cast<int>(state.range(0)));
    bool fullScreen = false;
    for (auto _ : state) {
        shown.recorder.setFullScreen(fullScreen = !fullScreen);
        QApplication::processEvents();
    }
}
BENCHMARK(windowFollowsAnotherChange)->Arg(10)->Arg(1000);
