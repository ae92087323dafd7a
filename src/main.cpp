// Builds the platform and wires everything; the one place that knows this is Linux with a stand-in.
#include "automation/Diagnostics.h"
#include "automation/VoiceMemosAX.h"
#include "automation/VoiceMemosLabels.h"
#include "platform/linux/PlistBundles.h"
#include "platform/linux/SyslogSystemLog.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/standin/StandInAccessibility.h"
#include "platform/standin/StandInKeyEvents.h"
#include "platform/standin/StandInRecorder.h"
#include "platform/standin/StandInWindow.h"
#include "platform/standin/StandInWorkspace.h"
#include "runtime/QtRuntime.h"
#include "runtime/Task.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>

using namespace tellhaven;

namespace {

QString standInBundlePath() {
    // Installed next to the executable, else where the build made it.
    QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("resources/VoiceMemos.app");
    return QDir(beside).exists() ? beside : QStringLiteral(TELLHAVEN_STANDIN_BUNDLE);
}

QString describe(const std::optional<VoiceMemosAX::Scan>& scan) {
    if (!scan) return "Scan: Voice Memos is not running or gave no answer";
    QStringList found;
    if (scan->recordButton) found << "Record";
    if (scan->done) found << "Done";
    if (scan->hasPause) found << "Pause";
    if (scan->hasResume) found << "Resume";
    if (scan->titleField) found << "title field";
    if (scan->deleteButton) found << "Delete";
    return QString("Scan: %1 window(s); %2; %3 row(s)%4")
        .arg(scan->windowCount)
        .arg(found.isEmpty() ? "no controls" : found.join(", "))
        .arg(scan->rows.size())
        .arg(scan->topRow ? ", newest: " + *scan->topRow : QString());
}

Task<> scanEvery(Runtime& runtime, VoiceMemosAX& engine, Diagnostics& diagnostics, Duration interval) {
    for (;;) {
        // Kept out of the loop's condition: g++ 12 miscompiles an await there.
        bool cancelled = co_await currentTaskCancelled();
        if (cancelled) break;
        auto scan = co_await runOn(runtime.actor(), [&engine] { return engine.scanAll(); });
        diagnostics.record(describe(scan));
        co_await sleepFor(interval);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tellhaven");
    QApplication::setOrganizationDomain("ardenwick.com");
    TerminationSignals termination;

    QtRuntime runtime;
    Diagnostics diagnostics(runtime);
    Diagnostics::setShared(&diagnostics);

    StandInRecorder recorder(runtime, standInBundlePath());
    recorder.setDelays({.launch = seconds(0.8), .windowOpen = seconds(0.3), .record = seconds(0.3),
                        .done = seconds(0.3), .renameCommit = seconds(0.1)});
    StandInAccessibility accessibility(recorder, runtime);
    StandInKeyEvents keyEvents(recorder);
    StandInWorkspace workspace(recorder);
    StandInWindow recorderWindow(recorder);

    PlistBundles bundles;
    VoiceMemosLabels labels(workspace, bundles);
    SyslogSystemLog log("com.ardenwick.tellhaven", "ax");
    VoiceMemosAX engine({runtime, accessibility, keyEvents, workspace, labels, log, diagnostics});

    QPlainTextEdit logWindow;
    logWindow.setWindowTitle("Tellhaven — Diagnostics");
    logWindow.setReadOnly(true);
    logWindow.resize(640, 360);
    logWindow.move(440, 0);
    auto showEvents = [&] { logWindow.setPlainText(diagnostics.events.get().join('\n')); };
    auto subscription = diagnostics.events.observe(showEvents);
    logWindow.show();

    if (auto url = workspace.urlForApplication(VoiceMemosAX::bundleIdentifier))
        workspace.openApplication(*url, false, {});
    auto scans = spawn(runtime.main(), scanEvery(runtime, engine, diagnostics, seconds(2)));

    int status = app.exec();
    scans.cancel();
    runtime.shutDown();
    return status;
}
