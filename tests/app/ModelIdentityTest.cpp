#include "ModelFixture.h"

using namespace tellhaven;

namespace {

using NamingStatus = AppModel::NamingStatus;

// A user working in the recorder while Tellhaven names a recording: whatever the user does, only
// the recording being named may change, and a success is what the recorder's list shows.
class ModelIdentityTest : public ModelFixture {
public:
    ModelIdentityTest() {
        launchRecorder();
        lecture = recorder.addRecording("Lecture", "2 Jan 2025 at 08:00", "41:07");
        model.start();
        scheduler.runUntilIdle();
    }

    // A recording made and stopped in the recorder, now being named; its serial.
    std::uint64_t makeRecording() {
        recorder.record();
        runTicks(1);
        const auto serial = *recorder.shownSerial();
        advance(1);
        recorder.done();
        runTicks(2);
        EXPECT_TRUE(phase().naming()) << "no naming began";
        runTicks(1);  // the stamp has been read
        return serial;
    }
    void submit(const QString& name) {
        model.nameText.set(name);
        model.submitName();
    }
    void clickDeleteTwice() {
        model.deleteRecording();
        model.deleteRecording();
    }
    // The user, in the recorder, `secs` from now.
    void userAt(double secs, std::function<void()> job) { after(secs, std::move(job)); }

    QString titleOf(std::uint64_t serial) const {
        for (const auto& recording : recorder.recordings())
            if (recording.serial == serial) return recording.title;
        return "(deleted)";
    }
    bool busy() const { return model.namingStatus().isBusy(); }
    QString status() const {
        const NamingStatus& s = model.namingStatus();
        return s.kind == NamingStatus::Kind::failed ? "failed: " + s.message : busy() ? "busy" : "editing";
    }
    bool settles(double limit = 30) { return waitUntil([&] { return !busy(); }, limit); }

    std::uint64_t lecture = 0;
};

// A rename under way when the user starts the next recording types nothing into that one.
class NextRecordingDuringRenameTest : public ModelIdentityTest, public ::testing::WithParamInterface<double> {};

TEST_P(NextRecordingDuringRenameTest, GetsNoKeyOfTheName) {
    const auto named = makeRecording();
    submit("Weekly sync");
    std::optional<std::uint64_t> next;
    QString nextTitle;
    userAt(GetParam(), [&] {
        recorder.record();
        next = recorder.shownSerial();
        nextTitle = recorder.titleFieldValue().value_or("(none)");
    });
    advance(GetParam() + 3);
    ASSERT_TRUE(next);
    recorder.done();
    advance(5);

    EXPECT_EQ(titleOf(*next), nextTitle) << "the new recording was renamed";
    EXPECT_TRUE(titleOf(named) == "New Recording" || titleOf(named) == "Weekly sync") << titleOf(named).toStdString();
    EXPECT_EQ(titleOf(lecture), "Lecture");
}

// From the first key to the last pause of the attempt.
INSTANTIATE_TEST_SUITE_P(SecondsAfterReturn, NextRecordingDuringRenameTest, ::testing::Values(0.5, 0.8, 1.2, 2.0, 3.0, 4.0));

// The user selects an older recording while the name is being typed: that one keeps its title.
class ClickDuringRenameTest : public ModelIdentityTest, public ::testing::WithParamInterface<double> {};

TEST_P(ClickDuringRenameTest, RenamesOnlyTheNamedRecording) {
    const auto named = makeRecording();
    submit("Weekly sync");
    userAt(GetParam(), [&] { recorder.select(lecture); });
    ASSERT_TRUE(settles());

    EXPECT_EQ(titleOf(lecture), "Lecture");
    if (phase().isIdle()) {
        EXPECT_EQ(titleOf(named), "Weekly sync") << "a success the list does not show";
        EXPECT_EQ(noticeText(), "(none)");
    } else {
        EXPECT_EQ(status(), "failed: Couldn't find it in Voice Memos");
        EXPECT_EQ(titleOf(named), "New Recording");
    }
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterReturn, ClickDuringRenameTest, ::testing::Values(0.1, 0.3, 0.5, 0.8, 1.0, 1.5, 2.2));

// "New Recording" was not named; "New Recording 2" is. The user shows the first in the recorder.
TEST_F(ModelIdentityTest, ANameGoesToTheRecordingBeingNamedNotToOneWhoseTitleItsBeginsWith) {
    const auto skipped = makeRecording();
    model.skipNaming();
    const auto named = makeRecording();
    ASSERT_EQ(titleOf(named), "New Recording 2");
    recorder.select(skipped);

    submit("Weekly sync");
    ASSERT_TRUE(settles());
    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(titleOf(skipped), "New Recording");
    EXPECT_EQ(titleOf(named), "Weekly sync");
}

// Two recordings of the same minute share a stamp. The one being named is deleted in the recorder;
// the other, named earlier, still holds the stamp and must be neither deleted nor renamed.
enum class Then { clickDeleteTwice, submitAName, waitForTheMonitor };

class SameMinuteTest : public ModelIdentityTest, public ::testing::WithParamInterface<Then> {};

TEST_P(SameMinuteTest, TheRecordingLeftIsNotTakenForTheDeletedOne) {
    const auto alpha = makeRecording();
    submit("Alpha");
    ASSERT_TRUE(settles());
    ASSERT_EQ(titleOf(alpha), "Alpha");
    const auto named = makeRecording();
    ASSERT_EQ(recorder.rows()[0].description.section(", ", 1, 1), recorder.rows()[1].description.section(", ", 1, 1))
        << "not made in the same minute";

    recorder.select(named);
    recorder.deleteShown();
    switch (GetParam()) {
    case Then::clickDeleteTwice: clickDeleteTwice(); break;
    case Then::submitAName: submit("Beta"); break;
    case Then::waitForTheMonitor: break;
    }
    advance(3);

    EXPECT_EQ(titleOf(alpha), "Alpha");
    EXPECT_EQ(titleOf(lecture), "Lecture");
    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(noticeText(), "Deleted in Voice Memos");
}

INSTANTIATE_TEST_SUITE_P(Then, SameMinuteTest,
                         ::testing::Values(Then::clickDeleteTwice, Then::submitAName, Then::waitForTheMonitor));

// Deleted in the recorder as it stops, before its naming could read its row: a recording made later
// under its freed title must not be taken for it, so the naming closes.
TEST_F(ModelIdentityTest, ARecordingDeletedBeforeItsNamingBeganClosesTheNaming) {
    recorder.record();
    runTicks(1);
    const auto deleted = *recorder.shownSerial();
    advance(1);
    recorder.done();
    recorder.select(deleted);
    recorder.deleteShown();
    ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return phase().isIdle(); }, 5)) << "the naming stayed";
    EXPECT_EQ(noticeText(), "Deleted in Voice Memos");

    recorder.record();  // too short for the monitor to see, it takes the freed title
    recorder.done();
    const auto later = recorder.recordings().front().serial;
    submit("Weekly sync");
    advance(15);
    EXPECT_EQ(titleOf(later), "New Recording");
    EXPECT_EQ(titleOf(lecture), "Lecture");
}

