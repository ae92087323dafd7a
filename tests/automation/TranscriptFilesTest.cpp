/*
 * Tests TranscriptFiles: cleaning titles, joining and length-fitting file names, reading a
 * recording row's date text into a Moment relative to now, and writing transcripts into the
 * preferred folder. The fixture writes into a temporary folder set as the folder preference,
 * includes both date and time by default, formats dates with English ICU texts, and uses
 * ScriptedNewFiles, which can inject a write failure or create a file just before ours. write()
 * dates the name from the recording's start when given, otherwise from the row's text, and moves
 * on to the next number while a name is taken.
 */
#include "automation/TranscriptFiles.h"

#include "platform/linux/IcuDateTexts.h"
#include "platform/standin/StandInRecorder.h"
#include "support/MemoryPreferences.h"
#include "support/QtPrinters.h"
#include "support/ScriptedNewFiles.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace tellhaven {
// Lets gtest show a Moment as its date followed by its time or "(no time)" when a comparison
// fails.
void PrintTo(const TranscriptFiles::Moment& m, std::ostream* out) {
    *out << m.date.toStdString() << (m.time ? " " + m.time->toStdString() : std::string(" (no time)"));
}
}  // namespace tellhaven

using namespace tellhaven;

namespace {

using Moment = TranscriptFiles::Moment;

// The writer on a temporary folder, in English, on Saturday 14 March 2026 at 09:12.
class TranscriptFilesTest : public ::testing::Test {
protected:
    TranscriptFilesTest() {
        // Registered defaults apply until a test sets the preferences, so by default a name
        // carries both date and time.
        preferences.registerDefaults({{"transcriptIncludeDate", true}, {"transcriptIncludeTime", true}});
        preferences.setValue("transcriptFolder", folder.path());
    }

    // Hidden is included so that a name beginning with a dot would still be listed.
    QStringList names() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
    QByteArray contentOf(const QString& name) const {
        QFile file(QDir(folder.path()).filePath(name));
        // An unopenable file yields a marker text, so a comparison fails visibly instead of
        // matching empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    QString write(const QString& title, std::optional<QString> when = {}, std::optional<QDateTime> startedAt = {}) {
        return files.write("Hello.", title, when, startedAt);
    }

