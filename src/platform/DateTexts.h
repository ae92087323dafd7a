#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace tellhaven {

// The current locale's date formatters: days and times of day as the locale writes them, and
// read back. Days and times are the local calendar's, so no time zone is involved. Safe from
// any thread.
class DateTexts {
public:
    enum class Style { short_, medium, long_, full };

    virtual ~DateTexts() = default;

    // The short time style: "9:41 AM", "09:41".
    virtual QString shortTime(QTime time) const = 0;
    // A text in the short time style, read whole; only its hour and minute are kept.
    virtual std::optional<QTime> readShortTime(const QString& text) const = 0;
    // A day in one of the date styles, without a time.
    virtual QString date(QDate day, Style style) const = 0;
    // A text in that style, read whole.
    virtual std::optional<QDate> readDate(const QString& text, Style style) const = 0;
    // The medium date style with relative formatting: the locale's word for `day` as seen from
    // `today` ("Today", "Yesterday"), where it has one; otherwise the medium date.
    virtual QString relativeDate(QDate day, QDate today) const = 0;
    // The weekday's full name, from the localized template "EEEE".
    virtual QString weekday(QDate day) const = 0;
};

}  // namespace tellhaven
