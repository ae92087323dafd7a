/*
 * Formats and reads times and dates with ICU for one locale, fixed at construction. Formatters
 * builds each ICU formatter once, and every public method works on it under the mutex. Dates cross
 * between Qt and ICU as milliseconds in GMT, so the local calendar's fields pass unchanged.
 * Reading goes through Reader, which accepts a text only when all of it parses. relativeDate uses
 * a word only within two days of today and the medium date otherwise.
 */
#include "platform/linux/IcuDateTexts.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <array>
#include <cmath>

namespace tellhaven {

namespace {

constexpr double msPerDay = 86400000.0;

icu::UnicodeString toIcu(const QString& text) {
    // Both sides hold UTF-16 code units, so the buffer is reinterpreted as it is, with the
    // QString's count of code units as the length.
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Every formatter works in GMT on the local calendar's fields, so no time zone shifts a day.
UDate toUDate(QDate day, QTime time = QTime(0, 0)) {
    // For example, 1970-01-02 at 06:00 becomes 86400000 + 21600000 = 108000000 ms.
    return static_cast<double>(QDate(1970, 1, 1).daysTo(day)) * msPerDay + time.msecsSinceStartOfDay();
}

QDate dayOf(UDate date) {
    // floor, not truncation, keeps days before 1970 right: −1 ms falls on day −1, 1969-12-31.
    return QDate(1970, 1, 1).addDays(static_cast<qint64>(std::floor(date / msPerDay)));
}

QTime timeOf(UDate date) {
    // The remainder within the day stays in 0 to 86399999 even for negative dates, since floor
    // rounds down.
    const double ms = date - std::floor(date / msPerDay) * msPerDay;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

// Takes ownership of a raw ICU formatter; a null one passes through as an empty pointer.
// Non-lenient parsing makes out-of-range fields fail to read instead of being adjusted.
std::unique_ptr<icu::DateFormat> inGmt(icu::DateFormat* format) {
    std::unique_ptr<icu::DateFormat> owned(format);
    if (owned) {
        owned->setTimeZone(*icu::TimeZone::getGMT());
        owned->setLenient(false);
    }
    return owned;
}

// Reads a text in one style. The locale's patterns may hold a no-break or narrow no-break space
// where the text has a plain one, so a second reader takes plain spaces there.
class Reader {
public:
    explicit Reader(std::unique_ptr<icu::DateFormat> format) : format_(std::move(format)) {
        // Only a SimpleDateFormat exposes its pattern; any other formatter gets no second reader.
        auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format_.get());
        if (!simple) return;
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        icu::UnicodeString plain(pattern);
        plain.findAndReplace(icu::UnicodeString(u'\u202f'), icu::UnicodeString(u' '));
        plain.findAndReplace(icu::UnicodeString(u'\u00a0'), icu::UnicodeString(u' '));
        // With neither special space in the pattern, plainSpaces_ stays null and read tries the
        // first formatter alone.
        if (plain == pattern) return;
        // The clone keeps the locale, GMT and strict parsing; only the pattern is swapped for the
        // plain-space one.
        plainSpaces_.reset(simple->clone());
        static_cast<icu::SimpleDateFormat*>(plainSpaces_.get())->applyPattern(plain);
    }

    icu::DateFormat& format() const { return *format_; }

    std::optional<UDate> read(const QString& text) const {
        const icu::UnicodeString input = toIcu(text);
        for (const icu::DateFormat* format : {format_.get(), plainSpaces_.get()}) {
            if (!format) continue;
            icu::ParsePosition position(0);
            const UDate date = format->parse(input, position);
            // A parse counts only when it raises no error and consumes the whole input, so a valid
            // prefix followed by more text fails and the next formatter gets its turn.
            if (position.getErrorIndex() < 0 && position.getIndex() == input.length()) return date;
        }
        return std::nullopt;
    }

private:
    std::unique_ptr<icu::DateFormat> format_;
    std::unique_ptr<icu::DateFormat> plainSpaces_;
};

icu::DateFormat::EStyle icuStyle(DateTexts::Style style) {
    switch (style) {
    case DateTexts::Style::short_: return icu::DateFormat::kShort;
    case DateTexts::Style::medium: return icu::DateFormat::kMedium;
    case DateTexts::Style::long_: return icu::DateFormat::kLong;
    case DateTexts::Style::full: return icu::DateFormat::kFull;
    }
    // Reached only by a Style value outside the four enumerators.
    return icu::DateFormat::kMedium;
}

Reader dateReader(DateTexts::Style style, const icu::Locale& locale) {
    return Reader(inGmt(icu::DateFormat::createDateInstance(icuStyle(style), locale)));
}

icu::Locale localeOf(const QString& id) {
    // An empty id takes ICU's default locale.
    return id.isEmpty() ? icu::Locale::getDefault() : icu::Locale(id.toUtf8().constData());
}

}  // namespace

struct IcuDateTexts::Formatters {
    explicit Formatters(const icu::Locale& locale)
        : shortTime(inGmt(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale))),
          dates{dateReader(Style::short_, locale), dateReader(Style::medium, locale), dateReader(Style::long_, locale),
                dateReader(Style::full, locale)} {
        UErrorCode status = U_ZERO_ERROR;
        // A word that stands alone in a row is capitalized as at the start of a sentence.
        relative = std::make_unique<icu::RelativeDateTimeFormatter>(
            locale, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE, status);
        // Without a relative formatter, relativeDate falls back to the medium date.
        if (U_FAILURE(status)) relative.reset();
        // An ICU call given a status that already holds a failure returns at once, so each call
        // starts from U_ZERO_ERROR.
        status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        // The skeleton asks for the full weekday name; the generator turns it into the locale's
        // best pattern, and the skeleton itself stays the pattern when that fails.
        icu::UnicodeString pattern(u"EEEE");
        if (U_SUCCESS(status)) {
            const icu::UnicodeString best = generator->getBestPattern(pattern, status);
            if (U_SUCCESS(status)) pattern = best;
        }
        status = U_ZERO_ERROR;
        weekday = inGmt(new icu::SimpleDateFormat(pattern, locale, status));
    }

