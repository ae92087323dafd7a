#include "platform/linux/DesktopLinks.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace tellhaven {

namespace {

constexpr auto settingsScheme = "x-apple.systempreferences";

// A desktop's settings program and its names for the panes the links open.
struct SettingsProgram {
    const char* program;
    const char* microphone;
    const char* notifications;
};

// In order of preference. Neither desktop has a pane for the accessibility or calendar
// permissions of the recorder platform: those links are dropped.
constexpr std::array<SettingsProgram, 2> settingsPrograms{{
    {"gnome-control-center", "microphone", "notifications"},
    {"systemsettings", "kcm_pulseaudio", "kcm_notifications"},
}};

// This desktop's name for the pane a settings link opens; empty when it has none.
const char* paneName(const SettingsProgram& settings, const QUrl& url) {
    if (url.path() == "com.apple.preference.security" && url.query() == "Privacy_Microphone")
        return settings.microphone;
    if (url.path() == "com.apple.Notifications-Settings.extension" && !url.hasQuery()) return settings.notifications;
    return "";
}

}  // namespace

DesktopLinks::Launcher DesktopLinks::system() {
    return Launcher{
        [](const QString& program) { return QStandardPaths::findExecutable(program); },
        // Detached with a fixed argument list: no shell ever reads it, and our exit does not end it.
        [](const QString& program, const QStringList& arguments) { QProcess::startDetached(program, arguments); },
        [](const QUrl& url) { QDesktopServices::openUrl(url); },
    };
}

DesktopLinks::DesktopLinks(Launcher launcher) : launcher_(std::move(launcher)) {}

void DesktopLinks::open(const QUrl& url) const {
    if (!url.isValid()) return;
    if (url.scheme() == settingsScheme) {
        openSettingsPane(url);
        return;
    }
    launcher_.openUrl(url);
}

void DesktopLinks::openSettingsPane(const QUrl& url) const {
    for (const SettingsProgram& settings : settingsPrograms) {
        const QString pane = paneName(settings, url);
        if (pane.isEmpty()) continue;
        const QString program = launcher_.findProgram(settings.program);
        if (program.isEmpty()) continue;
        launcher_.startDetached(program, {pane});
        return;
    }
}

}  // namespace tellhaven
