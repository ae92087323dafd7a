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

namespace {

// What happens in the recorder as a recording stops, or while it is named. Whatever it is, the
// naming keeps the recording that stopped, says nothing false, and the name lands on that one only.
struct AroundStopCase {
    const char* name;
    // Right after Done; `serial` is the stopped recording.
    void (*atStop)(ModelIdentityTest&, std::uint64_t serial);
    const char* namingTitle;  // once the naming has looked at the list
};

class AroundStopTest : public ModelIdentityTest, public ::testing::WithParamInterface<AroundStopCase> {};

TEST_P(AroundStopTest, TheNamingKeepsTheRecordingThatStopped) {
    recorder.record();
    runTicks(1);
    const auto serial = *recorder.shownSerial();
    advance(3);
    recorder.done();
    GetParam().atStop(*this, serial);
    const auto others = [&] {
        std::map<std::uint64_t, QString> rest;
        for (const auto& recording : recorder.recordings())
            if (recording.serial != serial) rest[recording.serial] = recording.title;
        return rest;
    };
    advance(12);
    const auto before = others();
    ASSERT_TRUE(phase().naming()) << noticeText().toStdString();
    EXPECT_EQ(namingTitle(), GetParam().namingTitle);
    EXPECT_EQ(noticeText(), "(none)");

    submit("Weekly sync");
    ASSERT_TRUE(settles());
    EXPECT_TRUE(phase().isIdle()) << status().toStdString();
    EXPECT_EQ(titleOf(serial), "Weekly sync");
    EXPECT_EQ(others(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AroundStopTest,
    ::testing::Values(
        // A window without its list says nothing about the recording, however long.
        AroundStopCase{"listHiddenForAWhile",
                       [](ModelIdentityTest& t, std::uint64_t) {
                           t.recorder.setFaults({.noList = true});
                           t.after(8, [&t] { t.recorder.setFaults({}); });
                       },
                       "New Recording"},
        AroundStopCase{"retitledBeforeTheFirstTick",
                       [](ModelIdentityTest& t, std::uint64_t serial) { t.recorder.retitle(serial, "Bob, the plan"); },
                       "Bob, the plan"},
        AroundStopCase{"retitledWhileTheRecorderIsSilent",
                       [](ModelIdentityTest& t, std::uint64_t serial) {
                           t.recorder.setFaults({.noAnswer = true});
                           t.recorder.retitle(serial, "Bob, the plan");
                           t.after(4, [&t] { t.recorder.setFaults({}); });
                       },
                       "Bob, the plan"},
        // Its length tells it from a recording of the same title that came from another device.
        AroundStopCase{"aLongerOneArrivesUnderItsTitle",
                       [](ModelIdentityTest& t, std::uint64_t) {
                           t.after(0.3, [&t] { t.recorder.arrive("New Recording", "12:40"); });
                       },
                       "New Recording"},
        AroundStopCase{"theWindowCloses", [](ModelIdentityTest& t, std::uint64_t) { t.recorder.closeWindow(); },
                       "New Recording"},
        // The window said another title: the row that came with the stop is the recording.
        AroundStopCase{"windowTitleMisread",
                       [](ModelIdentityTest& t, std::uint64_t) {
                           t.recorder.setFaults({.attributeOverrides = {{"AXTitle", AXValue("Lecture")}}});
                           t.after(1, [&t] { t.recorder.setFaults({}); });
                       },
                       "New Recording"}),
    CaseName());

// Nothing tells the two apart: neither is renamed or deleted, and the user is told why.
TEST_F(ModelIdentityTest, AnEquallyLongRecordingArrivingUnderItsTitleLeavesBothAlone) {
    recorder.record();
    runTicks(1);
    const auto serial = *recorder.shownSerial();
    advance(3);
    recorder.done();
    const auto arrived = recorder.arrive("New Recording", recorder.recordings().front().duration);
    advance(8);
    ASSERT_TRUE(phase().naming());

    submit("Weekly sync");
    ASSERT_TRUE(settles());
    EXPECT_EQ(status(), "failed: Another recording looks the same");
    clickDeleteTwice();
    ASSERT_TRUE(settles());
    EXPECT_EQ(status(), "failed: Another recording looks the same");
    EXPECT_EQ(titleOf(serial), "New Recording");
    EXPECT_EQ(titleOf(arrived), "New Recording");
    EXPECT_EQ(titleOf(lecture), "Lecture");
}

// More rows than the recorder shows at once: the whole list is counted, so an older recording of
// the same minute and length that slides up once the named one is deleted is not taken for it.
TEST_F(ModelIdentityTest, ARecordingSlidingUpAfterTheNamedOneIsDeletedIsNotTakenForIt) {
    const auto twin = recorder.addRecording("Twin", "9:12\u202fAM", "0:02");
    for (int i = 0; i < 7; ++i) recorder.addRecording(QString("Memo %1").arg(i), "1 Jan 2025 at 10:00", "0:30");
    recorder.record();
    runTicks(1);
    const auto named = *recorder.shownSerial();
    advance(2);
    recorder.done();
    runTicks(4);
    ASSERT_TRUE(phase().naming());
    ASSERT_EQ(recorder.recordings().front().duration, "0:02");
    ASSERT_EQ(recorder.rowDescriptions().front().section(", ", 1), "9:12\u202fAM, 0:02");

    recorder.select(named);
    recorder.deleteShown();
    submit("Weekly sync");
    ASSERT_TRUE(waitUntil([&] { return phase().isIdle(); }, 5));
    EXPECT_EQ(noticeText(), "Deleted in Voice Memos");
    advance(5);
    EXPECT_EQ(titleOf(twin), "Twin");
}

// A rename that lands is done, whatever arrived in the list meanwhile.
TEST_F(ModelIdentityTest, ARecordingArrivingDuringARenameThatLandsIsNoFailure) {
    const auto named = makeRecording();
    submit("Weekly sync");
    std::uint64_t arrived = 0;
    userAt(1.0, [&] { arrived = recorder.arrive("Other", "0:40"); });
    ASSERT_TRUE(settles());
    EXPECT_TRUE(phase().isIdle()) << status().toStdString();
    EXPECT_EQ(titleOf(named), "Weekly sync");
    EXPECT_EQ(titleOf(arrived), "Other");
}

}  // namespace
