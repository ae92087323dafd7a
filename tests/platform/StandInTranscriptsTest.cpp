/*
 * Makes recordings through the recorder itself after the fixture has launched it, then checks how
 * rows tell their date against the moving virtual clock and how transcripts appear, fill in over
 * reads, and fail under set faults. Transcript text is read through the accessibility tree with
 * readTranscript(), while transcriptPane() reports what the window's pane shows without counting
 * as a read.
 */
#include "StandInFixture.h"

#include "support/QtPrinters.h"

using namespace tellhaven;

namespace {

using Faults = StandInRecorder::Faults;

// The recorder's own recordings, made on Saturday 14 March 2026 at 09:12.
class StandInTranscriptsTest : public StandInFixture {
public:
    void SetUp() override { launch(); }

    // Records for `secs` seconds and stops; the new recording's serial.
    std::uint64_t makeRecording(double secs = 5) {
        recorder.record();
        scheduler.advanceBy(seconds(secs));
        recorder.done();
        // The finished recording is the newest, so it is at the front.
        return recorder.recordings().front().serial;
    }
    std::optional<AXElement> transcriptView() {
        return find([&](const AXElement& e) { return text(e, "AXDescription") == "Transcript View"; });
    }
    // The transcript's text read through the accessibility tree, `n` times in a row.
    QStringList readTranscript(int n) {
        QStringList texts;
        // Each call to text() is one read, and with transcriptFillReads set each read can reveal
        // more of the transcript.
        for (int i = 0; i < n; ++i) texts << text(*transcriptView(), "AXValue");
        return texts;
    }
    QString topRow() { return text(rows().front(), "AXDescription"); }
};

struct DayCase {
    const char* name;
    int daysLater;
    const char* dateText;
};

void PrintTo(const DayCase& c, std::ostream* out) { *out << c.name; }

class StandInDays : public StandInTranscriptsTest, public ::testing::WithParamInterface<DayCase> {};

// Told afresh as days pass, within a second, also when nothing else changed in the recorder.
TEST_P(StandInDays, ARowTellsItsDayAsSeenFromToday) {
    makeRecording();
    // Read once before the clock moves, so the later read can only differ because time passed.
    topRow();
    scheduler.shiftWallClock(std::chrono::hours(24 * GetParam().daysLater));
    // The extra second lets the recorder refresh its rows after the day changes.
    scheduler.advanceBy(seconds(1));
    const QString expected = QString("New Recording, %1, 0:05").arg(QString::fromUtf8(GetParam().dateText));
    EXPECT_EQ(topRow(), expected);
    EXPECT_EQ(recorder.rowDescriptions(), QStringList{expected});
}

// The same day gives the time, with a narrow no-break space before AM; the next day reads
// Yesterday; two to six days later give the weekday; seven days give the full date.
INSTANTIATE_TEST_SUITE_P(Days, StandInDays,
                         ::testing::Values(DayCase{"today", 0, "9:12\u202fAM"}, DayCase{"yesterday", 1, "Yesterday"},
                                           DayCase{"twoDaysLater", 2, "Saturday"},
                                           DayCase{"sixDaysLater", 6, "Saturday"},
                                           DayCase{"aWeekLater", 7, "Mar 14, 2026"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInTranscriptsTest, ATranscriptAppearsASetTimeAfterTheEndAndFillsInOverReads) {
    // The transcript arrives 20 s after Done and fills in over three reads.
    recorder.setDelays({.transcript = seconds(20), .transcriptFillReads = 3});
    const auto serial = makeRecording();
    scheduler.advanceBy(seconds(19.9));
    // At 19.9 s the row still has no transcript mention.
    EXPECT_EQ(topRow(), "New Recording, 9:12\u202fAM, 0:05");
    EXPECT_FALSE(recorder.recordings().front().transcript);
    scheduler.advanceBy(seconds(0.1));
    EXPECT_EQ(topRow(), "New Recording, 9:12\u202fAM, 0:05, Transcription available");
    const QString full = *recorder.recordings().front().transcript;
    EXPECT_TRUE(full.contains("0:05")) << full.toStdString();

    EXPECT_FALSE(transcriptView());
    ASSERT_EQ(press(button("Transcription")), AXError::success);
    EXPECT_EQ(recorder.transcriptPane(), "") << "nothing read yet";
    // With three fill reads the text grows in thirds by integer division: for a 30-character
    // transcript, 10, 20, then all 30; the fourth read stays full.
    EXPECT_EQ(readTranscript(4), (QStringList{full.first(full.size() / 3), full.first(full.size() * 2 / 3), full, full}));
    // After the reads the pane shows the full text.
    EXPECT_EQ(recorder.transcriptPane(), full);

    // Filled in once, it stays: another recording's pane and back again show all of it.
    recorder.select(serial);
    EXPECT_EQ(readTranscript(1), QStringList{full});
}

TEST_F(StandInTranscriptsTest, WithoutADelayItMakesNoTranscript) {
    makeRecording();
    // The default delays set no transcript time, so none appears even after an hour.
    scheduler.advanceBy(seconds(3600));
    EXPECT_FALSE(recorder.recordings().front().transcript);
}

TEST_F(StandInTranscriptsTest, TheWindowsPaneShowsWhatWasReadWithoutReadingIt) {
    recorder.setDelays({.transcriptFillReads = 4});
    const auto serial = makeRecording();
    // transcribe() gives the recording its transcript directly, without waiting on the clock.
    recorder.transcribe(serial);
    recorder.toggleTranscript();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(recorder.transcriptPane(), "");
    readTranscript(2);
    const QString full = *recorder.recordings().front().transcript;
    // Two of four fill reads show half: size * 2 / 4.
    EXPECT_EQ(recorder.transcriptPane(), full.first(full.size() / 2));
    recorder.toggleTranscript();
    // A closed pane reports nullopt, unlike an open pane with nothing read, which reports an empty
    // string.
    EXPECT_EQ(recorder.transcriptPane(), std::nullopt);
}

TEST_F(StandInTranscriptsTest, Faults) {
    const auto older = recorder.addRecording("Older", "13 Mar 2026 at 18:00", "1:00", QString("Older words."));
    const auto memo = recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05", QString("Memo words."));
    recorder.select(memo);
    recorder.toggleTranscript();

    // Each setFaults call passes a fresh Faults, so the fields not named fall back to their
    // defaults.
    recorder.setFaults({.transcriptNeverSettles = true});
    const QStringList reads = readTranscript(6);
    // Under this fault no two reads in a row give the same text.
    for (int i = 1; i < reads.size(); ++i) EXPECT_NE(reads[i], reads[i - 1]) << i;

    recorder.setFaults({.emptyTranscript = true});
    EXPECT_EQ(readTranscript(3), (QStringList{"", "", ""}));

    recorder.setFaults({.rowPressOpensNothing = true});
    // The press still reports success, but the shown recording stays Memo and the Older row is not
    // selected.
    EXPECT_EQ(press(rows().back()), AXError::success);
    EXPECT_EQ(recorder.shownSerial(), memo);
    EXPECT_EQ(read(rows().back(), "AXSelected"), AXValue(false));
    recorder.setFaults({});
    press(rows().back());
    // With no faults the same press shows Older.
    EXPECT_EQ(recorder.shownSerial(), older);

    recorder.setFaults({.noList = true});
    EXPECT_FALSE(list());
    EXPECT_TRUE(button("Transcription")) << "only the list is gone";
}

}  // namespace
