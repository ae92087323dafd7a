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

Task<std::optional<QString>> VoiceMemosAX::stamp(QString forTitle) {
    co_return co_await runOn(p_.runtime.actor(), stampOnActor(std::move(forTitle)));
}

Task<std::optional<bool>> VoiceMemosAX::recordingExists(QString stamp) {
    // Named: g++ 12 destroys a closure with captures of its own twice when it is a co_await operand.
    auto check = [this, stamp] { return recordingExistsNow(stamp); };
    co_return co_await runOn(p_.runtime.actor(), check);
}

// Only the newest row is read: an older recording with the same title gives no stamp.
Task<std::optional<QString>> VoiceMemosAX::stampOnActor(QString title) {
    for (int check = 1; check <= stampChecks; ++check) {
        if (auto scan = scanAll(); scan && scan->topRow)
            if (auto found = VoiceMemosLabels::stamp(*scan->topRow, title)) co_return found;
        co_await sleepFor(seconds(checkPause));
    }
    co_return std::nullopt;
}

std::optional<bool> VoiceMemosAX::recordingExistsNow(const QString& stamp) { return listsStamp(scanAll(), stamp); }

std::optional<bool> VoiceMemosAX::listsStamp(const std::optional<Scan>& scan, const QString& stamp) {
    if (!scan || (scan->rows.isEmpty() && !scan->titleField)) return std::nullopt;
    for (const QString& row : scan->rows)
        if (VoiceMemosLabels::holds(row, stamp)) return true;
    return false;
}

int VoiceMemosAX::rowsHolding(const QStringList& rows, const QString& stamp) {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const QString& row) { return VoiceMemosLabels::holds(row, stamp); }));
}

bool VoiceMemosAX::isGone(const std::optional<QString>& stamp) {
    return stamp && recordingExistsNow(*stamp) == false;
}

std::optional<QString> VoiceMemosAX::titleFieldValue(const Scan& scan) {
    if (!scan.titleField) return std::nullopt;
    return string(*scan.titleField, QStringLiteral("AXValue"));
}

bool VoiceMemosAX::isTarget(const Scan& scan, const QString& old, const std::optional<QString>& stamp, Proof proof) {
    const auto value = titleFieldValue(scan);
    if (!value) return false;
    if (proof == Proof::titleOrStamp && *value == old) return true;
    // A field that already shows another name is still known by the newest row that begins with it.
    if (!scan.topRow || !VoiceMemosLabels::begins(*scan.topRow, *value)) return false;
    if (proof == Proof::titleOrStamp) return !stamp || VoiceMemosLabels::holds(*scan.topRow, *stamp);
    return stamp && VoiceMemosLabels::holds(*scan.topRow, *stamp) && scan.topRowElement &&
           boolean(*scan.topRowElement, QStringLiteral("AXSelected"));
}

// Reentrant at every pause: each pass reads the tree afresh.
Task<std::optional<VoiceMemosAX::Scan>> VoiceMemosAX::waitForTarget(QString old, std::optional<QString> stamp,
                                                                    Proof proof) {
    bool rowPressed = false;
    for (int pass = 1; pass <= targetPasses; ++pass) {
        if (!runningApp()) {
            const bool launched = co_await launch();
            if (launched)
                p_.log.write(SystemLog::Level::defaultLevel, QStringLiteral("Voice Memos was not running; relaunched it"));
        }
        if (auto scan = scanAll()) {
            if (isTarget(*scan, old, stamp, proof)) co_return scan;
            // A different recording on top is never selected; one press per call at most.
            const bool newestMatches =
                scan->topRow && (VoiceMemosLabels::begins(*scan->topRow, old) ||
                                 (stamp && VoiceMemosLabels::holds(*scan->topRow, *stamp)));
            if (pass >= firstRowPressPass && !rowPressed && scan->topRowElement && newestMatches) {
                press(*scan->topRowElement);
                p_.log.write(SystemLog::Level::defaultLevel, QStringLiteral("selected the newest recording in the list"));
                rowPressed = true;
            }
        }
        co_await sleepFor(seconds(checkPause));
    }
    co_return std::nullopt;
}

}  // namespace tellhaven
