/*
 * Times one `scanAll` pass of the `VoiceMemosAX` engine over a recorder holding 10 or 1000
 * recordings. The setup builds the scheduler, recorder, accessibility, key events, workspace,
 * bundles, labels, log and diagnostics before the engine, since each later object holds references
 * to earlier ones. It then opens the recorder's application and drains the scheduler before adding
 * rows, so the timed loop measures only the walk.
 */
#include "automation/Diagnostics.h"
#include "automation/VoiceMemosAX.h"
#include "automation/VoiceMemosLabels.h"
#include "platform/linux/PlistBundles.h"
#include "platform/standin/StandInAccessibility.h"
#include "platform/standin/StandInKeyEvents.h"
#include "platform/standin/StandInRecorder.h"
#include "platform/standin/StandInWorkspace.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeSystemLog.h"
#include "support/VirtualScheduler.h"

#include <benchmark/benchmark.h>

using namespace tellhaven;

// One walk over the stand-in recorder's tree; the list's length must not change its cost.
static void scanAll(benchmark::State& state) {
    VirtualScheduler runtime;
    StandInRecorder recorder(runtime, TELLHAVEN_STANDIN_BUNDLE);
    StandInAccessibility accessibility(recorder, runtime);
    StandInKeyEvents keys(recorder);
    StandInWorkspace workspace(recorder);
    PlistBundles bundles;
    VoiceMemosLabels labels(workspace, bundles);
    FakeSystemLog log;
    FakeSystemInfo system;
    Diagnostics diagnostics({runtime, accessibility, workspace, bundles, system, [] { return false; }});
    VoiceMemosAX engine({runtime, accessibility, keys, workspace, labels, log, diagnostics});
    workspace.openApplication(recorder.bundlePath(), false, {});
    // Runs the queued work, so the opened application is in place before rows are added and before
    // the first scan.
    runtime.runUntilIdle();
    for (int i = 0; i < state.range(0); ++i) recorder.addRecording(QString("Memo %1").arg(i), "14 Mar 2026 at 09:12", "0:05");
    labels.done();  // the table is read once per process, not per scan

    for (auto _ : state) benchmark::DoNotOptimize(engine.scanAll());
}
BENCHMARK(scanAll)->Arg(10)->Arg(1000);
