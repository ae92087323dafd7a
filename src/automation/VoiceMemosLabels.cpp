#include "automation/VoiceMemosLabels.h"

#include "platform/Bundles.h"
#include "automation/VoiceMemosAX.h"
#include "platform/Workspace.h"

#include <QTextBoundaryFinder>
#include <QVariant>

#include <vector>

namespace tellhaven {

namespace {

// Walks a text by user-perceived characters, so that a base letter and its combining marks
// count as one character, as they do for a reader. A comma is always a character of its own:
// the text is split at every comma first, since a character before it (an Arabic number sign,
// say) would otherwise take it in.
class Characters {
public:
    explicit Characters(const QString& text) : text_(text) {
        for (qsizetype start = 0;;) {
            const qsizetype comma = text.indexOf(u',', start);
            const qsizetype end = comma < 0 ? text.size() : comma;
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + start, end - start);
            for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary())
                ends_.push_back(start + next);
            if (comma < 0) break;
            ends_.push_back(comma + 1);
            start = comma + 1;
        }
    }
    bool atEnd() const { return next_ == ends_.size(); }
    qsizetype position() const { return begin_; }
    QStringView current() const { return QStringView(text_).sliced(begin_, ends_[next_] - begin_); }
    void advance() { begin_ = ends_[next_++]; }

private:
    const QString& text_;
    std::vector<qsizetype> ends_;  // where each character ends
    std::size_t next_ = 0;
    qsizetype begin_ = 0;
};

// A character is judged by its first code point, whatever marks follow it.
bool isLetterOrNumber(QStringView character) {
    char32_t first = character[0].unicode();
    if (QChar::isHighSurrogate(first) && character.size() > 1 && character[1].isLowSurrogate())
        first = QChar::surrogateToUcs4(character[0], character[1]);
    return QChar::isLetterOrNumber(first);
}

bool isComma(QStringView character) {
    return character == u",";
}

// Composed and decomposed spellings of the same text are the same text.
bool sameText(QStringView text, QStringView other) {
    return text == other || text.toString().normalized(QString::NormalizationForm_C) ==
                                other.toString().normalized(QString::NormalizationForm_C);
}

// Trims the tab and the space separators, but never a line break.
QStringView trimmed(QStringView text) {
    auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (!text.isEmpty() && blank(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back())) text.chop(1);
    return text;
}

// Moves `row` past `title` when the row begins with it; false otherwise.
bool passTitle(Characters& row, const QString& title) {
    if (title.isEmpty()) return false;
    for (Characters wanted(title); !wanted.atEnd(); wanted.advance(), row.advance())
        if (row.atEnd() || !sameText(row.current(), wanted.current())) return false;
    return row.atEnd() || !isLetterOrNumber(row.current());
}

// A table entry is a string, or per device kind, of which only the Mac's text applies here.
std::optional<QString> labelOf(const QVariant& entry) {
    if (entry.typeId() == QMetaType::QString) return entry.toString();
    if (entry.typeId() != QMetaType::QVariantMap) return {};
    const QVariant rule = entry.toMap().value(QStringLiteral("NSStringDeviceSpecificRuleType"));
    if (rule.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap byDevice = rule.toMap();
    for (const QVariant& text : byDevice)
        if (text.typeId() != QMetaType::QString) return {};
    if (!byDevice.contains(QStringLiteral("mac"))) return {};
    return byDevice.value(QStringLiteral("mac")).toString();
}

}  // namespace

VoiceMemosLabels::VoiceMemosLabels(Workspace& workspace, Bundles& bundles)
    : workspace_(workspace), bundles_(bundles) {}

const QSet<QString>& VoiceMemosLabels::done() const {
    return get(doneLabels_, {"AX_DONE_BUTTON"}, "Done");
}

const QSet<QString>& VoiceMemosLabels::delete_() const {
    return get(deleteLabels_, {"AX_DELETE", "DELETE"}, "Delete");
}

const QSet<QString>& VoiceMemosLabels::transcriptView() const {
    return get(transcriptViewLabels_, {"TRANSCRIPT_VIEW"}, "Transcript View");
}

const QSet<QString>& VoiceMemosLabels::transcriptionButton() const {
    return get(transcriptionButtonLabels_, {"TRANSCRIPTION_BUTTON_TITLE"}, "Transcription");
}

const QSet<QString>& VoiceMemosLabels::transcriptionAvailable() const {
    return get(transcriptionAvailableLabels_, {"AX_TRANSCRIPTION_AVAILABLE"}, "Transcription available");
}

const QSet<QString>& VoiceMemosLabels::get(LazySet& set, Keys keys, const char* fallback) const {
    std::call_once(set.once, [&] { set.labels = load(keys, fallback); });
    return set.labels;
}

QSet<QString> VoiceMemosLabels::load(Keys keys, const char* fallback) const {
    QSet<QString> labels{QString::fromLatin1(fallback)};
    const auto location = workspace_.urlForApplication(VoiceMemosAX::bundleIdentifier);
    if (!location) return labels;
    const auto table = bundles_.urlForResource(*location, QStringLiteral("Localizable"), QStringLiteral("loctable"));
    if (!table) return labels;
    const auto content = bundles_.readPropertyList(*table);
    if (!content || content->typeId() != QMetaType::QVariantMap) return labels;
    for (const QVariant& language : content->toMap()) {
        if (language.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap entries = language.toMap();
        for (const char* key : keys)
            if (const auto label = labelOf(entries.value(QString::fromLatin1(key)))) labels.insert(*label);
    }
    return labels;
}

std::optional<QString> VoiceMemosLabels::stamp(const QString& row, const QString& title) {
    Characters rest(row);
    if (!passTitle(rest, title)) return {};
    while (!rest.atEnd() && !isLetterOrNumber(rest.current())) rest.advance();
    const qsizetype start = rest.position();
    while (!rest.atEnd() && !isComma(rest.current())) rest.advance();
    const QStringView found = trimmed(QStringView(row).sliced(start, rest.position() - start));
    if (found.isEmpty()) return {};
    return found.toString();
}

bool VoiceMemosLabels::begins(const QString& row, const QString& title) {
    Characters characters(row);
    return passTitle(characters, title);
}

bool VoiceMemosLabels::holds(const QString& row, const QString& stamp) {
    for (QStringView part : QStringView(row).tokenize(u','))
        if (sameText(trimmed(part), stamp)) return true;
    return false;
}

}  // namespace tellhaven
