// Builds the platform and wires everything; the one place that knows this is Linux with a stand-in.
#include "app/AppLinks.h"
#include "app/AlertSound.h"
#include "app/AppModel.h"
#include "app/TellhavenApp.h"
#include "app/UpdateController.h"
#include "automation/Diagnostics.h"
#include "automation/TranscriptFiles.h"
#include "automation/VoiceMemosAX.h"
#include "automation/VoiceMemosLabels.h"
#include "panels/AppIcon.h"
#include "panels/FrameClock.h"
#include "panels/RecorderPanel.h"
#include "panels/RecorderPanelController.h"
#include "panels/StartPromptPanel.h"
#include "platform/linux/DesktopDock.h"
#include "platform/linux/DesktopLinks.h"
#include "platform/linux/DesktopPermissions.h"
#include "platform/linux/DesktopSystemInfo.h"
#include "platform/linux/DisplayCheck.h"
#include "platform/linux/EdsCalendar.h"
#include "platform/linux/FreedesktopNotificationPermission.h"
#include "platform/linux/FreedesktopNotifications.h"
#include "platform/linux/IcuDateTexts.h"
#include "platform/linux/LinuxNewFiles.h"
#include "platform/linux/PlistBundles.h"
#include "platform/linux/ProcProcesses.h"
#include "platform/linux/QSettingsPreferences.h"
#include "platform/linux/QtAppActivation.h"
#include "platform/linux/PulseAudioInput.h"
#include "platform/linux/PulseMicUsage.h"
#include "platform/linux/QtStatusItem.h"
#include "platform/linux/StatusNotifierItem.h"
#include "platform/linux/SignedUpdateFeed.h"
#include "platform/linux/QtSounds.h"
#include "platform/linux/SingleInstance.h"
#include "platform/linux/SyslogSystemLog.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/linux/X11Compositing.h"
#include "platform/linux/X11DesktopWindows.h"
#include "platform/linux/X11Desktops.h"
#include "platform/linux/X11HotKeys.h"
#include "platform/linux/X11Urgency.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/standin/StandInAccessibility.h"
#include "platform/standin/StandInIncomingCall.h"
#include "platform/standin/StandInKeyEvents.h"
#include "platform/standin/StandInRecorder.h"
#include "platform/standin/StandInWindow.h"
#include "platform/standin/StandInWindowList.h"
#include "platform/standin/StandInWorkspace.h"
#include "runtime/QtRuntime.h"
#include "services/AudioMeter.h"
#include "services/CalendarMeetingWatcher.h"
#include "services/CallSignWatcher.h"
#include "services/DockBouncer.h"
#include "services/GlobalHotkey.h"
#include "services/LaunchAtLogin.h"
#include "services/MicUseWatcher.h"
#include "shell/AboutPanel.h"
#include "services/Notifier.h"
#include "shell/ApplicationMenus.h"
#include "shell/SettingsWindowController.h"
#include "shell/WelcomeWindowController.h"
#include "shell/StandardUpdateController.h"
#include "shell/TrayMenuBarController.h"
#include "shell/UpdateWindow.h"
#include "shell/Updater.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QVersionNumber>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

using namespace tellhaven;

namespace {

// Prefers a resources folder beside the running executable; only when that folder is missing does
// it fall back to the path compiled in as TELLHAVEN_STANDIN_BUNDLE, and that fallback path is not
// checked.
QString standInBundlePath() {
    // Installed next to the executable, else where the build made it.
    QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("resources/VoiceMemos.app");
    return QDir(beside).exists() ? beside : QStringLiteral(TELLHAVEN_STANDIN_BUNDLE);
}

// The same lookup as the bundle path: a resources/sounds folder beside the executable wins, else
// the TELLHAVEN_SOUNDS path compiled in, and QtSounds is given whichever one is chosen.
QString soundsPath() {
    QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("resources/sounds");
    return QDir(beside).exists() ? beside : QStringLiteral(TELLHAVEN_SOUNDS);
}

// A StatusNotifierItem where the panel hosts them, so that its menu is ours and whole whenever the
// panel reads it; else an icon in the X11 system tray.
std::unique_ptr<StatusItem> makeStatusItem() {
    // The host is checked each time the tray controller calls this factory, so the kind of item
    // follows the panel as it is at that moment.
    if (StatusNotifierItem::hostRegistered()) return std::make_unique<StatusNotifierItem>();
    return std::make_unique<QtStatusItem>();
}

// The handler that was in place before ours, kept by main so that every message not dropped still
// reaches it.
QtMessageHandler qtHandler = nullptr;

// Qt warns at every start of a session without XDG_RUNTIME_DIR, from inside QGuiApplication, and
// then uses a private folder in /tmp, which serves Tellhaven as well.
void dropRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only the fixed start of the text is matched, since the message ends with the folder Qt
    // picked, which differs between users.
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "))) return;
    qtHandler(type, context, message);
}

}  // namespace

