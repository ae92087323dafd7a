/*
 * Checks IcuDateTexts against fixed locales: writing times, dates in four styles and weekdays,
 * naming dates relative to a given day, and reading short times and dates back. Every expectation
 * uses en_US or de_DE and one fixed day, so results depend on neither the machine's locale nor its
 * clock.
 */
#include "platform/linux/IcuDateTexts.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Style = DateTexts::Style;

// 14 March 2026 falls on a Saturday, which the weekday and full-style expectations rely on.
const QDate saturday(2026, 3, 14);

TEST(IcuDateTexts, WritesTheLocalesStyles) {
    const IcuDateTexts english("en_US"), german("de_DE");
    // English puts a narrow no-break space (U+202F) before AM or PM, not a plain space.
    EXPECT_EQ(english.shortTime(QTime(9, 41)), "9:41\u202fAM");
    EXPECT_EQ(english.shortTime(QTime(21, 5)), "9:05\u202fPM");
    EXPECT_EQ(german.shortTime(QTime(21, 5)), "21:05");
    EXPECT_EQ(english.date(saturday, Style::short_), "3/14/26");
    EXPECT_EQ(english.date(saturday, Style::medium), "Mar 14, 2026");
    EXPECT_EQ(english.date(saturday, Style::long_), "March 14, 2026");
    EXPECT_EQ(english.date(saturday, Style::full), "Saturday, March 14, 2026");
    EXPECT_EQ(german.date(saturday, Style::medium), "14.03.2026");
    EXPECT_EQ(english.weekday(saturday), "Saturday");
    EXPECT_EQ(german.weekday(saturday), "Samstag");
}

// Relative to the day given, never to the machine's own today.
TEST(IcuDateTexts, RelativeDatesUseTheLocalesWordsWhereItHasThem) {
    const IcuDateTexts english("en_US"), german("de_DE");
    EXPECT_EQ(english.relativeDate(saturday, saturday), "Today");
    EXPECT_EQ(english.relativeDate(saturday.addDays(-1), saturday), "Yesterday");
    // Two days back English has no word, so the medium style is written, while German below still
    // has Vorgestern.
    EXPECT_EQ(english.relativeDate(saturday.addDays(-2), saturday), "Mar 12, 2026");
    EXPECT_EQ(english.relativeDate(saturday.addDays(-30), saturday), "Feb 12, 2026");
    EXPECT_EQ(german.relativeDate(saturday.addDays(-1), saturday), "Gestern");
    EXPECT_EQ(german.relativeDate(saturday.addDays(-2), saturday), "Vorgestern");
}

// One reading case: the locale, the text to read and the time expected, or nullopt where the whole
// text must be refused.
struct ReadCase {
    const char* name;
    const char* locale;
    const char* text;
    std::optional<QTime> time;
};

// Lets gtest show a case by its name alone in failure messages.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadShortTime : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadShortTime, ReadsOnlyAWholeTimeOfDay) {
    EXPECT_EQ(IcuDateTexts(GetParam().locale).readShortTime(QString::fromUtf8(GetParam().text)), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadShortTime,
    ::testing::Values(ReadCase{"asWritten", "en_US", "9:41\u202fAM", QTime(9, 41)},
                      // Texts with a plain space where the locale writes a narrow one.
                      ReadCase{"plainSpace", "en_US", "9:41 AM", QTime(9, 41)},
                      ReadCase{"afternoon", "en_US", "12:05 PM", QTime(12, 5)},
                      ReadCase{"twentyFourHours", "de_DE", "21:05", QTime(21, 5)},
                      ReadCase{"moreAfterIt", "en_US", "9:41 AM, 0:30", std::nullopt},
                      ReadCase{"noPeriod", "en_US", "9:41", std::nullopt},
                      ReadCase{"aWord", "en_US", "Yesterday", std::nullopt},
                      ReadCase{"aDate", "en_US", "Mar 14, 2026", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IcuDateTexts, ReadsEachDateStyleWholeAndOnlyItsOwn) {
    const IcuDateTexts english("en_US");
    // Each style's own output must read back to the same day; the lines after it check that text
    // of another style, text with more after the date, or a weekday alone is refused.
    for (const Style style : {Style::short_, Style::medium, Style::long_, Style::full})
        EXPECT_EQ(english.readDate(english.date(saturday, style), style), saturday) << static_cast<int>(style);
    EXPECT_EQ(english.readDate("Mar 14, 2026", Style::short_), std::nullopt);
    EXPECT_EQ(english.readDate("Mar 14, 2026 at 9:41", Style::medium), std::nullopt);
    EXPECT_EQ(english.readDate("Saturday", Style::full), std::nullopt);
    EXPECT_EQ(IcuDateTexts("de_DE").readDate("14. März 2026", Style::long_), saturday);
}

}  // namespace
