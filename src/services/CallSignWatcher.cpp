/*
 * Spots signs of a call during a recording by comparing with a baseline. reset() stores the
 * running bundle identifiers and a count of on-screen windows per owner. Each later sample()
 * passes on, through clue(), any new application or any owner that gained windows whose name looks
 * like a call.
 */
#include "services/CallSignWatcher.h"

#include "automation/Diagnostics.h"
#include "platform/WindowList.h"
#include "platform/Workspace.h"

namespace tellhaven {

CallSignWatcher::CallSignWatcher(Workspace& workspace, WindowList& windows, Diagnostics& diagnostics)
    : workspace_(workspace), windows_(windows), diagnostics_(diagnostics) {}

// Case-insensitive. "phone" must match the whole text, while the other words may appear anywhere,
// so "com.apple.FaceTime" and "FaceTime" both match.
bool CallSignWatcher::looksLikeCall(const QString& text) {
    const QString lower = text.toLower();
    return lower.contains("facetime") || lower.contains("mobilephone") || lower == "phone" ||
           lower.contains("telephony") || lower.contains("incall");
}

QMap<QString, int> CallSignWatcher::windowOwners() {
    QMap<QString, int> counts;
    for (const QString& owner : windows_.onScreenOwners()) ++counts[owner];
    return counts;
}

void CallSignWatcher::reset() {
    baselineApps_.clear();
    for (const RunningApplication& app : workspace_.allRunningApplications())
        if (!app.bundleIdentifier.isEmpty()) baselineApps_.insert(app.bundleIdentifier);
    baselineWindows_ = windowOwners();
    sawClue_ = false;
}

void CallSignWatcher::sample() {
    for (const RunningApplication& app : workspace_.allRunningApplications()) {
        if (app.bundleIdentifier.isEmpty() || baselineApps_.contains(app.bundleIdentifier)) continue;
        if (looksLikeCall(app.bundleIdentifier)) clue(app.bundleIdentifier + " started");
    }
    const QMap<QString, int> owners = windowOwners();
    for (auto it = owners.begin(); it != owners.end(); ++it) {
        // Only growth counts. With 2 windows at reset, 2 now is skipped and 3 is checked, and an
        // owner that closed windows is never looked at.
        if (it.value() <= baselineWindows_.value(it.key(), 0)) continue;
        if (looksLikeCall(it.key())) clue(it.key() + " window appeared");
    }
}

// Only the first sign of a recording is written down.
void CallSignWatcher::clue(const QString& what) {
    if (sawClue_) return;
    sawClue_ = true;
    diagnostics_.record("Call sign during recording: " + what);
}

}  // namespace tellhaven
