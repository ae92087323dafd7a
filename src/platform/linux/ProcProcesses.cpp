/*
 * Identifies running applications from /proc. application looks for a Flatpak scope in the
 * process's cgroup, else takes the file name of its executable, and looks either up in
 * knownApplications, which maps several ids and program names to one bundle identifier and display
 * name. parent reads the PPid line of status. runningApplication scans the numeric /proc entries
 * and returns the first process whose known bundle identifier matches. A file that can't be read,
 * as for a process that has exited, yields nullopt.
 */
#include "platform/linux/ProcProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <initializer_list>

namespace tellhaven {

namespace {

struct Known {
    std::initializer_list<const char*> names;  // Flatpak ids and program file names
    const char* bundleIdentifier;
    const char* name;
};

// The Linux builds of the call applications and browsers that offers know, under the identifiers
// they have where the offers were first made.
const std::array knownApplications{
    Known{{"us.zoom.Zoom", "zoom"}, "us.zoom.xos", "Zoom"},
    Known{{"com.github.IsmaelMartinez.teams_for_linux", "teams-for-linux"}, "com.microsoft.teams2", "Microsoft Teams"},
    Known{{"teams"}, "com.microsoft.teams", "Microsoft Teams classic"},
    Known{{"CiscoCollabHost"}, "Cisco-Systems.Spark", "Webex"},
    Known{{"com.slack.Slack", "slack"}, "com.tinyspeck.slackmacgap", "Slack"},
    Known{{"com.discordapp.Discord", "Discord", "discord"}, "com.hnc.Discord", "Discord"},
    Known{{"com.skype.Client", "skypeforlinux"}, "com.skype.skype", "Skype"},
    Known{{"org.signal.Signal", "signal-desktop"}, "org.whispersystems.signal-desktop", "Signal"},
    Known{{"org.telegram.desktop", "telegram-desktop", "Telegram"}, "ru.keepcoder.Telegram", "Telegram"},
    Known{{"com.google.Chrome", "chrome"}, "com.google.Chrome", "Google Chrome"},
    Known{{"org.mozilla.firefox", "firefox", "firefox-esr", "firefox-bin"}, "org.mozilla.firefox", "Firefox"},
    Known{{"com.microsoft.Edge", "msedge"}, "com.microsoft.edgemac", "Microsoft Edge"},
    Known{{"com.brave.Browser", "brave"}, "com.brave.Browser", "Brave Browser"},
    Known{{"com.opera.Opera", "opera"}, "com.operasoftware.Opera", "Opera"},
    Known{{"com.vivaldi.Vivaldi", "vivaldi-bin"}, "com.vivaldi.Vivaldi", "Vivaldi"},
};

QString procPath(std::int64_t pid, const char* entry) {
    // For example, pid 42 and "exe" give "/proc/42/exe".
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // An unreadable file reads as empty, so callers find no matching line in it.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// A process of a Flatpak application runs in a scope named after the application.
std::optional<QString> flatpakId(std::int64_t pid) {
    // For example, a line ending in "/app-flatpak-org.mozilla.firefox-1234.scope" captures
    // "org.mozilla.firefox"; the digits after the last hyphen are dropped.
    static const QRegularExpression scope(QStringLiteral("/app-flatpak-(.+)-\\d+\\.scope$"));
    for (const QByteArray& line : readAll(procPath(pid, "cgroup")).split('\n')) {
        const auto match = scope.match(QString::fromUtf8(line));
        // The first matching line wins.
        if (match.hasMatch()) return match.captured(1);
    }
    return std::nullopt;
}

std::optional<QString> programName(std::int64_t pid) {
    QString target = QFileInfo(procPath(pid, "exe")).symLinkTarget();
    // An empty target means the link couldn't be read.
    if (target.isEmpty()) return std::nullopt;
    // A program replaced while it runs still counts as itself.
    if (target.endsWith(QLatin1String(" (deleted)"))) target.chop(10);
    return QFileInfo(target).fileName();
}

}  // namespace

std::optional<ProcessApplication> ProcProcesses::known(const QString& name) {
    for (const Known& app : knownApplications)
        for (const char* knownName : app.names)
            if (name == QLatin1String(knownName)) return ProcessApplication{app.bundleIdentifier, app.name, true};
    return std::nullopt;
}

std::optional<QString> ProcProcesses::applicationName(const QString& bundleIdentifier) {
    for (const Known& app : knownApplications)
        if (bundleIdentifier == QLatin1String(app.bundleIdentifier)) return QString(app.name);
    return std::nullopt;
}

std::optional<ProcessApplication> ProcProcesses::application(std::int64_t pid) {
    // Zero and negative ids are refused without touching /proc.
    if (pid <= 0) return std::nullopt;
    // A Flatpak process is judged by its id alone: an unknown id doesn't fall back to the
    // program's name.
    if (const auto id = flatpakId(pid)) return known(*id);
    if (const auto program = programName(pid)) return known(*program);
    return std::nullopt;
}

// From "status", whose lines have fixed labels: "stat" puts the process's own name, which may hold
// spaces and parentheses, before the parent.
std::optional<std::int64_t> ProcProcesses::parent(std::int64_t pid) {
    if (pid <= 0) return std::nullopt;
    for (const QByteArray& line : readAll(procPath(pid, "status")).split('\n')) {
        if (!line.startsWith("PPid:")) continue;
        bool ok = false;
        // For example, the line "PPid:\t1" gives 1.
        const qint64 parent = line.mid(5).trimmed().toLongLong(&ok);
        if (ok) return parent;
    }
    return std::nullopt;
}

std::optional<ProcessApplication> ProcProcesses::runningApplication(const QString& bundleIdentifier) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        // Entries that aren't numbers, such as "self", are skipped.
        if (!isPid) continue;
        auto app = application(pid);
        // The first match in directory order wins; further processes of the same application
        // aren't examined.
        if (app && app->bundleIdentifier == bundleIdentifier) return app;
    }
    return std::nullopt;
}

}  // namespace tellhaven