// Each object takes references to objects declared before it, and all of them live on this stack
// until app.exec returns, so a new service must be declared after everything it uses and is
// destroyed before them.
int main(int argc, char** argv) {
    // Checked before QApplication exists, so a missing or unusable display is reported in the
    // program's own words on stderr, and the process exits with status 1.
    if (auto problem = DisplayCheck::ofProcess(argc, argv).problem()) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    // Installed before QApplication is constructed, because the warning comes from inside its
    // setup and would be printed otherwise.
    qtHandler = qInstallMessageHandler(dropRuntimeDirWarning);
    QApplication app(argc, argv);
    // Set before any QStandardPaths lookup below, since the application name is part of the data
    // folders those lookups return.
    QApplication::setApplicationName("Tellhaven");
    QApplication::setOrganizationDomain("ardenwick.com");
    // Drawn once at 256 pixels; the same image is the window icon and is later handed to
    // DesktopDock.
    const QImage icon = AppIcon::draw(256);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    // Before anything is built: a later launch only asks the running one to show its panel. The
    // requests wait for the event loop, and so for `reopen` to be set.
    std::function<void()> reopen;
    SingleInstance instance;
    // If another instance holds the claim, this one exits at once: status 0 when the running one
    // accepted the reopen request, 1 otherwise. The callback captures `reopen` by reference, so it
    // calls whatever is assigned near the end of main.
    if (!instance.claim([&reopen] { reopen(); })) return instance.askRunningToReopen() ? 0 : 1;

    TerminationSignals termination;
    QtRuntime runtime;

    // One date formatter, shared by the recorder here and by TranscriptFiles further down.
    IcuDateTexts dates;
    // Recordings are kept in a VoiceMemos folder under the application's data location.
    StandInRecorder recorder(runtime, dates, standInBundlePath(),
                             QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("VoiceMemos"));
    // The pauses the recorder takes at each step, in seconds: 0.8 to launch, 0.3 for the window,
    // recording and done, 0.1 to commit a rename, and 20 before a transcript appears.
    recorder.setDelays({.launch = seconds(0.8), .windowOpen = seconds(0.3), .record = seconds(0.3),
                        .done = seconds(0.3), .renameCommit = seconds(0.1),
                        .transcript = seconds(20)});
    StandInAccessibility accessibility(recorder, runtime);
    StandInKeyEvents keyEvents(recorder);
    DesktopLinks links;
    // Links the workspace is asked to open go out through DesktopLinks; `links` is declared first,
    // so the reference outlives the workspace.
    StandInWorkspace workspace(recorder, [&links](const QUrl& url) { links.open(url); });
    StandInWindow recorderWindow(recorder);
    recorderWindow.addButton("Incoming call",
                             [&recorder, &workspace, &runtime] { ringIncomingCall(recorder, workspace, runtime); });
    // The stand-in's window plays another application: it is not one of ours.
    auto isOurs = [&recorderWindow](const QWidget* window) { return window != &recorderWindow; };

    PlistBundles bundles;
    DesktopSystemInfo system(QStringLiteral(TELLHAVEN_VERSION), QStringLiteral(TELLHAVEN_BUILD));
    // The microphone check is a lambda because the model does not exist yet; it answers false
    // until AppModel::setShared has run further down.
    Diagnostics diagnostics({runtime, accessibility, workspace, bundles, system,
                             [] { return AppModel::shared() && AppModel::shared()->microphoneGranted(); }});
    Diagnostics::setShared(&diagnostics);
    // The label sets are read on first use, so building this before the engine reads nothing from
    // the bundles yet.
    VoiceMemosLabels labels(workspace, bundles);
    SyslogSystemLog log("com.ardenwick.tellhaven", "ax");
    VoiceMemosAX engine({runtime, accessibility, keyEvents, workspace, labels, log, diagnostics});

    QSettingsPreferences preferences(runtime.main());
    DesktopPermissions permissions;
    QtAppActivation activation(isOurs);
    PulseAudioInput microphone;
    AudioMeter meter(runtime, permissions, microphone);
    XdgAutostartLoginItem loginItem(
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("autostart"),
        QCoreApplication::applicationFilePath());
    // Only a pointer to loginItem is kept, which stays valid because loginItem lives until main
    // returns.
    LaunchAtLogin::setMainApp(&loginItem);
    X11HotKeys hotKeys(X11HotKeys::sessionDisplay());
    GlobalHotkey hotkey(runtime, hotKeys);
    X11WindowList desktopWindowList(X11HotKeys::sessionDisplay());
    StandInWindowList windowList(desktopWindowList, workspace);
    CallSignWatcher callWatcher(workspace, windowList, diagnostics);
    // The recorder panel asks for attention; it exists once launching has finished.
    QWidget* recorderPanel = nullptr;
    // The getter is called later, not here; until makeRecorderPanel has run it returns null.
    DesktopDock desktopDock(X11Urgency::sessionDisplay(), [&recorderPanel] { return recorderPanel; }, icon, isOurs);
    DockBouncer dock(runtime, desktopDock, activation);
    X11DesktopWindows desktopWindows;
    X11Compositing compositing;
    StartPromptPanel startPrompt(runtime, preferences, desktopWindows, compositing);
    PulseMicUsage micUsage;
    ProcProcesses processes;
    MicUseWatcher micWatcher(runtime, preferences, micUsage, processes);
    EdsCalendar calendar;
    CalendarMeetingWatcher calendarWatcher(runtime, preferences, calendar);
    FreedesktopNotifications notifications;
    Notifier notifier(runtime, notifications);
    QtSounds sounds(soundsPath());
    AlertSound alertSound(sounds);
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(TELLHAVEN_VERSION));
    const QString feedSetting = QStringLiteral(TELLHAVEN_UPDATE_FEED_URL);
    // An empty TELLHAVEN_UPDATE_FEED_URL selects the default appcast page, and the URL is empty if
    // AppLinks::page gives none; a URL that is set is parsed in strict mode.
    const QUrl feedUrl = feedSetting.isEmpty() ? AppLinks::page("/tellhaven/appcast.json").value_or(QUrl())
                                               : QUrl(feedSetting, QUrl::StrictMode);
    // The public key is compiled in as base64 and decoded here; the user agent is "Tellhaven/"
    // followed by the version string.
    SignedUpdateFeed feed(runtime, {feedUrl, QByteArray::fromBase64(TELLHAVEN_UPDATE_PUBLIC_KEY),
                                    QStringLiteral("Tellhaven/") + version.toString()});
    UpdateWindow updateWindow;
    // The Updater is made only when the controller asks for one; `[&]` captures every service by
    // reference, which works because all of them are declared above `updates` and outlive it.
    StandardUpdateController updates(preferences, [&] {
        return std::make_unique<Updater>(
            Updater::Services{runtime, preferences, feed, updateWindow, workspace, version,
                              QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)});
    });
    UpdateController::setShared(&updates);

    LinuxNewFiles newFiles;
    TranscriptFiles transcripts({runtime, preferences, dates, newFiles});

    // Made with the menus, after the model; the tray item asks for them only once it is shown.
    ApplicationMenus* applicationMenus = nullptr;
    TrayMenuBarController* tray = nullptr;
    // The last argument builds the tray controller when the model calls it. It keeps the raw
    // pointer in `tray` and returns ownership to the model.
    AppModel model({runtime, preferences, accessibility, permissions, workspace, activation, diagnostics, engine,
                    meter, callWatcher, dock, startPrompt, micWatcher, calendarWatcher, notifier, alertSound, hotkey,
                    updates, transcripts, [&](AppModel& shared) {
                        auto made = std::make_unique<TrayMenuBarController>(
                            shared, preferences, runtime, makeStatusItem,
                            // Made when the item is first needed, once the settings window exists.
                            TrayMenuBarController::Commands{.showSettings = [] { SettingsWindowController::shared().show(); },
                                                            .exportSelectedTranscript =
                                                                [&shared] { shared.exportSelectedTranscript(); },
                                                            .quit = [] { QCoreApplication::quit(); },
                                                            .applicationMenus = [&applicationMenus] {
                                                                // Until `menus` is built near the end of main, this
                                                                // command gives the tray an empty list.
                                                                return applicationMenus ? applicationMenus->menusWithoutMenuBar()
                                                                                        : QList<QMenu*>{};
                                                            }});
                        tray = made.get();
                        return made;
                    }});
    AppModel::setShared(&model);

    FrameClock frames(runtime);
    X11Desktops desktops(X11Urgency::sessionDisplay());
    // Where neither a tray nor a global menu bar shows the application's menus, the panel's menu does.
    auto panelMenuTail = [&](QMenu& menu) {
        // `tray` is tested before it is used, because it stays null until the model has called its
        // factory.
        if (applicationMenus && !(tray && tray->itemShown())) applicationMenus->appendWithoutMenuBar(menu);
    };
    // The controller is returned as a shared_ptr<void>, so TellhavenApp can own it without knowing
    // its type. `recorderPanel` points into it and is valid only while that controller lives.
    auto makeRecorderPanel = [&](AppModel& shared) -> std::shared_ptr<void> {
        auto controller = std::make_shared<RecorderPanelController>(shared, preferences, runtime, frames, compositing,
                                                                    desktops, panelMenuTail);
        recorderPanel = &controller->panel();
        return controller;
    };
    // Read again on every call, so a window placed later sees screens added or removed since
    // launch; availableGeometry leaves out space taken by panels.
    auto screenAreas = [] {
        QList<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
        return areas;
    };
    SettingsWindowController settings(
        {model, runtime, preferences, diagnostics, alertSound, transcripts, updates, workspace, calendar, processes,
         feedUrl.host()},
        screenAreas);
    SettingsWindowController::setShared(&settings);
    FreedesktopNotificationPermission notificationPermission;
    WelcomeWindowController welcome({model, runtime, preferences, notifier, notificationPermission, updates, workspace,
                                      [&settings] { settings.show(); }, AppLinks::terms()},
                                     screenAreas);
    WelcomeWindowController::setShared(&welcome);
    AboutPanel about(workspace, system, AppLinks::tip());
    TellhavenApp::Windows windows;
    windows.showAbout = [&about] { about.show(); };
    windows.checkForUpdates = [&updates] { updates.checkForUpdates(); };
    windows.showSettings = [&settings] { settings.show(); };
    windows.showWelcome = [&welcome] { welcome.show(); };
    windows.openURL = [&workspace](const QUrl& url) { workspace.openURL(url); };
    // The recorder panel is made through makeRecorderPanel, which sets `recorderPanel` for
    // DesktopDock.
    TellhavenApp tellhaven(runtime, preferences, makeRecorderPanel, windows);
    ApplicationMenus menus(tellhaven, isOurs);
    // From here on the tray command and panelMenuTail see the menus; before this they found a null
    // pointer and left the menus out.
    applicationMenus = &menus;
    // Whether closing the last window quits the application is left to the delegate's rule.
    QApplication::setQuitOnLastWindowClosed(tellhaven.delegate.applicationShouldTerminateAfterLastWindowClosed());
    // Assigned only now, once everything it touches exists; the claim's callback waits for the
    // event loop, so it cannot run before this line.
    reopen = [&tellhaven] { tellhaven.delegate.applicationShouldHandleReopen(); };
    // Runs the launch steps directly, before the event loop starts.
    tellhaven.delegate.applicationDidFinishLaunching();

    int status = app.exec();
    // Runs after the loop ends but before any object on this stack is destroyed, while everything
    // built on the runtime still exists.
    runtime.shutDown();
    return status;
}
