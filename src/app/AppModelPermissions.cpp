#include "app/AppModel.h"

#include "automation/Diagnostics.h"
#include "platform/Accessibility.h"
#include "platform/AppActivation.h"
#include "platform/Permissions.h"
#include "platform/Workspace.h"
#include "services/AudioMeter.h"

#include <QCoreApplication>
#include <QUrl>

namespace tellhaven {

namespace {

constexpr auto privacySettings = "x-apple.systempreferences:com.apple.preference.security?";
// A panel click waits at most this long for the frontmost application's answer.
constexpr double frontmostQueryTimeout = 0.2;

// The answer is not used: the next tick reads the permission afresh.
Task<> askForMicrophone(AudioMeter& meter) { co_await meter.micAllowed(); }

// Nor here: the calendar watcher reads the access at every poll.
Task<> askForCalendar(CalendarWatcher& watcher) { co_await watcher.requestAccess(); }

}  // namespace

void AppModel::requestAccessibility() {
    // Its answer is not used either: the next tick reads the permission afresh.
    s_.accessibility.isProcessTrusted(true);
    openSettings("Privacy_Accessibility");
}

void AppModel::requestMicrophone() {
    if (s_.permissions.microphone() == PermissionStatus::notDetermined)
        spawn(s_.runtime.main(), askForMicrophone(s_.meter));
    else
        openSettings("Privacy_Microphone");
}

void AppModel::calendarPromptsToggled(bool on) {
    if (on) spawn(s_.runtime.main(), askForCalendar(s_.calendarWatcher));
}

void AppModel::openSettings(const QString& anchor) {
    const QUrl url(privacySettings + anchor, QUrl::StrictMode);
    if (url.isValid()) s_.workspace.openURL(url);
}

void AppModel::launchVoiceMemosIfNeeded() {
    if (!s_.workspace.runningApplications(VoiceMemosAX::bundleIdentifier).empty()) return;
    auto location = s_.workspace.urlForApplication(VoiceMemosAX::bundleIdentifier);
    if (!location) return;
    s_.workspace.openApplication(*location, false, [](std::optional<QString>) {});
}

void AppModel::bringVoiceMemosForward() {
    bringVoiceMemosForward([] {});
}

void AppModel::bringVoiceMemosForward(std::function<void()> done) {
    auto location = s_.workspace.urlForApplication(VoiceMemosAX::bundleIdentifier);
    if (!location) {
        done();
        return;
    }
    s_.workspace.openApplication(*location, true, [done = std::move(done)](std::optional<QString>) { done(); });
}

bool AppModel::frontmostAppIsFullScreen() const {
    const std::optional<RunningApplication> front = s_.workspace.frontmostApplication();
    if (!front || front->pid == QCoreApplication::applicationPid()) return false;
    const AXElement app = s_.accessibility.applicationElement(front->pid);
    s_.accessibility.setMessagingTimeout(app, frontmostQueryTimeout);
    AXValue window;
    if (s_.accessibility.copyAttributeValue(app, "AXFocusedWindow", window) != AXError::success || !window.element())
        return false;
    AXValue fullScreen;
    if (s_.accessibility.copyAttributeValue(*window.element(), "AXFullScreen", fullScreen) != AXError::success)
        return false;
    // Booleans come as the numbers 0 and 1; any other value or type says nothing.
    return fullScreen.number() && *fullScreen.number() == 1.0;
}

void AppModel::activateFromPanelClick() {
    if (s_.activation.isActive()) return;
    // A click on the floating panel must not pull the user out of a full-screen space.
    if (frontmostAppIsFullScreen()) return;
    const AXElement self = s_.accessibility.applicationElement(QCoreApplication::applicationPid());
    s_.accessibility.setAttributeValue(self, "AXFrontmost", true);
    s_.activation.activate();
}

void AppModel::runDiagnostics() { spawn(s_.runtime.main(), s_.diagnostics.runChecks(s_.ax)); }

}  // namespace tellhaven
