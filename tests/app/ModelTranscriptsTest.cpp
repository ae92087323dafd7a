#include "ModelFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace tellhaven;

namespace tellhaven {
}  // namespace tellhaven

namespace {

using Request = NotificationRequest;

// Transcripts saved by the model on the real engine and the stand-in, which makes each new
// recording's transcript 5 s after the recording ends. An older "Lecture" has one already.
class ModelTranscriptsTest : public ModelFixture {
public:
    ModelTranscriptsTest() {
        launchRecorder();
        lecture = recorder.addRecording("Lecture", "Mar 2, 2026", "41:07", QString("The lecture's words."));
        preferences.setValue("autoExportTranscripts", true);
        recorder.setDelays({.transcript = seconds(5)});
        model.start();
        scheduler.runUntilIdle();
        phaseWatch = model.phase.observe([this] {
            if (phase().isIdle()) becameIdle = scheduler.now();
        });
    }

    // Records for `secs` seconds in the recorder and stops it there, as a user would.
    void record(double secs) {
        recorder.record();
        runTicks(1);
        ASSERT_TRUE(phase().recording());
        advance(secs);
        recorder.done();
        runTicks(2);
    }
    void nameIt(const QString& name) {
        ASSERT_TRUE(phase().naming());
        model.nameText.set(name);
        model.submitName();
        ASSERT_TRUE(waitUntil([&] { return phase().isIdle(); }, 30));
    }
    // Runs `job` `secs` after the model last became idle, where the automatic export starts.
    void afterIdle(double secs, std::function<void()> job) {
        scheduler.schedule(becameIdle + seconds(secs), scheduler.main(), std::move(job));
    }
    void advanceToAfterIdle(double secs) { scheduler.advanceBy(becameIdle + seconds(secs) - scheduler.now()); }

