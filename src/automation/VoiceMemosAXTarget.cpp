#include "automation/VoiceMemosAX.h"

#include "automation/VoiceMemosLabels.h"

#include <algorithm>
#include <map>

namespace tellhaven {

namespace {

constexpr int stampChecks = 12;
constexpr int targetPasses = 40;
// The recorder gets about 2 s to show the recording by itself before the newest row is pressed.
constexpr int firstRowPressPass = 9;
constexpr double checkPause = 0.25;

// A row's length in seconds, from its last part ("0:42", "1:02:03"); none when it shows none.
std::optional<int> lengthIn(const QString& rest) {
    const QStringList parts = rest.section(u',', -1).trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    int total = 0;
    for (const QString& part : parts) {
        bool number = false;
        const int value = part.toInt(&number);
        if (!number || value < 0) return std::nullopt;
        total = total * 60 + value;
    }
    return total;
}

}  // namespace

Task<VoiceMemosAX::StampLookup> VoiceMemosAX::stamp(QString forTitle, std::optional<Stop> stop) {
    co_return co_await runOn(p_.runtime.actor(), stampOnActor(std::move(forTitle), std::move(stop)));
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

// What the last check saw decides when no check finds it: a list seen once says nothing about a
// later silence.
Task<VoiceMemosAX::StampLookup> VoiceMemosAX::stampOnActor(QString title, std::optional<Stop> stop) {
    const Instant end = checksEnd(stampChecks);
    StampLookup last;
    bool reopened = false;
    for (int check = 1; check <= stampChecks && p_.runtime.now() < end; ++check) {
        auto scan = scanAll();
        if (scan && scan->windowCount == 0 && !reopened) {
            reopened = true;
            scan = co_await reopenWindow();
        }
        // A recording made meanwhile may take the title that has just been freed.
        if (scan && scan->showsRecordingInProgress()) co_return StampLookup{};
        bool decided = false;
        last = scan && scan->hasList ? lookUpIn(*scan, title, stop, decided) : StampLookup{};
        if (decided) co_return last;
        co_await sleepFor(seconds(checkPause));
    }
    co_return last;
}

// Without a stop, only the newest row is read: an older recording with the same title gives no
// stamp. With one, the recording is the row listed since the stop, whatever its title now; a row
// from elsewhere that arrived meanwhile is told from it by its length, and where nothing tells
// them apart, neither is taken.
VoiceMemosAX::StampLookup VoiceMemosAX::lookUpIn(const Scan& scan, const QString& title,
                                                 const std::optional<Stop>& stop, bool& decided) const {
    using Kind = StampLookup::Kind;
    const std::vector<Row>& rows = scan.listRows;
    auto found = [&](std::size_t row) {
        decided = true;
        const QString current = stop ? titleOf(rows[row]) : title;
        const auto stamp = stampIn(scan, row, current);
        return stamp ? StampLookup{Kind::stamp, stamp, current} : StampLookup{Kind::alike, {}, {}};
    };
    if (!stop) {
        if (!rows.empty() && stampOf(rows.front(), title)) return found(0);
        const bool titled = std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return isTitled(row, title); });
        return {titled ? Kind::unknown : Kind::unlisted, {}, {}};
    }

