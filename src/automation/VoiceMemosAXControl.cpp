/*
 * Drives the recorder's Record, Pause, Resume and Done controls through the accessibility
 * interface, and reports whether any window shows a recording. Each public call hops onto the
 * runtime's actor with runOn and does its scanning and pressing there. Starting polls in rounds:
 * each round scans for the Record button and presses it, and launches the recorder on the first
 * round or whenever it isn't running. Rounds stop at a fixed count or a deadline. Stopping and
 * snapshots each rely on one scan.
 */
#include "automation/VoiceMemosAX.h"

namespace tellhaven {

namespace {

// 40 rounds with a quarter-second pause between them allow about ten seconds of waiting, plus
// whatever the scans and launches take.
constexpr int startChecks = 40;
constexpr double checkPause = 0.25;

}  // namespace

Task<std::optional<VoiceMemosAX::Snapshot>> VoiceMemosAX::snapshot() {
    co_return co_await runOn(p_.runtime.actor(), [this] { return snapshotNow(); });
}

Task<VoiceMemosAX::Result> VoiceMemosAX::startRecording() {
    co_return co_await runOn(p_.runtime.actor(), startOnActor());
}

Task<> VoiceMemosAX::pause() {
    co_await runOn(p_.runtime.actor(), [this] {
        // A failed scan or a missing Pause button makes this do nothing, and the caller is not
        // told.
        if (auto scan = scanAll(); scan && scan->pauseButton) press(*scan->pauseButton);
    });
}

Task<> VoiceMemosAX::resume() {
    co_await runOn(p_.runtime.actor(), [this] {
        if (auto scan = scanAll(); scan && scan->resumeButton) press(*scan->resumeButton);
    });
}

Task<bool> VoiceMemosAX::stopRecording() {
    co_return co_await runOn(p_.runtime.actor(), [this] { return stopNow(); });
}

bool VoiceMemosAX::press(const AXElement& element) {
    return p_.accessibility.performAction(element, QStringLiteral("AXPress")) == AXError::success;
}

// Each window is judged alone: Done in one window and Pause in another is no recording.
std::optional<VoiceMemosAX::Snapshot> VoiceMemosAX::snapshotNow() {
    // A recorder that isn't running gives an empty Snapshot; nullopt is kept for a window list
    // that couldn't be read.
    if (!runningApp()) return Snapshot{};
    auto found = windowList();
    if (!found) return std::nullopt;
    for (const AXElement& window : *found) {
        Scan scan;
        walk(window, 0, scan);
        // A window counts only when it shows Done together with Pause or Resume.
        if (!scan.done || !(scan.hasPause || scan.hasResume)) continue;
        // What the list holds while it records tells the recording from the rows around it once it stops.
        std::optional<QStringList> listed;
        if (scan.hasList) {
            listed.emplace();
            for (const Row& row : scan.listRows) listed->append(restOf(row));
        }
        return Snapshot{true, true, scan.hasResume, string(window, QStringLiteral("AXTitle")), listed};
    }
    return Snapshot{true, false, false, std::nullopt, std::nullopt};
}

// The first launch also reopens a running recorder's closed window; later ones only restart it.
Task<VoiceMemosAX::Result> VoiceMemosAX::startOnActor() {
    const Instant end = checksEnd(startChecks);
    bool unanswered = false;
    for (int check = 1;; ++check) {
        // The check comes before the launch, so a recorder that already shows Record is pressed
        // without being launched again.
        if (auto ended = startCheck(unanswered)) co_return *ended;
        if (check == 1 || !runningApp()) co_await launch();
        co_await sleepFor(seconds(checkPause));
        // The deadline is tested after the pause, so the last round still waits once before giving
        // up.
        if (check == startChecks || p_.runtime.now() >= end) {
            // Only the last round's scan decides this: if it went unanswered the result is
            // noAnswer rather than a failure.
            if (unanswered) co_return Result::noAnswer();
            note(QStringLiteral("Start: the Record button never appeared"));
            co_return Result::failed(QStringLiteral("Couldn't reach Voice Memos' Record button."));
        }
    }
}

std::optional<VoiceMemosAX::Result> VoiceMemosAX::startCheck(bool& unanswered) {
    // Reset on every call so that an earlier round's silence doesn't carry over; it becomes true
    // only when the recorder runs but the scan returns nothing.
    unanswered = false;
    if (!runningApp()) return std::nullopt;
    auto scan = scanAll();
    unanswered = !scan;
    if (!scan) return std::nullopt;
    if (scan->recordButton) {
        if (press(*scan->recordButton)) return Result::ok();
        return Result::failed(QStringLiteral("Voice Memos didn't accept the Record press."));
    }
    // Done without Record means a recording is already running, so start refuses instead of
    // waiting.
    if (scan->done) return Result::failed(QStringLiteral("Voice Memos is already recording."));
    return std::nullopt;
}

bool VoiceMemosAX::stopNow() {
    auto scan = scanAll();
    // False when the scan fails, Done is absent, or the press is rejected.
    if (scan && scan->done) return press(*scan->done);
    note(QStringLiteral("Stop: the Done button wasn't found"));
    return false;
}

}  // namespace tellhaven
