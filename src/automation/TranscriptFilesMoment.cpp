#include "automation/TranscriptFiles.h"

#include "platform/DateTexts.h"

#include <QLocale>

namespace tellhaven {

namespace {

// Days back from today that a relative word or a weekday name may stand for.
constexpr int recentDays = 7;

// Spaces, tabs and the other space separators, never a line break.
QString blankTrimmed(QString text) {
    auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0, end = text.size();
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.sliced(start, end - start);
}

QString isoDay(QDate day) { return QLocale::c().toString(day, QStringLiteral("yyyy-MM-dd")); }

// That time on `day`; in a gap of the clock change, the first time after it that exists.
std::optional<QDateTime> onDay(QDate day, QTime time) {
    for (QTime t = time; t.isValid() && t >= time; t = t.addSecs(60)) {
        const QDateTime at(day, t);
        if (at.isValid() && at.date() == day && at.time() == t) return at;
    }
    return std::nullopt;
}

}  // namespace

// Tried in this order: a time of day (today), a word or weekday of the last days, a date.
std::optional<TranscriptFiles::Moment> TranscriptFiles::moment(const QString& when, const QDateTime& now) const {
    QString label = when;
    label.replace(QChar(0x202f), u' ').replace(QChar(0x00a0), u' ');
    label = blankTrimmed(label);
    const QDateTime local = now.toLocalTime();
    const QDate today = local.date();

    if (const auto time = p_.dates.readShortTime(label)) {
        const QDateTime at = onDay(today, *time).value_or(local);
        return Moment{isoDay(today), QLocale::c().toString(at, QStringLiteral("HH.mm.ss"))};
    }
    // The first match wins, so a weekday is the most recent one, today's included.
    for (int back = 0; back <= recentDays; ++back) {
        const QDate day = today.addDays(-back);
        if (blankTrimmed(p_.dates.relativeDate(day, today)) == label || blankTrimmed(p_.dates.weekday(day)) == label)
            return Moment{isoDay(day), std::nullopt};
    }
    for (const DateTexts::Style style :
         {DateTexts::Style::medium, DateTexts::Style::long_, DateTexts::Style::short_, DateTexts::Style::full})
        if (const auto day = p_.dates.readDate(label, style)) return Moment{isoDay(*day), std::nullopt};
    return std::nullopt;
}

// A date may hold a comma of its own ("Mar 14, 2026"), and the row's duration follows it after
// another: the longest run of leading parts that reads is the date.
std::optional<TranscriptFiles::Moment> TranscriptFiles::rowMoment(const QString& when, const QDateTime& now) const {
    const QStringList parts = when.split(u',');
    for (qsizetype taken = parts.size(); taken > 0; --taken)
        if (auto read = moment(parts.first(taken).join(u','), now)) return read;
    return std::nullopt;
}

}  // namespace tellhaven