    // Of the rows with one rest, those beyond the number listed before are new: the newest, on top.
    // Without the rows before, the rows under the title it stopped with.
    std::map<QString, int> left;
    for (const QString& rest : stop->rowsBefore.value_or(QStringList())) ++left[rest];
    std::map<QString, int> listed;
    for (const Row& row : rows) {
        // A row that cannot be read may be the recording.
        if (!row.description) return {};
        ++listed[restOf(row)];
    }
    auto fits = [&](const QString& rest) {
        const auto length = lengthIn(rest);
        return !length || (*length + 1 >= int(stop->shortest) && *length <= stop->longest + 1);
    };
    // A row listed before that looks like it may have gone since, leaving the recording uncounted
    // in its place.
    const bool maskable = std::any_of(left.begin(), left.end(), [&](const auto& entry) { return fits(entry.first); });
    std::vector<std::size_t> fresh, fitting;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString rest = restOf(rows[i]);
        const bool isNew = listed[rest]-- > left[rest];
        if (stop->rowsBefore ? !isNew : !isTitled(rows[i], title)) continue;
        fresh.push_back(i);
        if (fits(rest)) fitting.push_back(i);
    }
    // No new row: deleted, unless a row under its title may be it after all (a row like it that
    // was listed before may have been deleted meanwhile). Without the rows before, it may have
    // been retitled.
    const bool titledRow = std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return isTitled(row, title); });
    if (fresh.empty()) return {stop->rowsBefore && !titledRow && !maskable ? Kind::unlisted : Kind::unknown, {}, {}};
    // The first list that shows new rows decides: any row listed later may have come from elsewhere.
    decided = true;
    if (fitting.empty()) return {Kind::unknown, {}, {}};
    if (fitting.size() > 1) return {Kind::alike, {}, {}};
    // A new row under the title it stopped with, beside one under another title: either may be it.
    const auto titledAsStopped = std::count_if(fresh.begin(), fresh.end(), [&](std::size_t i) { return isTitled(rows[i], title); });
    if (titledAsStopped > 0 && !isTitled(rows[fitting.front()], title)) return {Kind::alike, {}, {}};
    const Row& row = rows[fitting.front()];
    const bool aloneSelected = std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.selected; }) == 1;
    if (stop->late && !(isTitled(row, title) && row.selected && aloneSelected)) return {Kind::unknown, {}, {}};
    if (maskable && !isTitled(row, title)) return {Kind::unknown, {}, {}};
    return found(fitting.front());
}

// A twin with the same title, stamp and detail could later pass for it, so then there is no stamp;
// nor when the last row read holds the stamp, since a count cut off there stays the same when a
// newer recording pushes one out of view, and would then single out the newer one.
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
    const bool cutOff = rows.size() == std::size_t(rowsReadAtMost) && rows.back().description &&
                        VoiceMemosLabels::holds(*rows.back().description, *text);
    if (twins > 1 || cutOff) return std::nullopt;
    return restamp(scan, row, Stamp{*text, static_cast<int>(sharedBy), detail}, title);
}

bool VoiceMemosAX::bindToTitle(Target& target, const Scan& scan) const {
    const RowMatch match = matchRow(scan, target);
    if (!match.row) return false;
    if (auto stamp = stampIn(scan, *match.row, target.title)) target.stamp = stamp;
    return true;
}

// Running without a window, the recorder is asked to show it again, as a launch does after a quit.
Task<std::optional<VoiceMemosAX::Scan>> VoiceMemosAX::reopenWindow() {
    co_await launch();
    co_return scanAll();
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
        auto scan = scanAll();
        if (scan && scan->windowCount == 0 && !search.reopened) {
            search.reopened = true;
            scan = co_await reopenWindow();
        }
        search.unanswered = !scan && runningApp();
        if (scan && !target.stamp && !search.bound && scan->hasList) {
            search.bound = true;
            search.unmatched = !bindToTitle(target, *scan);
        }
        if (search.unmatched) co_return std::nullopt;
        // Once two rows could be it, either may be it from then on, whatever the list shows later;
        // once it is gone, a row that comes to hold its stamp is another.
        if (const auto presence = target.stamp ? presenceIn(scan, target) : std::nullopt) {
            search.alike = search.alike || presence->alike;
            search.gone = search.gone || (!presence->listed && !presence->alike);
        }
        if (search.alike || search.gone) co_return std::nullopt;
        if (scan) {
            // Followed pass by pass, so that a row that goes is told by the titles left.
            if (const auto row = target.stamp ? rowOf(*scan, target) : std::nullopt)
                target.stamp = restamp(*scan, *row, *target.stamp, target.title);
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
    if (search.alike) return Result::alike();
    if (search.gone || isGone(target)) return Result::gone();
    if (search.unanswered) return Result::noAnswer();
    return Result::notFound();
}

VoiceMemosAX::Result VoiceMemosAX::withdrawn() {
    return Result::failed(QStringLiteral("Stopped: the naming ended first."));
}

}  // namespace tellhaven
