#include "automation/VoiceMemosAX.h"

#include "automation/VoiceMemosLabels.h"

#include <algorithm>

// How the recording an operation acts on is told from every other one. The recorder offers no
// handle on a recording, so each rule reads what its list rows show; where the rows cannot single
// it out, nothing is typed or pressed.

namespace tellhaven {

// Exactly the title: "New Recording" is not the title of "New Recording 2, …", nor "Memo" of
// "Memo - Bob, …". Without a label the title ends at a comma.
bool VoiceMemosAX::isTitled(const Row& row, const QString& title) {
    if (title.isEmpty() || !row.description) return false;
    if (row.label) return *row.label == title;
    return *row.description == title || row.description->startsWith(title + u',');
}

QString VoiceMemosAX::titleOf(const Row& row) {
    if (row.label) return *row.label;
    return row.description.value_or(QString()).section(u',', 0, 0);
}

// The stamp follows the title's own comma, so text after a longer title is never taken for it.
std::optional<QString> VoiceMemosAX::stampOf(const Row& row, const QString& title) {
    if (!isTitled(row, title) || !row.description->startsWith(title + u',')) return std::nullopt;
    return VoiceMemosLabels::stamp(*row.description, title);
}

QString VoiceMemosAX::detailOf(const Row& row, const QString& title) const {
    const QString key = rowKey(row);
    const QString owner = row.label.value_or(title);
    if (owner.isEmpty() || !key.startsWith(owner + u',')) return {};
    return key.sliced(owner.size() + 1).trimmed();
}

// With a stamp, the target is the row that holds it with the target's detail where it was among
// them when the stamp was last seen: a list keeps its order, and a newer recording cannot join them
// unseen without making them more. When one fewer is left, the titles tell which one went, where
// nothing else changed meanwhile; else whether it is still there is not known. When more, none is
// singled out. Without a stamp, the one row with the expected title.
VoiceMemosAX::RowMatch VoiceMemosAX::matchRow(const Scan& scan, const Target& target) const {
    const std::vector<Row>& rows = scan.listRows;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool candidate = target.stamp ? rows[i].description &&
                                                  VoiceMemosLabels::holds(*rows[i].description, target.stamp->text)
                                            : isTitled(rows[i], target.title);
        if (candidate) candidates.push_back(i);
    }
    if (!target.stamp)
        return candidates.size() == 1 ? RowMatch{candidates.front()} : RowMatch{std::nullopt, candidates.size() > 1};
    if (!target.stamp->detail.isEmpty())
        std::erase_if(candidates, [&](std::size_t i) { return detailOf(rows[i], target.title) != target.stamp->detail; });
    if (candidates.empty()) return {};
    const int holding = static_cast<int>(candidates.size());
    if (holding == target.stamp->sharedBy) return {candidates[std::size_t(target.stamp->newer)]};
    if (holding > target.stamp->sharedBy) return {std::nullopt, true};
    const QStringList& known = target.stamp->titles;
    if (holding + 1 != target.stamp->sharedBy || known.size() != target.stamp->sharedBy) return {std::nullopt, false, true};
    QStringList now;
    for (std::size_t i : candidates) now << titleOf(rows[i]);
    // Every row whose going leaves the titles seen now must say the same of the target.
    std::optional<std::optional<std::size_t>> verdict;
    for (qsizetype gone = 0; gone < known.size(); ++gone) {
        QStringList left = known;
        left.removeAt(gone);
        if (left != now) continue;
        const int newer = target.stamp->newer;
        const std::optional<std::size_t> row =
            gone == newer ? std::nullopt : std::optional(candidates[std::size_t(newer - (gone < newer ? 1 : 0))]);
        if (verdict && *verdict != row) return {std::nullopt, false, true};
        verdict = row;
    }
    if (!verdict) return {std::nullopt, false, true};
    return {*verdict};
}

VoiceMemosAX::Stamp VoiceMemosAX::restamp(const Scan& scan, std::size_t row, const Stamp& stamp,
                                          const QString& title) const {
    Stamp now = stamp;
    now.sharedBy = 0;
    now.titles.clear();
    for (std::size_t i = 0; i < scan.listRows.size(); ++i) {
        const Row& r = scan.listRows[i];
        if (!r.description || !VoiceMemosLabels::holds(*r.description, stamp.text)) continue;
        if (!stamp.detail.isEmpty() && detailOf(r, title) != stamp.detail) continue;
        if (i == row) now.newer = now.sharedBy;
        ++now.sharedBy;
        now.titles << titleOf(r);
    }
    return now;
}

