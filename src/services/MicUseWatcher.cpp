/*
 * Every 2 s on the main thread, reports the call applications, and the browsers when allowed, that
 * start capturing the microphone. poll() reads the preferences, gets the capturing processes
 * through currentInputApps(), maps each to an application with owningApp(), filters and
 * deduplicates them, and compares the result with active_. The first answered poll only sets
 * active_, so calls already running are not reported. Turning prompts off clears active_, so
 * turning them on again takes a fresh baseline.
 */
#include "services/MicUseWatcher.h"

#include "platform/MicUsage.h"
#include "platform/Preferences.h"
#include "platform/Processes.h"
#include "runtime/Polling.h"
#include "runtime/Runtime.h"

#include <algorithm>

namespace tellhaven {

namespace {

constexpr double pollInterval = 2;
// The capturing process and up to seven of its ancestors.
constexpr int climbLimit = 8;
constexpr auto safari = "com.apple.Safari";
constexpr auto webKitPrefix = "com.apple.WebKit";

}  // namespace

const QSet<QString> MicUseWatcher::callApps{
    "us.zoom.xos",
    "com.microsoft.teams2",
    "com.microsoft.teams",
    "com.apple.FaceTime",
    "com.cisco.webexmeetingsapp",
    "Cisco-Systems.Spark",
    "com.tinyspeck.slackmacgap",
    "com.hnc.Discord",
    "com.skype.skype",
    "net.whatsapp.WhatsApp",
    "org.whispersystems.signal-desktop",
    "ru.keepcoder.Telegram",
    "com.logmein.GoToMeeting",
    "com.google.meet",
};

const QSet<QString> MicUseWatcher::browsers{
    "com.google.Chrome",
    "com.apple.Safari",
    "org.mozilla.firefox",
    "company.thebrowser.Browser",
    "com.microsoft.edgemac",
    "com.brave.Browser",
    "com.operasoftware.Opera",
    "com.vivaldi.Vivaldi",
};

MicUseWatcher::MicUseWatcher(Runtime& runtime, Preferences& preferences, MicUsage& usage, Processes& processes)
    : runtime_(runtime), preferences_(preferences), usage_(usage), processes_(processes) {}

MicUseWatcher::~MicUseWatcher() {
    if (task_) task_->cancel();
}

void MicUseWatcher::start() {
    if (task_) return;
    task_ = spawn(runtime_.main(), pollEvery(seconds(pollInterval), alive_, [this, alive = std::weak_ptr<int>(alive_)] { return poll(alive); }));
}

Task<> MicUseWatcher::poll(std::weak_ptr<int> alive) {
    if (!preferences_.boolValue("callPrompts")) {
        active_.reset();
        co_return;
    }
    const bool browsersToo = preferences_.boolValue("callPromptBrowsers");
    const QStringList neverList = preferences_.stringListValue("neverPromptApps");
    const QSet<QString> never(neverList.begin(), neverList.end());

    // Suspends until the answer arrives, and the watcher may be destroyed meanwhile, hence the
    // expiry check that follows.
    std::optional<std::vector<Source>> sources = co_await currentInputApps();
    if (alive.expired()) co_return;
    // An unanswered question says nothing about who uses the microphone: taken as nobody, it
    // would offer every call still going on at the next answer.
    if (!sources) co_return;

    std::vector<Source> kept;
    QSet<QString> current;
    for (const Source& source : *sources) {
        // A bundle ID is kept once, even when several processes capture for it. Applications on
        // the never list are dropped even when they are in the call or browser set.
        const bool wanted = callApps.contains(source.bundleID) || (browsersToo && browsers.contains(source.bundleID));
        if (!wanted || never.contains(source.bundleID) || current.contains(source.bundleID)) continue;
        current.insert(source.bundleID);
        kept.push_back(source);
    }

    // Only IDs absent from the last answered poll are reported, so an application that stops
    // capturing and later resumes is reported again.
    if (active_) {
        std::vector<Source> fresh;
        for (const Source& source : kept)
            if (!active_->contains(source.bundleID)) fresh.push_back(source);
        // By code point, so upper case comes before lower case.
        std::sort(fresh.begin(), fresh.end(), [](const Source& a, const Source& b) { return a.bundleID < b.bundleID; });
        for (const Source& source : fresh)
            if (onNewSource) onNewSource(source);
    }
    // The baseline holds only kept IDs, so an application filtered out now, such as a browser with
    // browser prompts off, is reported if it becomes wanted while still capturing.
    active_ = std::move(current);
}

Task<std::optional<std::vector<MicWatcher::Source>>> MicUseWatcher::currentInputApps() {
    auto ask = [this](std::function<void(std::optional<MicUsage::Pids>)> answer) {
        usage_.capturingProcesses(std::move(answer));
    };
    std::optional<MicUsage::Pids> pids = co_await awaitCallback<std::optional<MicUsage::Pids>>(ask);
    // nullopt means the question went unanswered, which poll() keeps apart from an empty list
    // meaning nobody captures.
    if (!pids) co_return std::nullopt;
    std::vector<Source> sources;
    // Processes with no owning application are left out, and two processes of one application give
    // two entries.
    for (std::int64_t pid : *pids)
        if (auto source = owningApp(pid)) sources.push_back(std::move(*source));
    co_return sources;
}

std::optional<MicWatcher::Source> MicUseWatcher::owningApp(std::int64_t pid) {
    auto asSource = [](const ProcessApplication& app) {
        return Source{app.bundleIdentifier, app.localizedName.isEmpty() ? app.bundleIdentifier : app.localizedName};
    };

    std::int64_t p = pid;
    // Climbs from the process through its parents until a regular application with an identifier
    // is found. The climb stops at process 1 or at an unknown parent.
    for (int step = 0; step < climbLimit; ++step) {
        // A regular application without an identifier does not end the climb.
        const auto app = processes_.application(p);
        // Helpers that are not regular applications, and processes with no application info, are
        // passed over on the way up.
        if (app && app->regular && !app->bundleIdentifier.isEmpty()) return asSource(*app);
        const auto parent = processes_.parent(p);
        if (!parent || *parent <= 1) break;
        p = *parent;
    }

    // A Safari tab captures in a WebKit process that Safari does not own as a parent.
    const auto own = processes_.application(pid);
    if (!own || !own->bundleIdentifier.startsWith(webKitPrefix)) return std::nullopt;
    const auto safariApp = processes_.runningApplication(safari);
    if (!safariApp) return std::nullopt;
    return Source{safari, safariApp->localizedName.isEmpty() ? QString("Safari") : safariApp->localizedName};
}

}  // namespace tellhaven