    Reader shortTime;
    std::array<Reader, 4> dates;  // in the order of Style
    std::unique_ptr<icu::RelativeDateTimeFormatter> relative;
    std::unique_ptr<icu::DateFormat> weekday;
};

IcuDateTexts::IcuDateTexts(const QString& locale) : f_(std::make_unique<Formatters>(localeOf(locale))) {}

IcuDateTexts::~IcuDateTexts() = default;

QString IcuDateTexts::shortTime(QTime time) const {
    // The lock keeps callers on several threads from using one ICU formatter at once.
    std::lock_guard lock(mutex_);
    icu::UnicodeString text;
    // Formatted on 1970-01-01 in GMT, so the text shows exactly the given hour and minute.
    f_->shortTime.format().format(toUDate(QDate(1970, 1, 1), time), text);
    return fromIcu(text);
}

std::optional<QTime> IcuDateTexts::readShortTime(const QString& text) const {
    std::lock_guard lock(mutex_);
    const auto read = f_->shortTime.read(text);
    if (!read) return std::nullopt;
    const QTime time = timeOf(*read);
    // Seconds and milliseconds are dropped, so the result holds only hour and minute.
    return QTime(time.hour(), time.minute());
}

QString IcuDateTexts::date(QDate day, Style style) const {
    std::lock_guard lock(mutex_);
    icu::UnicodeString text;
    f_->dates[static_cast<std::size_t>(style)].format().format(toUDate(day), text);
    return fromIcu(text);
}

std::optional<QDate> IcuDateTexts::readDate(const QString& text, Style style) const {
    std::lock_guard lock(mutex_);
    const auto read = f_->dates[static_cast<std::size_t>(style)].read(text);
    if (!read) return std::nullopt;
    // The text reads as midnight GMT, which dayOf turns back into that calendar day.
    return dayOf(*read);
}

QString IcuDateTexts::relativeDate(QDate day, QDate today) const {
    // Indexed by the day offset plus 2: −2 takes LAST_2, 0 takes THIS, 2 takes NEXT_2.
    static constexpr UDateDirection directions[] = {UDAT_DIRECTION_LAST_2, UDAT_DIRECTION_LAST, UDAT_DIRECTION_THIS,
                                                    UDAT_DIRECTION_NEXT, UDAT_DIRECTION_NEXT_2};
    const qint64 offset = today.daysTo(day);
    // For example, today 10 March and day 8 March give offset −2 and the word for the day before
    // yesterday; 5 March gives −5 and the medium date.
    if (offset >= -2 && offset <= 2) {
        std::lock_guard lock(mutex_);
        if (f_->relative) {
            UErrorCode status = U_ZERO_ERROR;
            icu::UnicodeString word;
            f_->relative->format(directions[offset + 2], UDAT_ABSOLUTE_DAY, word, status);
            // A failure or an empty word, from a locale without one for that offset, falls through
            // to the medium date.
            if (U_SUCCESS(status) && !word.isEmpty()) return fromIcu(word);
        }
    }
    // date takes the lock itself, so it runs only after the guard above has gone out of scope; a
    // std::mutex can't be locked twice by one thread.
    return date(day, Style::medium);
}

QString IcuDateTexts::weekday(QDate day) const {
    std::lock_guard lock(mutex_);
    icu::UnicodeString text;
    f_->weekday->format(toUDate(day), text);
    return fromIcu(text);
}

}  // namespace tellhaven
