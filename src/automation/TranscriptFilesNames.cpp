#include "automation/TranscriptFiles.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <vector>

namespace tellhaven {

namespace {

constexpr qsizetype titleCharacters = 120;
// NAME_MAX of Linux file systems, in bytes of the name's UTF-8.
constexpr qsizetype nameBytes = 255;

// Where each user-perceived character of `text` ends.
std::vector<qsizetype> characterEnds(const QString& text) {
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) ends.push_back(end);
    return ends;
}

// How far the characters that begin with a dot or a blank reach from the start. A name that
// begins with a dot is hidden, even where the dot carries a mark, and one that begins with a
// blank is easily taken for another. One pass, however many there are.
qsizetype leadingDotsAndBlanks(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u'.' || text[start].isSpace())) start = finder.toNextBoundary();
    return start;
}

}  // namespace

QString TranscriptFiles::clean(const QString& title) {
    QString text = title;
    text.replace(u'/', u'-').replace(u':', u'-');

    QString kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Other_Control && category != QChar::Other_Format) kept.append(QString::fromUcs4(&c, 1));
    }
    text = kept.trimmed();

    text.remove(0, leadingDotsAndBlanks(text));

    const std::vector<qsizetype> ends = characterEnds(text);
    if (ends.size() > std::size_t(titleCharacters)) text.truncate(ends[titleCharacters - 1]);
    return text;
}

QString TranscriptFiles::fileName(const QString& dateTimePart, const QString& titlePart, int number) {
    const QString ending = (number > 1 ? u' ' + QString::number(number) : QString()) + QStringLiteral(".txt");
    auto named = [&](const QString& title) {
        QStringList parts;
        if (!dateTimePart.isEmpty()) parts << dateTimePart;
        if (!title.isEmpty()) parts << title;
        return (parts.isEmpty() ? QStringLiteral("Transcript") : parts.join(u' ')) + ending;
    };
    const QString whole = named(titlePart);
    if (whole.toUtf8().size() <= nameBytes) return whole;
    const std::vector<qsizetype> ends = characterEnds(titlePart);
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        const QString shortened = named(titlePart.left(*end));
        if (shortened.toUtf8().size() <= nameBytes) return shortened;
    }
    return named(QString());
}

}  // namespace tellhaven
