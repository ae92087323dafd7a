// Builds the platform and wires everything; the one place that knows this is Linux with a stand-in.
#include "app/AppModel.h"
#include "app/InactiveServices.h"
#include "app/TellhavenApp.h"
#include "automation/Diagnostics.h"
#include "automation/VoiceMemosAX.h"
#include "automation/VoiceMemosLabels.h"
#include "panels/FrameClock.h"
#include "panels/RecorderPanelController.h"
#include "platform/linux/DesktopLinks.h"
#include "platform/linux/DesktopPermissions.h"
#include "platform/linux/DisplayCheck.h"
#include "platform/linux/PlistBundles.h"
#include "platform/linux/QSettingsPreferences.h"
#include "platform/linux/QtAppActivation.h"
#include "platform/linux/QtAudioInput.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/SyslogSystemLog.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/linux/X11HotKeys.h"
#include "platform/standin/StandInAccessibility.h"
#include "platform/standin/StandInKeyEvents.h"
#include "platform/standin/StandInRecorder.h"
#include "platform/standin/StandInWindow.h"
#include "platform/standin/StandInWorkspace.h"
#include "runtime/QtRuntime.h"
#include "services/AudioMeter.h"
#include "services/GlobalHotkey.h"
#include "shell/ApplicationMenus.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace tellhaven;

namespace {

QString standInBundlePath() {
    // Installed next to the executable, else where the build made it.
    QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("resources/VoiceMemos.app");
    return QDir(beside).exists() ? beside : QStringLiteral(TELLHAVEN_STANDIN_BUNDLE);
}

QtMessageHandler qtHandler = nullptr;

// Qt warns at every start of a session without XDG_RUNTIME_DIR, from inside QGuiApplication, and
// then uses a private folder in /tmp, which serves Tellhaven as well.
void dropRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "))) return;
    qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto problem = DisplayCheck::ofProcess(argc, argv).problem()) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    qtHandler = qInstallMessageHandler(dropRuntimeDirWarning);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tellhaven");
    QApplication::setOrganizationDomain("ardenwick.com");

    // Before anything is built: a later launch only asks the running one to show its panel. The
    // requests wait for the event loop, and so for `reopen` to be set.
    std::function<void()> reopen;
    SingleInstance instance;
    if (!instance.claim([&reopen] { reopen(); })) return instance.askRunningToReopen() ? 0 : 1;

    TerminationSignals termination;
    QtRuntime runtime;
    Diagnostics diagnostics(runtime);
    Diagnostics::setShared(&diagnostics);

    StandInRecorder recorder(runtime, standInBundlePath());
    recorder.setDelays({.launch = seconds(0.8), .windowOpen = seconds(0.3), .record = seconds(0.3),
                        .done = seconds(0.3), .renameCommit = seconds(0.1)});
    StandInAccessibility accessibility(recorder, runtime);
    StandInKeyEvents keyEvents(recorder);
    DesktopLinks links;
    StandInWorkspace workspace(recorder, [&links](const QUrl& url) { links.open(url); });
    StandInWindow recorderWindow(recorder);
    // The stand-in's window plays another application: it is not one of ours.
    auto isOurs = [&recorderWindow](const QWidget* window) { return window != &recorderWindow; };

    PlistBundles bundles;
    VoiceMemosLabels labels(workspace, bundles);
    SyslogSystemLog log("com.ardenwick.tellhaven", "ax");
    VoiceMemosAX engine({runtime, accessibility, keyEvents, workspace, labels, log, diagnostics});

    QSettingsPreferences preferences(runtime.main());
    DesktopPermissions permissions;
    QtAppActivation activation(isOurs);
    QtAudioInput microphone;
    AudioMeter meter(runtime, permissions, microphone);
    X11HotKeys hotKeys(X11HotKeys::sessionDisplay());
    GlobalHotkey hotkey(runtime, hotKeys);
    InactiveCallWatcher callWatcher;
    InactiveDockBouncer dock;
    InactiveStartPrompt startPrompt;
    InactiveMicWatcher micWatcher;
    InactiveCalendarWatcher calendarWatcher;
    InactiveNotifier notifier;
    InactiveUpdateController updates;

    AppModel model({runtime, preferences, accessibility, permissions, workspace, activation, diagnostics, engine,
                    meter, callWatcher, dock, startPrompt, micWatcher, calendarWatcher, notifier, hotkey, updates,
                    [](AppModel&) { return std::make_unique<InactiveMenuBar>(); }});
    AppModel::setShared(&model);

    FrameClock frames(runtime);
    auto makeRecorderPanel = [&](AppModel& shared) -> std::shared_ptr<void> {
        return std::make_shared<RecorderPanelController>(shared, preferences, runtime, frames);
    };
    TellhavenApp tellhaven(runtime, preferences, makeRecorderPanel, {});
    ApplicationMenus menus(tellhaven, isOurs);
    QApplication::setQuitOnLastWindowClosed(tellhaven.delegate.applicationShouldTerminateAfterLastWindowClosed());
    reopen = [&tellhaven] { tellhaven.delegate.applicationShouldHandleReopen(); };
    tellhaven.delegate.applicationDidFinishLaunching();

    int status = app.exec();
    runtime.shutDown();
    return status;
}