// Missing only in a list that is shown and read whole: no list, or a row that cannot be read, says
// nothing about the recording.
std::optional<VoiceMemosAX::Presence> VoiceMemosAX::presenceIn(const std::optional<Scan>& scan,
                                                               const Target& target) const {
    if (!scan || !scan->hasList) return std::nullopt;
    const RowMatch match = matchRow(*scan, target);
    if (match.ambiguous) return Presence{false, {}, true};
    const bool unreadRow = std::any_of(scan->listRows.begin(), scan->listRows.end(),
                                       [](const Row& row) { return !row.description; });
    if (match.unsure || (!match.row && unreadRow)) return std::nullopt;
    if (!match.row) return Presence{};
    const QString title = titleOf(scan->listRows[*match.row]);
    return Presence{true, title, false, restamp(*scan, *match.row, *target.stamp, target.title)};
}

// The title field belongs to the one selected row; while a recording runs it belongs to that.
bool VoiceMemosAX::selectsTarget(const Scan& scan, const Target& target) const {
    if (scan.showsRecordingInProgress() || !scan.titleField) return false;
    const auto row = rowOf(scan, target);
    if (!row || !isTitled(scan.listRows[*row], target.title)) return false;
    for (std::size_t i = 0; i < scan.listRows.size(); ++i)
        if (scan.listRows[i].selected != (i == *row)) return false;
    return true;
}

bool VoiceMemosAX::showsTarget(const Scan& scan, const Target& target) const {
    return selectsTarget(scan, target) && scan.titleFieldValue == target.title;
}

bool VoiceMemosAX::isGone(const Target& target) {
    if (!target.stamp) return false;
    const auto presence = presenceIn(scanAll(), target);
    return presence && !presence->listed && !presence->alike;
}

// A transcript that becomes available meanwhile changes a row's description, not the recording.
QString VoiceMemosAX::rowKey(const Row& row) const {
    QString key = row.description.value_or(QString());
    const qsizetype comma = key.lastIndexOf(u',');
    if (comma >= 0 && p_.labels.transcriptionAvailable().contains(key.sliced(comma + 1).trimmed())) key.truncate(comma);
    return key;
}

// Each row before is matched, in order, by the first row after it that shows the same; the
// target's by the rest after its title, which a rename keeps. Rows left over were added.
std::optional<std::size_t> VoiceMemosAX::rowAfterRename(const Scan& before, std::size_t row, const Scan& after) const {
    std::optional<std::size_t> renamed;
    std::size_t next = 0;
    for (std::size_t i = 0; i < before.listRows.size(); ++i) {
        const Row& was = before.listRows[i];
        auto same = [&](const Row& now) { return i == row ? restOf(now) == restOf(was) : rowKey(now) == rowKey(was); };
        while (next < after.listRows.size() && !same(after.listRows[next])) {
            // Only a row the list did not hold before can have been added.
            const QString key = rowKey(after.listRows[next]);
            for (const Row& old : before.listRows)
                if (rowKey(old) == key) return std::nullopt;
            ++next;
        }
        if (next == after.listRows.size()) return std::nullopt;
        if (i == row) renamed = next;
        ++next;
    }
    return renamed;
}

// Done only when the list is seen with exactly the target's row gone. A row from further down
// moves up into view when the list is longer than the rows read.
VoiceMemosAX::Deletion VoiceMemosAX::deletionIn(const Scan& before, std::size_t row, const Scan& after,
                                                const Target& target) const {
    if (!after.hasList) return Deletion::stillShown;
    QStringList expected, seen;
    for (std::size_t i = 0; i < before.listRows.size(); ++i)
        if (i != row) expected << rowKey(before.listRows[i]);
    for (const Row& r : after.listRows) seen << rowKey(r);
    const bool full = before.listRows.size() == std::size_t(rowsReadAtMost);
    if (seen == expected || (full && seen.size() == expected.size() + 1 && seen.mid(0, expected.size()) == expected))
        return Deletion::done;
    const auto still = rowOf(after, target);
    if (still && isTitled(after.listRows[*still], target.title)) return Deletion::stillShown;
    return Deletion::othersChanged;
}

}  // namespace tellhaven
