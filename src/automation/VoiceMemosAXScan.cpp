/*
 * Reads the recorder's accessibility tree into one Scan snapshot by walking each window from
 * windowList depth-first, filling the shared Scan as elements are met. The recordings list stops
 * the descent, and its rows are copied with their description, first input label and selection.
 * Buttons are recognised by identifier or by a localized Done or Delete description. When several
 * elements match one slot, the one found later in the walk overwrites the earlier.
 */
#include "automation/VoiceMemosAX.h"

#include "automation/VoiceMemosLabels.h"

namespace tellhaven {

// Returns none only when the window list can't be read; zero windows still give a Scan with
// windowCount 0, which callers take as a cue to reopen the window.
std::optional<VoiceMemosAX::Scan> VoiceMemosAX::scanAll() {
    auto found = windowList();
    if (!found) return std::nullopt;
    Scan scan;
    scan.windowCount = static_cast<int>(found->size());
    for (const AXElement& window : *found) walk(window, 0, scan);
    return scan;
}

// A missing attribute, an empty list or a first entry that is not a string all give none.
std::optional<QString> VoiceMemosAX::firstLabel(const AXElement& element) {
    AXValue value;
    if (p_.accessibility.copyAttributeValue(element, "AXUserInputLabels", value) != AXError::success) return std::nullopt;
    const AXList* labels = value.list();
    if (!labels || labels->empty()) return std::nullopt;
    if (const QString* label = labels->front().string()) return *label;
    return std::nullopt;
}

void VoiceMemosAX::walk(const AXElement& element, int depth, Scan& scan) {
    auto identifier = string(element, "AXIdentifier");
    if (identifier == QStringLiteral("RecordingsList")) {
        // The rows are read, never walked into. Every row is read, so that no recording can slide
        // into view from below and pass for one that was counted.
        AXValue value;
        const auto rows = p_.accessibility.copyAttributeValue(element, "AXChildren", value) == AXError::success
                              ? elementList(value)
                              : std::nullopt;
        if (!rows) return;
        scan.hasList = true;
        if (rows->empty()) return;
        scan.topRowElement = rows->front();
        scan.topRow = string(rows->front(), "AXDescription");
        QStringList descriptions;
        std::vector<Row> taken;
        // Up to rowsReadAtMost rows go into listRows, undescribed ones included, while rows gets
        // only the described rows among the first rowsTaken.
        for (std::size_t i = 0; i < rows->size() && i < std::size_t(rowsReadAtMost); ++i) {
            const AXElement& e = (*rows)[i];
            Row row{e, string(e, "AXDescription"), firstLabel(e), boolean(e, "AXSelected")};
            if (row.description && i < std::size_t(rowsTaken)) descriptions << *row.description;
            taken.push_back(std::move(row));
        }
        scan.rows = descriptions;
        scan.listRows = std::move(taken);
        return;
    }

    auto role = string(element, "AXRole");
    if (role == QStringLiteral("AXButton")) {
        if (identifier == QStringLiteral("PauseButton")) {
            scan.hasPause = true;
            scan.pauseButton = element;
        } else if (identifier == QStringLiteral("ResumeButton")) {
            scan.hasResume = true;
            scan.resumeButton = element;
        } else if (identifier == QStringLiteral("RecordButton")) {
            scan.recordButton = element;
        }
        if (auto description = string(element, "AXDescription")) {
            if (p_.labels.done().contains(*description)) scan.done = element;
            if (p_.labels.delete_().contains(*description)) scan.deleteButton = element;
        }
    } else if (role == QStringLiteral("AXTextField")) {
        auto description = string(element, "AXDescription");
        // The title field is known by what it lacks: any identifier, subrole or non-empty
        // description rules a text field out.
        bool isTitleField = !identifier && !string(element, "AXSubrole") && (!description || description->isEmpty());
        if (isTitleField) {
            scan.titleField = element;
            scan.titleFieldValue = string(element, "AXValue");
        }
    }

    // Children of an element at deepestLevel are never visited.
    if (depth >= deepestLevel) return;
    for (const AXElement& child : children(element)) walk(child, depth + 1, scan);
}

}  // namespace tellhaven
