#include "platform/standin/StandInRecorder.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tellhaven;

namespace {

class StandInStorageTest : public ::testing::Test {
public:
    // Not made yet: the first save makes it.
    QString folder() const { return home.filePath("VoiceMemos"); }
    QString file() const { return QDir(folder()).filePath("recordings.json"); }

    std::unique_ptr<StandInRecorder> start() {
        // This constructor takes no date texts, unlike the one the fixture's recorder uses.
        return std::make_unique<StandInRecorder>(scheduler, TELLHAVEN_STANDIN_BUNDLE, folder());
    }
    // What a recorder started now over the same folder lists.
    QStringList listedAfterARestart() { return start()->rowDescriptions(); }

    QTemporaryDir home;
    VirtualScheduler scheduler;
};

TEST_F(StandInStorageTest, RecordingsSurviveARestart) {
    {
        auto recorder = start();
        recorder->open(false);
        scheduler.runUntilIdle();
        recorder->addRecording("Older", "13 Mar 2026 at 08:00", "0:20", QString("Hello there."));
        const auto memo = recorder->addRecording("Memo", "13 Mar 2026 at 09:00", "0:30");
        recorder->select(recorder->addRecording("Gone", "13 Mar 2026 at 10:00", "0:40"));
        recorder->deleteShown();
        recorder->retitle(memo, "Weekly sync");
        recorder->record();
        scheduler.advanceBy(seconds(5));
    }

    // The recording still running when Tellhaven quit is kept, as long as it ran.
    auto recorder = start();
    // After the restart the deleted Gone is absent, the retitle is kept, the running recording is
    // stored on top at 0:05, and Older still has its transcript.
    EXPECT_EQ(recorder->rowDescriptions(), (QStringList{"New Recording, 14 Mar 2026 at 09:12, 0:05",
                                                        "Weekly sync, 13 Mar 2026 at 09:00, 0:30",
                                                        "Older, 13 Mar 2026 at 08:00, 0:20, Transcription available"}));
    EXPECT_EQ(recorder->recordings().back().transcript, "Hello there.");
    recorder->open(false);
    scheduler.runUntilIdle();
    recorder->record();
    recorder->done();
    // The stored New Recording still counts when naming, so the next untitled one is numbered 2.
    EXPECT_EQ(recorder->recordings().front().title, "New Recording 2");
}

TEST_F(StandInStorageTest, ChangesAreWrittenASecondAfterTheFirstWithoutWaitingForTheEnd) {
    auto recorder = start();
    const auto memo = recorder->addRecording("Memo", "14 Mar 2026 at 08:00", "0:30");
    scheduler.advanceBy(seconds(0.5));
    recorder->retitle(memo, "Weekly sync");
    scheduler.advanceBy(seconds(0.4));
    // 0.9 s after the first change nothing is written yet, although the retitle came at 0.5 s.
    EXPECT_EQ(listedAfterARestart(), QStringList{});
    scheduler.advanceBy(seconds(0.1));
    // One second after the first change the file holds both it and the later retitle; the later
    // change did not push the write back.
    EXPECT_EQ(listedAfterARestart(), QStringList{"Weekly sync, 14 Mar 2026 at 08:00, 0:30"});

    recorder->setTranscript(memo, "Hello.");
    scheduler.advanceBy(seconds(1));
    // A change made after the write gets its own write within a second.
    EXPECT_EQ(listedAfterARestart(), QStringList{"Weekly sync, 14 Mar 2026 at 08:00, 0:30, Transcription available"});
}

struct DamageCase {
    const char* name;
    QByteArray contents;
    // A folder where the file belongs cannot be read as one.
    bool folderInstead = false;
};

class StandInDamagedStorage : public StandInStorageTest, public ::testing::WithParamInterface<DamageCase> {
public:
    void damage() {
        // In the folder case the directory is made at the file's own path, so nothing is written
        // into it.
        QDir().mkpath(GetParam().folderInstead ? file() : folder());
        if (GetParam().folderInstead) return;
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(GetParam().contents);
    }
    void expectKeptAs(const QString& aside) {
        ASSERT_TRUE(QFileInfo::exists(aside)) << aside.toStdString();
        // A folder put aside has no contents to compare; only its presence is checked.
        if (GetParam().folderInstead) return;
        QFile in(aside);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), GetParam().contents);
    }
};

TEST_P(StandInDamagedStorage, StartsEmptyAndKeepsEachDamagedFileAside) {
    damage();
    // The first start moves the damage aside as .damaged; damaging again and restarting gives
    // .damaged-2, so the first one is not overwritten.
    EXPECT_TRUE(start()->recordings().empty());
    damage();
    auto recorder = start();
    EXPECT_TRUE(recorder->recordings().empty());
    expectKeptAs(file() + ".damaged");
    expectKeptAs(file() + ".damaged-2");

    recorder->addRecording("Memo", "14 Mar 2026 at 08:00", "0:30");
    // New recordings are saved normally afterwards, to a fresh file.
    scheduler.advanceBy(seconds(1));
    EXPECT_EQ(listedAfterARestart(), QStringList{"Memo, 14 Mar 2026 at 08:00, 0:30"});
}

// The cases are JSON cut off mid-string, a recordings value that is an object, one entry whose
// title is a number, a transcript that is a list, and a folder in place of the file; in the title
// case the well-formed Memo entry is dropped too, since the recorder starts empty.
INSTANTIATE_TEST_SUITE_P(
    Damage, StandInDamagedStorage,
    ::testing::Values(
        DamageCase{"cutShort", R"({"recordings": [{"title": "Memo", "date": "14 Mar)"},
        DamageCase{"notAList", R"({"recordings": {"title": "Memo"}})"},
        DamageCase{"titleOfAnotherType",
                   R"({"recordings": [{"title": "Memo", "date": "1 Mar", "duration": "0:05"},
                                      {"title": 7, "date": "2 Mar", "duration": "0:05"}]})"},
        DamageCase{"transcriptOfAnotherType",
                   R"({"recordings": [{"title": "Memo", "date": "1 Mar", "duration": "0:05", "transcript": []}]})"},
        DamageCase{"unreadable", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
