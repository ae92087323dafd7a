/*
 * Reads the recordings list and its rows through the accessibility tree. waitForList polls for the
 * element whose identifier is RecordingsList. listRowsOnActor then parses up to a limit of its
 * children with info, which splits each description into the title taken from the row's input
 * labels and the remaining text, and drops a trailing "transcription available" label. Every
 * search walks each window depth-first to a bounded depth, never descending into the list. Titles
 * are matched one character at a time under NFC normalization, so differently composed accents
 * still match.
 */
#include "automation/VoiceMemosAX.h"

#include "automation/VoiceMemosLabels.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace tellhaven {

namespace {

// Six tries with a 0.4 second pause after each cost 2.4 seconds of waiting when the list never
// appears.
constexpr int listTries = 6;
constexpr double listPause = 0.4;

// The plain comparison is tried first; both sides are normalized only when it fails, so a
// precomposed é equals e followed by a combining accent.
bool sameText(QStringView text, QStringView other) {
    return text == other || text.toString().normalized(QString::NormalizationForm_C) ==
                                other.toString().normalized(QString::NormalizationForm_C);
}

// Where the description goes on after `title` when it begins with it, character by character.
std::optional<qsizetype> afterTitle(const QString& description, const QString& title) {
    // When the code units match outright, the title ends exactly at its own length.
    if (description.startsWith(title)) return title.size();
    // Otherwise both strings are walked one grapheme at a time, so the returned offset is in the
    // description's code units. For example, a precomposed "Café" of 4 units matched against
    // "Cafe" plus a combining accent gives 5.
    QTextBoundaryFinder titleCharacters(QTextBoundaryFinder::Grapheme, title);
    QTextBoundaryFinder rowCharacters(QTextBoundaryFinder::Grapheme, description);
    qsizetype titleStart = 0, rowStart = 0;
    for (qsizetype titleEnd = titleCharacters.toNextBoundary(); titleEnd > 0;
         titleEnd = titleCharacters.toNextBoundary()) {
        // A description that runs out before the title does returns -1 here and fails the match.
        const qsizetype rowEnd = rowCharacters.toNextBoundary();
        if (rowEnd < 0 || !sameText(QStringView(title).sliced(titleStart, titleEnd - titleStart),
                                    QStringView(description).sliced(rowStart, rowEnd - rowStart)))
            return std::nullopt;
        titleStart = titleEnd;
        rowStart = rowEnd;
    }
    return rowStart;
}

bool isCommaOrSpace(QChar c) { return c == u',' || c == u' '; }

// Spaces, tabs and the other space separators, never a line break.
bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// The predicate is applied from the front, then from the back; the middle is never touched.
QStringView trimmedWhile(QStringView text, bool (*drop)(QChar)) {
    while (!text.isEmpty() && drop(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && drop(text.back())) text.chop(1);
    return text;
}

// The title is the first label, and only when every label is a string.
QString titleIn(const AXValue& labels) {
    // A missing or empty label list gives an empty title, and info rejects such a row.
    const AXList* list = labels.list();
    if (!list || list->empty()) return {};
    // A single label that isn't a string rejects the whole title.
    for (const AXValue& label : *list)
        if (!label.string()) return {};
    return *list->front().string();
}

}  // namespace

// RowKeys are equal when both title and time text match under the same normalization rule.
bool operator==(const VoiceMemosAX::RowKey& a, const VoiceMemosAX::RowKey& b) {
    return sameText(a.title, b.title) && sameText(a.when, b.when);
}

Task<std::optional<std::vector<VoiceMemosAX::RowInfo>>> VoiceMemosAX::listRows(int limit) {
    co_return co_await runOn(p_.runtime.actor(), listRowsOnActor(limit));
}

// Rows that do not parse still count against the limit.
Task<std::optional<std::vector<VoiceMemosAX::RowInfo>>> VoiceMemosAX::listRowsOnActor(int limit) {
    const auto list = co_await waitForList();
    if (!list) co_return std::nullopt;
    std::vector<RowInfo> rows;
    const std::vector<AXElement> children = this->children(*list);
    // A negative limit takes no rows. With a limit of 5, 8 children and 2 unparsable among the
    // first 5, three rows come back.
    const std::size_t taken = std::min(children.size(), static_cast<std::size_t>(std::max(limit, 0)));
    for (std::size_t i = 0; i < taken; ++i)
        if (auto row = info(children[i])) rows.push_back(std::move(*row));
    co_return rows;
}

// A pause follows the last try too, so that a missing list always costs the same wait.
Task<std::optional<AXElement>> VoiceMemosAX::waitForList() {
    for (int attempt = 1; attempt <= listTries; ++attempt) {
        // A list found on any try returns at once, with no pause.
        if (auto list = recordingsList()) co_return list;
        co_await sleepFor(seconds(listPause));
    }
    co_return std::nullopt;
}

// Windows are searched in order and the first accepted element wins.
std::optional<AXElement> VoiceMemosAX::find(const std::function<bool(const AXElement&)>& accepts) {
    for (const AXElement& window : windows())
        if (auto found = findFrom(window, 0, accepts)) return found;
    return std::nullopt;
}

// The list itself can be found, never its rows; elements below the deepest level are tested
// but not entered.
std::optional<AXElement> VoiceMemosAX::findFrom(const AXElement& element, int depth,
                                                const std::function<bool(const AXElement&)>& accepts) {
    if (accepts(element)) return element;
    if (string(element, QStringLiteral("AXIdentifier")) == QStringLiteral("RecordingsList")) return std::nullopt;
    if (depth > deepestLevel) return std::nullopt;
    for (const AXElement& child : children(element))
        if (auto found = findFrom(child, depth + 1, accepts)) return found;
    return std::nullopt;
}

std::optional<AXElement> VoiceMemosAX::recordingsList() {
    return find([this](const AXElement& e) {
        return string(e, QStringLiteral("AXIdentifier")) == QStringLiteral("RecordingsList");
    });
}

std::optional<AXElement> VoiceMemosAX::transcriptElement() {
    return find([this](const AXElement& e) {
        // A transcript is static text whose description is one of the loaded transcript-view
        // labels.
        if (string(e, QStringLiteral("AXRole")) != QStringLiteral("AXStaticText")) return false;
        const auto description = string(e, QStringLiteral("AXDescription"));
        return description && p_.labels.transcriptView().contains(*description);
    });
}

std::optional<AXElement> VoiceMemosAX::transcriptionButton() {
    return find([this](const AXElement& e) {
        if (string(e, QStringLiteral("AXRole")) != QStringLiteral("AXButton")) return false;
        const auto description = string(e, QStringLiteral("AXDescription"));
        return description && p_.labels.transcriptionButton().contains(*description);
    });
}

// An identifier or subrole that is present, even empty, makes another text field.
std::optional<QString> VoiceMemosAX::titleFieldValue() {
    // The first text field, across all windows, that has no description or an empty one is taken
    // as the title field.
    const auto field = find([this](const AXElement& e) {
        if (string(e, QStringLiteral("AXRole")) != QStringLiteral("AXTextField")) return false;
        if (string(e, QStringLiteral("AXIdentifier")) || string(e, QStringLiteral("AXSubrole"))) return false;
        const auto description = string(e, QStringLiteral("AXDescription"));
        return !description || description->isEmpty();
    });
    if (!field) return std::nullopt;
    return string(*field, QStringLiteral("AXValue"));
}

// A row reads "Title, date and time text, …[, Transcription available]".
std::optional<VoiceMemosAX::RowInfo> VoiceMemosAX::info(const AXElement& row) {
    const auto description = string(row, QStringLiteral("AXDescription"));
    if (!description) return std::nullopt;
    AXValue labels;
    // A failed read leaves labels empty, so titleIn gives an empty title and the row is rejected.
    if (p_.accessibility.copyAttributeValue(row, QStringLiteral("AXUserInputLabels"), labels) != AXError::success)
        labels = AXValue();
    const QString title = titleIn(labels);
    if (title.isEmpty()) return std::nullopt;
    const auto titleEnd = afterTitle(*description, title);
    if (!titleEnd) return std::nullopt;

    // The rest begins after the matched title, with its leading commas and spaces stripped.
    QStringView rest = QStringView(*description).sliced(*titleEnd);
    while (!rest.isEmpty() && isCommaOrSpace(rest.front())) rest = rest.sliced(1);
    // Longest first, so that one label ending in another is cut whole.
    QStringList available = p_.labels.transcriptionAvailable().values();
    // Ties in length fall back to alphabetical order, so the label that is cut does not depend on
    // set order.
    std::sort(available.begin(), available.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    bool ready = false;
    for (const QString& label : available) {
        // Empty labels are skipped because every string ends with one. Only one label is cut, and
        // finding it sets ready.
        if (label.isEmpty() || !rest.endsWith(label)) continue;
        rest.chop(label.size());
        ready = true;
        break;
    }
    // Commas and spaces are trimmed first, then tabs and other space separators, leaving the text
    // between the title and any transcription label.
    rest = trimmedWhile(trimmedWhile(rest, isCommaOrSpace), isBlank);
    // The key holds the title and the rest; the ready flag and the AXSelected state travel with
    // it.
    return RowInfo{{title, rest.toString()}, ready, boolean(row, QStringLiteral("AXSelected"))};
}

}  // namespace tellhaven