    QTemporaryDir folder;
    VirtualScheduler scheduler;
    MemoryPreferences preferences{scheduler.main()};
    IcuDateTexts dates{"en_US"};
    ScriptedNewFiles newFiles;
    // Declared after everything it is built from, so those members are already constructed when it
    // is.
    TranscriptFiles files{{scheduler, preferences, dates, newFiles}};
    // A fixed recording start, used whenever a test passes startedAt.
    const QDateTime standupStart{QDate(2025, 3, 7), QTime(9, 5, 3)};
};

struct CleanCase {
    const char* name;
    QString title;
    QString cleaned;
};

void PrintTo(const CleanCase& c, std::ostream* out) { *out << c.name; }

class Clean : public ::testing::TestWithParam<CleanCase> {};

// clean is static and needs no fixture.
TEST_P(Clean, MakesATitleFitForAFileName) { EXPECT_EQ(TranscriptFiles::clean(GetParam().title), GetParam().cleaned); }

// Leading dots and blanks, along with any marks on them, are stripped repeatedly, but dots later
// in the title stay. Control and format characters are removed. The cut is at 120 user-perceived
// characters, so "e" plus a combining accent counts as one, and nothing is trimmed after the cut.
INSTANTIATE_TEST_SUITE_P(
    Titles, Clean,
    ::testing::Values(CleanCase{"colonAndSlash", "Team: Q1/Q2", "Team- Q1-Q2"},
                      CleanCase{"leadingDots", "...Standup", "Standup"},
                      CleanCase{"onlyDots", "...", ""},
                      CleanCase{"onlyBlanks", " \t\n\u2003", ""},
                      // No name begins with a dot, which hides it, or a blank: neither those the
                      // dots uncover nor those that carry a mark.
                      CleanCase{"dotSpaceWord", ". notes", "notes"},
                      CleanCase{"dotsAndBlanksInTurn", ". . .. notes", "notes"},
                      CleanCase{"dotWithAMark", ".\u0301", ""},
                      CleanCase{"dotWithAMarkThenAWord", ".\u0301\u0323x", "x"},
                      CleanCase{"blankWithAMark", ". \u0301x", "x"},
                      CleanCase{"dotsLaterStay", "v1.2 ...", "v1.2 ..."},
                      CleanCase{"twentyThousandDots", QString(20000, u'.') + "x", "x"},
                      CleanCase{"controlAndFormatCharacters", "\u202eStand\u0007up\u200b\u00ad", "Standup"},
                      CleanCase{"longTitle", QString(200, u'a'), QString(120, u'a')},
                      CleanCase{"charactersNotCodeUnits", QString("e\u0301").repeated(130),
                                QString("e\u0301").repeated(120)},
                      CleanCase{"nothingTrimmedAfterTheCut", QString(119, u'a') + " b", QString(119, u'a') + " "}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    QString dateTime;
    QString title;
    int number;
    QString fileName;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class FileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileName, JoinsThePartsThatAreThere) {
    const NameCase& c = GetParam();
    // fileName joins date-time and title with a space, adds " n" for numbers above 1, and appends
    // ".txt". It falls back to "Transcript" when both are empty, and since it does not clean the
    // title, a leading blank gives two spaces.
    EXPECT_EQ(TranscriptFiles::fileName(c.dateTime, c.title, c.number), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileName,
    ::testing::Values(NameCase{"both", "2025-03-07_09.05.03", "Standup", 1, "2025-03-07_09.05.03 Standup.txt"},
                      NameCase{"second", "2025-03-07_09.05.03", "Standup", 2, "2025-03-07_09.05.03 Standup 2.txt"},
                      NameCase{"third", "2025-03-07_09.05.03", "Standup", 3, "2025-03-07_09.05.03 Standup 3.txt"},
                      NameCase{"dayAlone", "2025-03-07", "", 1, "2025-03-07.txt"},
                      NameCase{"titleAlone", "", "Standup", 1, "Standup.txt"},
                      NameCase{"neither", "", "", 1, "Transcript.txt"},
                      NameCase{"neitherTaken", "", "", 2, "Transcript 2.txt"},
                      NameCase{"titleWithALeadingBlank", "2025-03-07", " Standup", 1, "2025-03-07  Standup.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where each user-perceived character of `text` ends.
std::vector<qsizetype> characterEnds(const QString& text) {
    std::vector<qsizetype> ends;
    // Grapheme boundaries mark user-perceived characters, so a flag made of two code points counts
    // as one.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary returns -1 past the end, which stops the loop. Each pushed value is the
    // code-unit offset just past a character.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) ends.push_back(end);
    return ends;
}

// Where a name would pass 255 bytes, its title loses whole characters from its end, and only as
// many as it must: a longer number takes room from the title.
TEST(TranscriptFileNames, FitTheFileSystemWithoutSplittingACharacter) {
    // clean cuts the 150 characters to 120. Each takes 3 bytes, so 19 + 1 + 360 + 4 bytes would
    // far exceed 255, and with number 1 the title gets 231 bytes, which is 77 characters.
    const QString cjk = TranscriptFiles::clean(QString(150, QChar(0x4f1a)));                      // 3 bytes each
    // Each flag is two 4-byte code points, so 150 flags are cut to 120. With number 1, 231 bytes
    // hold 28 flags, using 224 bytes.
    const QString flags = TranscriptFiles::clean(QString::fromUtf8("🇩🇪🇯🇵").repeated(75));  // 8 bytes each
    const QString dateTime = "2026-03-14_09.12.00";
    for (const QString& title : {cjk, flags}) {
        ASSERT_EQ(characterEnds(title).size(), 120u);
        const std::vector<qsizetype> ends = characterEnds(title);
        for (const int number : {1, 2, 10, 1000}) {
            const QString name = TranscriptFiles::fileName(dateTime, title, number);
            EXPECT_LE(name.toUtf8().size(), 255) << number;
            const QString ending = (number > 1 ? " " + QString::number(number) : QString()) + ".txt";
            ASSERT_TRUE(name.startsWith(dateTime + " ") && name.endsWith(ending)) << name.toStdString();
            // Slices out the part of the title kept between the date-time and its space at the
            // front and the ending at the back.
            const QString kept = name.sliced(dateTime.size() + 1, name.size() - dateTime.size() - 1 - ending.size());
            ASSERT_TRUE(title.startsWith(kept));
            // The kept length has to fall on a character boundary, or the cut split a character.
            const auto at = std::find(ends.begin(), ends.end(), kept.size());
            ASSERT_NE(at, ends.end()) << "a character was split";
            ASSERT_NE(std::next(at), ends.end());
            // Adding the next whole character must overflow 255 bytes, which shows the cut removed
            // no more than it had to.
            const QString longer = dateTime + " " + title.left(*std::next(at)) + ending;
            EXPECT_GT(longer.toUtf8().size(), 255) << "more of the title would have fitted";
        }
    }
}

struct MomentCase {
    const char* name;
    const char* when;
    std::optional<Moment> moment;
};

void PrintTo(const MomentCase& c, std::ostream* out) { *out << c.name; }

class MomentTest : public TranscriptFilesTest, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(MomentTest, ReadsTheRowsDateTextAsOfNow) {
    // A fixed now, so weekday and relative-day texts are resolved against a Saturday.
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 12, 30));  // a Saturday
    EXPECT_EQ(files.moment(QString::fromUtf8(GetParam().when), now), GetParam().moment);
}

// A short time keeps today's date and gets seconds 00, whether it uses a narrow no-break space, a
// plain space or a no-break space, and surrounding blanks are ignored. Weekday names count back up
// to six days, and text beyond a single date or time gives no moment.
INSTANTIATE_TEST_SUITE_P(
    English, MomentTest,
    ::testing::Values(MomentCase{"shortTime", "9:41\u202fAM", Moment{"2026-03-14", "09.41.00"}},
                      MomentCase{"shortTimeWithAPlainSpace", "9:41 AM", Moment{"2026-03-14", "09.41.00"}},
                      MomentCase{"shortTimeWithANoBreakSpace", " 9:41\u00a0PM\t", Moment{"2026-03-14", "21.41.00"}},
                      MomentCase{"today", "Today", Moment{"2026-03-14", std::nullopt}},
                      MomentCase{"yesterday", "Yesterday", Moment{"2026-03-13", std::nullopt}},
                      // Today's own weekday is today, not a week ago.
                      MomentCase{"todaysWeekday", "Saturday", Moment{"2026-03-14", std::nullopt}},
                      MomentCase{"weekdayThisWeek", "Thursday", Moment{"2026-03-12", std::nullopt}},
                      MomentCase{"weekdaySixDaysBack", "Sunday", Moment{"2026-03-08", std::nullopt}},
                      MomentCase{"mediumDate", "Mar 2, 2026", Moment{"2026-03-02", std::nullopt}},
                      MomentCase{"longDate", "March 2, 2026", Moment{"2026-03-02", std::nullopt}},
                      MomentCase{"shortDate", "3/2/26", Moment{"2026-03-02", std::nullopt}},
                      MomentCase{"fullDate", "Monday, March 2, 2026", Moment{"2026-03-02", std::nullopt}},
                      MomentCase{"moreThanADate", "Yesterday, 0:30", std::nullopt},
                      MomentCase{"anotherForm", "14 Mar 2026 at 09:12", std::nullopt},
                      MomentCase{"nothing", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Every form in which the recorder's list tells a day dates a file with that day, the medium
// date's own comma and the duration after it notwithstanding.
TEST_F(TranscriptFilesTest, TheRecordersOwnDayTextsDateTheirFiles) {
    // Shares the fixture's scheduler and date texts. A five-second recording is then made,
    // starting at 09:12:00.
    StandInRecorder recorder(scheduler, dates, TELLHAVEN_STANDIN_BUNDLE);
    recorder.open(false);
    scheduler.runUntilIdle();
    recorder.record();
    scheduler.advanceBy(seconds(5));
    recorder.done();
    int shifted = 0;
    for (const int daysLater : {0, 1, 2, 6, 7, 40}) {
        // Shifts by the difference from the last iteration, so the total shift equals daysLater
        // and the recording looks that many days old.
        scheduler.shiftWallClock(std::chrono::hours(24 * (daysLater - shifted)));
        shifted = daysLater;
        // What the list's row parser leaves after the title.
        const QString when = recorder.rowDescriptions().front().sliced(QString("New Recording, ").size());
        const QString name = files.write("Hello.", "New Recording", when, std::nullopt);
        // The first space-separated part is the date stamp. Only a same-day row carries a time,
        // and older rows still resolve to the recording's own day.
        EXPECT_EQ(name.section(' ', 0, 0), daysLater == 0 ? "2026-03-14_09.12.00" : "2026-03-14") << when.toStdString();
    }
}

// The clocks go forward at 02:00 on 29 March 2026 in Berlin: 02:30 never happens that day.
TEST_F(TranscriptFilesTest, ATimeInTheClockChangesGapIsTheFirstTimeAfterIt) {
    // Saves TZ so it can be restored afterwards. tzset makes the C library read the variable
    // again.
    const QByteArray zoneBefore = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto read = files.moment("2:30 AM", QDateTime(QDate(2026, 3, 29), QTime(12, 0)));
    const auto ordinary = files.moment("1:59 AM", QDateTime(QDate(2026, 3, 29), QTime(12, 0)));
    // The zone is restored before the checks so that later tests run in the original zone.
    if (zoneBefore.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zoneBefore);
    tzset();
    // 02:30 does not exist that day, so it becomes 03:00, the first valid time after the gap,
    // while 01:59 is read unchanged.
    EXPECT_EQ(read, (Moment{"2026-03-29", "03.00.00"}));
    EXPECT_EQ(ordinary, (Moment{"2026-03-29", "01.59.00"}));
}

TEST_F(TranscriptFilesTest, ATakenNameGetsTheNextNumber) {
    // The given start wins over the "Yesterday" text, and each repeat of the same name takes the
    // next number.
    EXPECT_EQ(files.write("First.", "Standup", "Yesterday", standupStart), "2025-03-07_09.05.03 Standup.txt");
    EXPECT_EQ(files.write("Second.", "Standup", "Yesterday", standupStart), "2025-03-07_09.05.03 Standup 2.txt");
    EXPECT_EQ(files.write("Third.", "Standup", "Yesterday", standupStart), "2025-03-07_09.05.03 Standup 3.txt");
    EXPECT_EQ(contentOf("2025-03-07_09.05.03 Standup.txt"), "First.");
    EXPECT_EQ(contentOf("2025-03-07_09.05.03 Standup 3.txt"), "Third.");
    EXPECT_EQ(names().size(), 3);
}

TEST_F(TranscriptFilesTest, ANameTakenBetweenTheLookAndTheWriteIsLeftToItsOwner) {
    // Creates the plain-named file at the chosen path just before our write. NewOnly only creates
    // it if it is absent.
    newFiles.beforeCreate = [](const QString& path) {
        if (!path.endsWith("Standup.txt")) return;
        QFile other(path);
        if (other.open(QIODevice::NewOnly)) other.write("Someone else's.");
    };
    // write does not overwrite the file that appeared; it goes on to the " 2" name and leaves the
    // other file's content untouched.
    EXPECT_EQ(files.write("Ours.", "Standup", std::nullopt, standupStart), "2025-03-07_09.05.03 Standup 2.txt");
    EXPECT_EQ(contentOf("2025-03-07_09.05.03 Standup.txt"), "Someone else's.");
    EXPECT_EQ(contentOf("2025-03-07_09.05.03 Standup 2.txt"), "Ours.");
}

TEST_F(TranscriptFilesTest, AFailedWriteThrowsWhatTheFileSystemSaid) {
    // This text becomes the part of the error message after the folder and ": ".
    newFiles.failure = "No space left on device";
    try {
        write("Standup", std::nullopt, standupStart);
        FAIL() << "no error";
    } catch (const TranscriptFiles::WriteError& error) {
        EXPECT_EQ(QString::fromStdString(error.what()),
                  "Couldn't save “2025-03-07_09.05.03 Standup.txt” in " + folder.path() + ": No space left on device");
    }
    // The failed write leaves no file behind in the folder.
    EXPECT_EQ(names(), QStringList{});
}

TEST_F(TranscriptFilesTest, TheContentIsTheTextAsUtf8AndNothingMore) {
    const QString text = "Grüße, 你好\nsecond line without an ending";
    const QString name = files.write(text, "Standup", std::nullopt, standupStart);
    // The file holds the UTF-8 bytes exactly, with no added newline.
    EXPECT_EQ(contentOf(name), text.toUtf8());
}

struct PartsCase {
    const char* name;
    bool withDate, withTime;
    std::optional<QString> when;
    bool started;
    QString title;
    QString fileName;
};

void PrintTo(const PartsCase& c, std::ostream* out) { *out << c.name; }

class NameParts : public TranscriptFilesTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(NameParts, FollowThePreferencesAndWhatIsKnown) {
    const PartsCase& c = GetParam();
    preferences.setValue("transcriptIncludeDate", c.withDate);
    preferences.setValue("transcriptIncludeTime", c.withTime);
    EXPECT_EQ(write(c.title, c.when, c.started ? std::optional(standupStart) : std::nullopt), c.fileName);
}

// With only time wanted, the name starts with the start's time. A duration after the row's date or
// time is ignored. Time alone of a day-only text gives no stamp, and unreadable text gives the
// title alone. A title that cleans to nothing becomes "Transcript".
INSTANTIATE_TEST_SUITE_P(
    Preferences, NameParts,
    ::testing::Values(
        // The start, when known, wins over the row's text.
        PartsCase{"startedBoth", true, true, "Yesterday", true, "Standup", "2025-03-07_09.05.03 Standup.txt"},
        PartsCase{"startedDateOnly", true, false, std::nullopt, true, "Standup", "2025-03-07 Standup.txt"},
        PartsCase{"startedTimeOnly", false, true, std::nullopt, true, "Standup", "09.05.03 Standup.txt"},
        PartsCase{"startedNeither", false, false, std::nullopt, true, "Standup", "Standup.txt"},
        PartsCase{"timeOfDayToday", true, true, "9:41\u202fAM", false, "Standup", "2026-03-14_09.41.00 Standup.txt"},
        PartsCase{"dayOnly", true, true, "Yesterday", false, "Standup", "2026-03-13 Standup.txt"},
        // As a row gives it, with its duration after the date and time.
        PartsCase{"timeAndDuration", true, true, "9:41\u202fAM, 0:30", false, "Standup", "2026-03-14_09.41.00 Standup.txt"},
        PartsCase{"dateWithACommaAndDuration", true, true, "Mar 2, 2026, 1:02:03", false, "Standup",
                  "2026-03-02 Standup.txt"},
        PartsCase{"fullDateAndDuration", true, true, "Monday, March 2, 2026, 0:30", false, "Standup",
                  "2026-03-02 Standup.txt"},
        PartsCase{"timeWantedOfADayOnly", false, true, "Yesterday", false, "Standup", "Standup.txt"},
        PartsCase{"unreadableWhen", true, true, "sometime", false, "Standup", "Standup.txt"},
        PartsCase{"nothingKnown", true, true, std::nullopt, false, "Standup", "Standup.txt"},
        PartsCase{"nothingAtAll", false, false, std::nullopt, true, "...", "Transcript.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranscriptFilesTest, AFolderThatIsNoFolderMeansDownloads) {
    // The preferred folder is used while it names an existing directory.
    EXPECT_EQ(files.folder(), folder.path());
    const QString downloads = TranscriptFiles::downloads();
    EXPECT_FALSE(downloads.isEmpty());

    QFile plain(QDir(folder.path()).filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // An empty path, a plain file, a missing path and an unexpanded "~" all fall back to the
    // downloads folder.
    for (const QString& chosen : {QString(), plain.fileName(), folder.path() + "/missing", QString("~")}) {
        preferences.setValue("transcriptFolder", chosen);
        EXPECT_EQ(files.folder(), downloads) << chosen.toStdString();
    }
    // Removing the preference also falls back to downloads.
    preferences.remove("transcriptFolder");
    EXPECT_EQ(files.folder(), downloads);
}

}  // namespace