    QStringList files() const { return QDir(transcriptsFolder.path()).entryList(QDir::Files | QDir::Hidden); }
    QString contentOf(const QString& name) const {
        QFile file(QDir(transcriptsFolder.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "(unreadable)";
    }
    QString transcriptOf(const QString& title) const {
        for (const auto& recording : recorder.recordings())
            if (recording.title == title) return recording.transcript.value_or("(none)");
        return "(no such recording)";
    }
    // Without Stop and Keep: a Stop on a saved transcript would end whatever recording runs by then.
    static Request saved(const QString& body) {
        return {"transcript", "Transcript saved", body, Notifier::noticeCategory, false};
    }
    void selectNothing() { ax.setAttributeValue(*list(), "AXSelectedChildren", AXList{}); }

    std::uint64_t lecture = 0;
    std::uint64_t draft = 0;
    Instant becameIdle{0};
    Subscription phaseWatch;
};

// The name its start gives it, whatever second the monitor saw it begin.
const QRegularExpression startedAt("^2026-03-14_09\\.12\\.0\\d ");

TEST_F(ModelTranscriptsTest, AfterARenameTheTranscriptIsSavedUnderTheNewName) {
    record(5);
    nameIt("Weekly sync");
    // The transcript is there by now, but the first look is 15 s after naming ended.
    advanceToAfterIdle(14.9);
    EXPECT_EQ(files(), QStringList{});
    advanceToAfterIdle(17);

    ASSERT_EQ(files().size(), 1) << "no transcript saved";
    const QString name = files().front();
    EXPECT_TRUE(name.contains(startedAt) && name.endsWith(" Weekly sync.txt")) << name.toStdString();
    EXPECT_EQ(contentOf(name), transcriptOf("Weekly sync"));
    EXPECT_EQ(notifications.posted, std::vector{saved(name)});
    EXPECT_EQ(notes(), QStringList{"Transcript saved"});
    EXPECT_EQ(noticeText(), "(none)");
    // It put the recorder back: the renamed recording is still the one shown, its pane closed.
    EXPECT_EQ(recorder.shownSerial(), recorder.recordings().front().serial);
    EXPECT_FALSE(recorder.transcriptOpen());

    // Once only.
    advance(20 * 60);
    EXPECT_EQ(files().size(), 1);
}

TEST_F(ModelTranscriptsTest, WithoutNamingTheRecordingIsFoundByItsTitle) {
    preferences.setValue("namePrompt", false);
    record(5);
    ASSERT_TRUE(phase().isIdle());
    advanceToAfterIdle(17);
    ASSERT_EQ(files().size(), 1);
    EXPECT_TRUE(files().front().contains(startedAt) && files().front().endsWith(" New Recording.txt"));
    EXPECT_EQ(contentOf(files().front()), transcriptOf("New Recording"));
}

TEST_F(ModelTranscriptsTest, ANewRecordingDuringNamingStartsTheExportUnderTheOldTitle) {
    record(5);
    ASSERT_EQ(namingTitle(), "New Recording");
    advance(2);  // the stamp has been looked up
    record(3);   // begins while the first is still being named, and is named in its turn
    ASSERT_EQ(namingTitle(), "New Recording 2");
    // The passes wait while the second one records and is named.
    EXPECT_EQ(files(), QStringList{});
    model.skipNaming();
    advance(20);

    const QStringList found = files();
    ASSERT_EQ(found.size(), 2) << found.join(", ").toStdString();
    const QStringList first = found.filter(QRegularExpression(" New Recording\\.txt$"));
    const QStringList second = found.filter(QRegularExpression(" New Recording 2\\.txt$"));
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(contentOf(first.front()), transcriptOf("New Recording"));
    EXPECT_EQ(contentOf(second.front()), transcriptOf("New Recording 2"));
}

// Two recordings of the same minute under the same name: their stamp and title single out
// neither, so no transcript is saved rather than the other one's.
TEST_F(ModelTranscriptsTest, ATitleAndStampThatFitTwoRowsSaveNothing) {
    record(5);
    nameIt("Standup");
    advanceToAfterIdle(17);
    ASSERT_EQ(files().size(), 1);
    record(3);
    nameIt("Standup");
    ASSERT_EQ(recorder.rowDescriptions().mid(0, 2).filter(QRegularExpression("^Standup, 9:12\u202fAM, ")).size(), 2);
    advance(21 * 60);
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(notes(), QStringList{"Transcript saved"});
}

TEST_F(ModelTranscriptsTest, SwitchedOffItEndsAtItsNextLook) {
    record(5);
    nameIt("Weekly sync");
    preferences.setValue("autoExportTranscripts", false);
    advanceToAfterIdle(16);
    preferences.setValue("autoExportTranscripts", true);
    advance(21 * 60);
    EXPECT_EQ(files(), QStringList{});
    EXPECT_EQ(notifications.posted, std::vector<Request>{});
    EXPECT_EQ(notes(), QStringList{});
}

struct FrontCase {
    const char* name;
    double inFrontFor;  // seconds after naming ended
    bool saved;
};

void PrintTo(const FrontCase& c, std::ostream* out) { *out << c.name; }

class RecorderInFront : public ModelTranscriptsTest, public ::testing::WithParamInterface<FrontCase> {};

// The window of 20 minutes runs on while the recorder is in front.
TEST_P(RecorderInFront, ThePassesWaitUntilItIsBehindAgain) {
    record(5);
    nameIt("Weekly sync");
    bringRecorderForward();
    afterIdle(GetParam().inFrontFor, [this] { workspace.setFrontmostApplication(std::nullopt); });
    advanceToAfterIdle(GetParam().inFrontFor - 0.1);
    EXPECT_EQ(files(), QStringList{});
    advanceToAfterIdle(GetParam().inFrontFor + 20);
    EXPECT_EQ(files().size(), GetParam().saved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecorderInFront,
                         ::testing::Values(FrontCase{"forFiveMinutes", 5 * 60, true},
                                           FrontCase{"pastTheWindow", 20 * 60 + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTranscriptsTest, AFailedWriteIsToldAndNotRetried) {
    newFiles.failure = "No space left on device";
    record(5);
    nameIt("Weekly sync");
    advanceToAfterIdle(17);
    EXPECT_EQ(noticeText(), "Couldn't save the transcript");
    const QStringList lines = notes();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith("Transcript couldn't be written: Couldn't save “2026-03-14_09.12.0"));
    EXPECT_TRUE(lines.front().endsWith(" Weekly sync.txt” in " + transcriptsFolder.path() + ": No space left on device"));
    advance(21 * 60);
    EXPECT_EQ(newFiles.tried.size(), 1);
    EXPECT_EQ(notifications.posted, std::vector<Request>{});
}

TEST_F(ModelTranscriptsTest, ATranscriptNotObtainedIsLoggedOnce) {
    recorder.setFaults({.emptyTranscript = true});
    record(5);
    nameIt("Weekly sync");
    advance(21 * 60);
    EXPECT_EQ(notes(), QStringList{"Transcript export didn't work for the new recording"});
    EXPECT_EQ(files(), QStringList{});
    EXPECT_EQ(noticeText(), "(none)");
}

// A manual export that begins while an automatic pass lists the rows: the pass stands back, as
// one export runs at a time, and exports at its next look.
TEST_F(ModelTranscriptsTest, AnAutomaticPassSkipsWhenAManualExportBeganMeanwhile) {
    record(5);
    nameIt("Weekly sync");
    // The list is away for a second around the first look, so that the pass waits for it.
    afterIdle(14.9, [this] { recorder.closeWindow(); });
    afterIdle(15.2, [this] { model.exportSelectedTranscript(); });
    afterIdle(15.9, [this] { recorder.open(false); });
    advanceToAfterIdle(22);
    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(notes(), QStringList{"Transcript export: 1 saved, 0 not ready, 0 failed"});

    advanceToAfterIdle(32);
    ASSERT_EQ(files().size(), 2) << "the automatic export never came";
    EXPECT_EQ(notes(), (QStringList{"Transcript export: 1 saved, 0 not ready, 0 failed", "Transcript saved"}));
}

TEST_F(ModelTranscriptsTest, AManualRequestWhileTheAutomaticExportRunsIsRefusedSilently) {
    record(5);
    nameIt("Weekly sync");
    afterIdle(15.3, [this] { model.exportSelectedTranscript(); });
    advanceToAfterIdle(15.4);
    EXPECT_EQ(noticeText(), "(none)");
    advanceToAfterIdle(20);
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(notes(), QStringList{"Transcript saved"});
}

struct ManualCase {
    const char* name;
    std::function<void(ModelTranscriptsTest&)> arrange;
    QString notice;
    QStringList notes;
    QStringList files;
    bool notified;
};

void PrintTo(const ManualCase& c, std::ostream* out) { *out << c.name; }

class ManualExport : public ModelTranscriptsTest, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ManualExport, TellsTheUserWhatCameOfIt) {
    const ManualCase& c = GetParam();
    preferences.setValue("autoExportTranscripts", false);
    draft = recorder.addRecording("Draft", "Yesterday", "0:12");
    recorder.select(lecture);
    c.arrange(*this);

    model.exportSelectedTranscript();
    if (phase().isIdle() && !model.isStarting()) {
        EXPECT_EQ(noticeText(), "Exporting transcript…");
        model.exportSelectedTranscript();  // while it runs: nothing
        ASSERT_TRUE(waitUntil([&] { return noticeText() != "Exporting transcript…"; }));
    }
    EXPECT_EQ(noticeText(), c.notice);
    EXPECT_EQ(notes(), c.notes);
    EXPECT_EQ(files(), c.files);
    const QString folderName = QDir(transcriptsFolder.path()).dirName();
    EXPECT_EQ(notifications.posted, c.notified ? std::vector{saved("In " + folderName)} : std::vector<Request>{});
}

const QString counts = "Transcript export: %1 saved, %2 not ready, %3 failed";

INSTANTIATE_TEST_SUITE_P(
    Cases, ManualExport,
    ::testing::Values(
        // Dated from the row's own date text.
        ManualCase{"saved", [](ModelTranscriptsTest&) {}, "Transcript saved", {counts.arg(1).arg(0).arg(0)},
                   {"2026-03-02 Lecture.txt"}, true},
        ManualCase{"notTranscribedYet", [](ModelTranscriptsTest& t) { t.recorder.select(t.draft); },
                   "Not transcribed yet", {counts.arg(0).arg(1).arg(0)}, {}, false},
        ManualCase{"noTextShown", [](ModelTranscriptsTest& t) { t.recorder.setFaults({.emptyTranscript = true}); },
                   "Couldn't export", {counts.arg(0).arg(0).arg(1)}, {}, false},
        ManualCase{"notWritten", [](ModelTranscriptsTest& t) { t.newFiles.failure = "Permission denied"; },
                   "Couldn't export", {counts.arg(0).arg(0).arg(1)}, {}, false},
        ManualCase{"nothingSelected", [](ModelTranscriptsTest& t) { t.selectNothing(); },
                   "Select a recording in Voice Memos first", {}, {}, false},
        ManualCase{"noList", [](ModelTranscriptsTest& t) { t.recorder.setFaults({.noList = true}); },
                   "Voice Memos isn't showing a list", {}, {}, false},
        ManualCase{"whileRecording",
                   [](ModelTranscriptsTest& t) {
                       t.recorder.record();
                       t.runTicks(1);
                   },
                   "Finish the recording first", {}, {}, false},
        ManualCase{"whileStarting", [](ModelTranscriptsTest& t) { t.model.startRecording(); },
                   "Finish the recording first", {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
