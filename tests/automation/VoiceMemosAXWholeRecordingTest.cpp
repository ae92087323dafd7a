/*
 * Drives one recording through the fixture's engine, starting from a recorder that is not yet
 * running: start, pause, resume, stop, stamp, presence check, rename and delete. An earlier
 * recording sits in the list and must survive. scheduler.advanceBy moves the fixture's clock
 * between steps so the recorder's delays can elapse.
 */
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Result = VoiceMemosAX::Result;
using Snapshot = VoiceMemosAX::Snapshot;

// One recording from a recorder that is not yet running to its deletion, with the recorder's
// delays as the app has them.
class WholeRecordingTest : public EngineFixture {};

TEST_F(WholeRecordingTest, StartStopStampRenameAndDelete) {
    // Delays not named here keep their defaults.
    recorder.setDelays({.launch = seconds(0.8), .windowOpen = seconds(0.3), .record = seconds(0.3),
                        .done = seconds(0.3), .renameCommit = seconds(0.1)});
    recorder.addRecording("Earlier", "13 Mar 2026 at 17:00", "2:00");

    EXPECT_EQ(run(engine.startRecording()), Result::ok());
    scheduler.advanceBy(seconds(0.5));
    const QStringList before{"13 Mar 2026 at 17:00, 2:00"};
    EXPECT_EQ(run(engine.snapshot()), (Snapshot{true, true, false, "New Recording", before}));
    run(engine.pause());
    EXPECT_EQ(run(engine.snapshot()), (Snapshot{true, true, true, "New Recording", before}));
    run(engine.resume());
    scheduler.advanceBy(seconds(5));

    EXPECT_TRUE(run(engine.stopRecording()));
    scheduler.advanceBy(seconds(0.5));
    EXPECT_EQ(run(engine.snapshot()), (Snapshot{true, false, false, std::nullopt, std::nullopt}));

    const auto stamp = run(engine.stamp("New Recording", VoiceMemosAX::Stop{before, 5, 6})).stamp;
    // The time uses a narrow no-break space before AM; the last field is the row text after the
    // title.
    ASSERT_EQ(stamp, (VoiceMemosAX::Stamp{"9:12\u202fAM", 1, "9:12\u202fAM, 0:05"}));
    EXPECT_EQ(run(engine.recordingExists("New Recording", *stamp)), (VoiceMemosAX::Presence{true, "New Recording"}));

    EXPECT_EQ(run(engine.rename("New Recording", "Weekly sync", stamp)), Result::ok());
    // Only the prefix up to "0:0" is checked, so any duration from 0:00 to 0:09 passes.
    EXPECT_TRUE(recorder.rowDescriptions().front().startsWith("Weekly sync, 9:12\u202fAM, 0:0"))
        << recorder.rowDescriptions().front().toStdString();

    EXPECT_EQ(run(engine.deleteRecording("Weekly sync", stamp)), Result::ok());
    EXPECT_EQ(recorder.rowDescriptions(), QStringList{"Earlier, 13 Mar 2026 at 17:00, 2:00"});
    // A default Presence is expected once the row is gone.
    EXPECT_EQ(run(engine.recordingExists("Weekly sync", *stamp)), VoiceMemosAX::Presence{});
    EXPECT_EQ(notes(), QStringList{});
}

}  // namespace
