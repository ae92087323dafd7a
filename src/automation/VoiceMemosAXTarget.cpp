#include "automation/VoiceMemosAX.h"

#include "automation/VoiceMemosLabels.h"

#include <algorithm>

namespace tellhaven {

namespace {

constexpr int stampChecks = 12;
constexpr int targetPasses = 40;
// The recorder gets about 2 s to show the recording by itself before the newest row is pressed.
constexpr int firstRowPressPass = 9;
constexpr double checkPause = 0.25;

}  // namespace

Task<VoiceMemosAX::StampLookup> VoiceMemosAX::stamp(QString forTitle) {
    co_return co_await runOn(p_.runtime.actor(), stampOnActor(std::move(forTitle)));
}

Task<std::optional<VoiceMemosAX::Presence>> VoiceMemosAX::recordingExists(QString title, Stamp stamp) {
    // Named: g++ 12 destroys a closure with captures of its own twice when it is a co_await operand.
    auto check = [this, target = Target{title, stamp}] { return presenceIn(scanAll(), target); };
    co_return co_await runOn(p_.runtime.actor(), check);
}

Instant VoiceMemosAX::checksEnd(int checks) const {
    // A silent recorder makes every check wait out the time-out: the wait keeps its paced length.
    return p_.runtime.now() + seconds(checks * checkPause + messagingTimeout);
}

// Only the newest row is read: an older recording with the same title gives no stamp.
Task<VoiceMemosAX::StampLookup> VoiceMemosAX::stampOnActor(QString title) {
    const Instant end = checksEnd(stampChecks);
    bool unlisted = false;
    for (int check = 1; check <= stampChecks && p_.runtime.now() < end; ++check) {
        const auto scan = scanAll();
        // A recording made meanwhile may take the title that has just been freed.
        if (scan && scan->showsRecordingInProgress()) co_return StampLookup{};
        if (scan && !scan->listRows.empty() && stampOf(scan->listRows.front(), title))
            co_return StampLookup{stampIn(*scan, 0, title), false};
        unlisted = scan && scan->hasList &&
                   std::none_of(scan->listRows.begin(), scan->listRows.end(),
                                [&](const Row& row) { return isTitled(row, title); });
        co_await sleepFor(seconds(checkPause));
    }
    co_return StampLookup{std::nullopt, unlisted};
}

// A twin with the same title, stamp and detail could later pass for it, so then there is no stamp;
// nor when every row read shares them, since a count cut off there stays the same when a newer
// recording pushes one out of view, and would then single out the newer one.
std::optional<VoiceMemosAX::Stamp> VoiceMemosAX::stampIn(const Scan& scan, std::size_t row, const QString& title) const {
    const std::vector<Row>& rows = scan.listRows;
    const auto text = stampOf(rows[row], title);
    const QString detail = detailOf(rows[row], title);
    if (!text || detail.isEmpty()) return std::nullopt;
    auto shares = [&](const Row& r) {
        return r.description && VoiceMemosLabels::holds(*r.description, *text) && detailOf(r, title) == detail;
    };
    const auto sharedBy = std::count_if(rows.begin(), rows.end(), shares);
    const auto twins = std::count_if(rows.begin(), rows.end(), [&](const Row& r) { return shares(r) && isTitled(r, title); });
    const bool cutOff = rows.size() == std::size_t(rowsTaken) && shares(rows.back());
    if (twins > 1 || cutOff) return std::nullopt;
    return Stamp{*text, static_cast<int>(sharedBy), detail};
}

bool VoiceMemosAX::bindToTitle(Target& target, const Scan& scan) const {
    const RowMatch match = matchRow(scan, target);
    if (!match.row) return false;
    if (auto stamp = stampIn(scan, *match.row, target.title)) target.stamp = stamp;
    return true;
}

VoiceMemosAX::Search VoiceMemosAX::newSearch() const { return Search{targetPasses}; }

// Reentrant at every pause: each pass reads the tree afresh. Passes and the one row press are
// counted over the whole call, however often it looks again.
Task<std::optional<VoiceMemosAX::Scan>> VoiceMemosAX::waitForTarget(Target& target, Search& search) {
    const Instant end = checksEnd(search.passesLeft);
    while (search.passesLeft > 0 && p_.runtime.now() < end) {
        if (co_await currentTaskCancelled()) co_return std::nullopt;
        const int pass = targetPasses - --search.passesLeft;
        if (!runningApp()) {
            const bool launched = co_await launch();
            if (launched)
                p_.log.write(SystemLog::Level::defaultLevel, QStringLiteral("Voice Memos was not running; relaunched it"));
        }
        const auto scan = scanAll();
        search.unanswered = !scan && runningApp();
        if (scan && !target.stamp && !search.bound && scan->hasList) {
            search.bound = true;
            search.unmatched = !bindToTitle(target, *scan);
        }
        if (search.unmatched) co_return std::nullopt;
        if (scan) {
            if (showsTarget(*scan, target)) co_return scan;
            // Only the newest row, and only when it is certainly the target: a press selects.
            const auto row = rowOf(*scan, target);
            if (pass >= firstRowPressPass && !search.rowPressed && row == 0u &&
                isTitled(scan->listRows.front(), target.title)) {
                press(scan->listRows.front().element);
                p_.log.write(SystemLog::Level::defaultLevel, QStringLiteral("selected the newest recording in the list"));
                search.rowPressed = true;
            }
        }
        co_await sleepFor(seconds(checkPause));
    }
    co_return std::nullopt;
}

VoiceMemosAX::Result VoiceMemosAX::notShown(const Target& target, const Search& search) {
    if (isGone(target)) return Result::gone();
    if (search.unanswered) return Result::noAnswer();
    return Result::notFound();
}

VoiceMemosAX::Result VoiceMemosAX::withdrawn() {
    return Result::failed(QStringLiteral("Stopped: the naming ended first."));
}

}  // namespace tellhaven