// A title the user gives the recording in the recorder keeps it the recording being named.
TEST_F(ModelIdentityTest, ARecordingRetitledWhileItRecordsIsNamedUnderItsNewTitle) {
    recorder.record();
    runTicks(1);
    const auto serial = *recorder.shownSerial();
    recorder.retitle(serial, "New Recording - Bob");
    runTicks(1);
    recorder.done();
    runTicks(2);
    ASSERT_EQ(namingTitle(), "New Recording - Bob");
    advance(5);
    EXPECT_EQ(namingTitle(), "New Recording - Bob") << noticeText().toStdString();

    submit("Weekly sync");
    ASSERT_TRUE(settles());
    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(titleOf(serial), "Weekly sync");
}

TEST_F(ModelIdentityTest, ARecordingRetitledDuringNamingIsFollowed) {
    const auto named = makeRecording();
    recorder.retitle(named, "Bob, the plan");
    runTicks(2);
    EXPECT_EQ(namingTitle(), "Bob, the plan");
    advance(5);
    EXPECT_TRUE(phase().naming()) << noticeText().toStdString();

    submit("Weekly sync");
    ASSERT_TRUE(settles());
    EXPECT_EQ(titleOf(named), "Weekly sync");
    EXPECT_EQ(titleOf(lecture), "Lecture");
}

// A silent recorder is reported as such, within the paced length of the search, not minutes later.
struct SilentCase {
    const char* name;
    void (*act)(ModelIdentityTest&);
    const char* status;
};

class SilentRecorderTest : public ModelIdentityTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentRecorderTest, SaysVoiceMemosDidNotRespond) {
    const auto named = makeRecording();
    recorder.setFaults({.noAnswer = true});
    const Instant asked = scheduler.now();
    GetParam().act(*this);
    ASSERT_TRUE(settles(120));
    EXPECT_LT(toSeconds(scheduler.now() - asked), 20);
    EXPECT_EQ(status(), GetParam().status);
    recorder.setFaults({});
    EXPECT_EQ(titleOf(named), "New Recording");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentRecorderTest,
    ::testing::Values(SilentCase{"rename", [](ModelIdentityTest& t) { t.submit("Weekly sync"); },
                                 "failed: Voice Memos didn't respond"},
                      SilentCase{"delete", [](ModelIdentityTest& t) { t.clickDeleteTwice(); },
                                 "failed: Voice Memos didn't respond"}),
    CaseName());

}  // namespace
