#include "ModelFixture.h"

using namespace tellhaven;

namespace {

using NamingStatus = AppModel::NamingStatus;

// Naming on the real engine and the stand-in, with the monitor running from the start.
class ModelNamingTest : public ModelFixture {
public:
    enum class Action { rename, remove };

protected:
    ModelNamingTest() {
        launchRecorder();
        // An older recording keeps the list from emptying, so a vanished recording reads as missing.
        recorder.addRecording("Lecture", "2 Jan 2025 at 08:00", "41:07");
        model.start();
        scheduler.runUntilIdle();
        startedAt = scheduler.now();
    }

    // A recording made and stopped in the recorder, being named with its stamp known.
    void enterNaming() {
        recorder.record();
        runTicks(1);
        ASSERT_TRUE(phase().recording());
        advance(1);
        recorder.done();
        runTicks(2);
        ASSERT_EQ(namingTitle(), "New Recording");
    }

    // What the user does in the naming view: a save, or both delete clicks.
    void act(Action action) {
        if (action == Action::rename) {
            model.submitName();
        } else {
            model.deleteRecording();
            model.deleteRecording();
        }
    }

    bool namingEnds(double limit = 60) {
        return waitUntil([&] { return !phase().naming(); }, limit);
    }

    QString status() const {
        const NamingStatus& s = model.namingStatus();
        switch (s.kind) {
        case NamingStatus::Kind::failed: return "failed: " + s.message;
        case NamingStatus::Kind::editing: return "editing";
        case NamingStatus::Kind::saving: return "saving";
        case NamingStatus::Kind::deleting: return "deleting";
        }
        return {};
    }

    // The recorder's titles, newest first.
    QStringList titles() const {
        QStringList found;
        for (const auto& recording : recorder.recordings()) found << recording.title;
        return found;
    }

    // The diagnostics lines without their times that begin with `prefix`.
    QStringList notes(const QString& prefix) const {
        QStringList found;
        for (const QString& line : diagnostics.events()) {
            const QString text = line.section(QStringLiteral("  "), 1);
            if (text.startsWith(prefix)) found << text;
        }
        return found;
    }

    // Runs `job` on the main executor at `at` seconds after the monitor started.
    void at(double secs, std::function<void()> job) {
        scheduler.schedule(startedAt + seconds(secs), scheduler.main(), std::move(job));
    }
    void advanceTo(double secs) { scheduler.advanceBy(startedAt + seconds(secs) - scheduler.now()); }

    // The monitor ticks at whole multiples of 0.7 s from here.
    Instant startedAt{0};
};

TEST_F(ModelNamingTest, FromTheShortcutToARenamedRecording) {
    ASSERT_TRUE(hotKeys.grabbed) << "the shortcut was not registered";
    hotKeys.press();
    ASSERT_TRUE(waitUntil([&] { return phase().recording() != nullptr; }));
    EXPECT_EQ(recorder.state(), StandInRecorder::State::recording);
    advance(3);

    hotKeys.press();
    ASSERT_TRUE(waitUntil([&] { return phase().naming() != nullptr; }));
    EXPECT_EQ(recorder.state(), StandInRecorder::State::idle);
    EXPECT_TRUE(panel->key) << "the name field did not get the keyboard";

    model.deleteRecording();  // a stray first click only arms the delete
    model.nameText.set(" \tWeekly sync \n");
    model.submitName();
    EXPECT_FALSE(model.confirmingDelete()) << "the submit left the delete armed";
    EXPECT_EQ(status(), "saving");
    ASSERT_TRUE(namingEnds());

    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(titles(), (QStringList{"Weekly sync", "Lecture"}));
    EXPECT_EQ(status(), "editing");
    EXPECT_EQ(model.nameText(), "");
    EXPECT_EQ(noticeText(), "(none)");
    EXPECT_EQ(notes(""), QStringList{});
}

TEST_F(ModelNamingTest, ABlankNameChangesNothing) {
    enterNaming();
    model.nameText.set(" \n\t\u00a0");
    model.submitName();
    advance(5);

    EXPECT_EQ(namingTitle(), "New Recording");
    EXPECT_EQ(status(), "editing");
    EXPECT_EQ(model.nameText(), " \n\t\u00a0");
    EXPECT_FALSE(recorder.titleFieldFocused()) << "the recorder was operated";
}

TEST_F(ModelNamingTest, SkipEndsNamingAndKeepsTheTitle) {
    enterNaming();
    model.callHint.set(true);
    model.nameText.set("Draft");
    model.deleteRecording();

    model.skipNaming();

    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(model.nameText(), "");
    EXPECT_FALSE(model.confirmingDelete());
    EXPECT_FALSE(model.callHint());
    advance(3);
    EXPECT_EQ(titles(), (QStringList{"New Recording", "Lecture"}));
    EXPECT_FALSE(recorder.titleFieldFocused());

    // A skip that comes after a new recording began must not end that recording in the model.
    recorder.record();
    runTicks(1);
    ASSERT_TRUE(phase().recording());
    model.skipNaming();
    EXPECT_EQ(recordingTitle(), "New Recording 2");
}

TEST_F(ModelNamingTest, DeletingTakesTwoClicks) {
    enterNaming();
    model.deleteRecording();
    EXPECT_TRUE(model.confirmingDelete());
    EXPECT_EQ(status(), "editing");
    advance(3);
    EXPECT_EQ(titles(), (QStringList{"New Recording", "Lecture"})) << "the first click deleted";

    model.deleteRecording();
    EXPECT_EQ(status(), "deleting");
    EXPECT_TRUE(model.confirmingDelete());
    ASSERT_TRUE(namingEnds());

    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(titles(), QStringList{"Lecture"});
    EXPECT_FALSE(model.confirmingDelete());
    EXPECT_EQ(noticeText(), "(none)") << "our own delete was taken for one made in the recorder";
}

struct BusyCase {
    const char* name;
    ModelNamingTest::Action action;
    const char* status;
    QStringList titles;
};

void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.name; }

class BusyNamingTest : public ModelNamingTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyNamingTest, IgnoresSkipSaveAndDeleteUntilTheAnswer) {
    const BusyCase& c = GetParam();
    enterNaming();
    // The recorder shows another title in its field, so the search goes on until it is mended.
    recorder.setFaults({.fieldShowsTitle = "Something else"});
    model.nameText.set("Weekly sync");
    act(c.action);
    ASSERT_EQ(status(), c.status);
    const bool armed = model.confirmingDelete();

    advance(1);
    model.skipNaming();
    model.submitName();
    act(Action::remove);
    EXPECT_EQ(namingTitle(), "New Recording");
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(model.confirmingDelete(), armed);

    recorder.setFaults({});
    ASSERT_TRUE(namingEnds());
    EXPECT_EQ(titles(), c.titles);
    EXPECT_EQ(noticeText(), "(none)");
}

INSTANTIATE_TEST_SUITE_P(Model, BusyNamingTest,
                         ::testing::Values(BusyCase{"saving", ModelNamingTest::Action::rename, "saving",
                                                    {"Weekly sync", "Lecture"}},
                                           BusyCase{"deleting", ModelNamingTest::Action::remove, "deleting",
                                                    {"Lecture"}}),
                         CaseName());

struct FailureCase {
    const char* name;
    StandInRecorder::Faults faults;
    ModelNamingTest::Action action;
    const char* status;
    QStringList problems;  // the model's own diagnostics lines
    QStringList titlesAfterRetry;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class NamingFailureTest : public ModelNamingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NamingFailureTest, ShowsItsTextForFourSecondsAndKeepsNaming) {
    const FailureCase& c = GetParam();
    enterNaming();
    std::optional<Instant> failedAt;
    auto observation = model.namingStatus.observe([&] {
        if (model.namingStatus().kind == NamingStatus::Kind::failed) failedAt = scheduler.now();
    });
    recorder.setFaults(c.faults);
    model.nameText.set("Weekly sync");

    act(c.action);
    ASSERT_TRUE(waitUntil([&] { return failedAt.has_value(); }, 60));

    EXPECT_EQ(status(), QString("failed: ") + c.status);
    EXPECT_EQ(notes("Naming problem: "), c.problems);
    EXPECT_EQ(namingTitle(), "New Recording");
    EXPECT_EQ(model.nameText(), "Weekly sync");
    EXPECT_FALSE(model.confirmingDelete()) << "a failed delete stays armed";
    EXPECT_EQ(titles(), (QStringList{"New Recording", "Lecture"}));
    EXPECT_EQ(noticeText(), "(none)");

    scheduler.advanceBy(*failedAt + seconds(4) - Duration(1) - scheduler.now());
    EXPECT_EQ(status(), QString("failed: ") + c.status) << "reverted early";
    scheduler.advanceBy(Duration(1));
    EXPECT_EQ(status(), "editing") << "not reverted at 4 s";

    recorder.setFaults({});
    act(c.action);
    ASSERT_TRUE(namingEnds());
    EXPECT_EQ(titles(), c.titlesAfterRetry);
}

INSTANTIATE_TEST_SUITE_P(
    Model, NamingFailureTest,
    ::testing::Values(
        FailureCase{"rename failed",
                    {.fieldIgnoresKeys = true},
                    ModelNamingTest::Action::rename,
                    "Rename didn't work",
                    {"Naming problem: Voice Memos ended up with a title of 13 characters instead."},
                    {"Weekly sync", "Lecture"}},
        FailureCase{"rename not found",
                    {.fieldShowsTitle = "Something else"},
                    ModelNamingTest::Action::rename,
                    "Couldn't find it in Voice Memos",
                    {},
                    {"Weekly sync", "Lecture"}},
        FailureCase{"delete failed",
                    {.deleteKeepsRecording = true},
                    ModelNamingTest::Action::remove,
                    "Couldn't delete it",
                    {"Naming problem: Voice Memos still shows the recording."},
                    {"Lecture"}},
        FailureCase{"delete not found",
                    {.fieldShowsTitle = "Something else"},
                    ModelNamingTest::Action::remove,
                    "Couldn't find it in Voice Memos",
                    {},
                    {"Lecture"}}),
    CaseName());

TEST_F(ModelNamingTest, ARevertLeavesALaterFailureWithAnotherTextAlone) {
    enterNaming();
    std::vector<Instant> failures;
    auto observation = model.namingStatus.observe([&] {
        if (model.namingStatus().kind == NamingStatus::Kind::failed) failures.push_back(scheduler.now());
    });
    recorder.setFaults({.fieldIgnoresKeys = true});
    model.nameText.set("Weekly sync");
    model.submitName();
    ASSERT_TRUE(waitUntil([&] { return !failures.empty(); }, 60));
    advance(1);

    // Accepted while the first failure is still shown.
    recorder.setFaults({.hideDeleteButton = true});
    act(Action::remove);
    ASSERT_TRUE(waitUntil([&] { return failures.size() == 2; }, 60));
    EXPECT_EQ(notes("Naming problem: "),
              (QStringList{"Naming problem: Voice Memos ended up with a title of 13 characters instead.",
                           "Naming problem: Couldn't find Voice Memos' Delete button."}));

    scheduler.advanceBy(failures[0] + seconds(4.1) - scheduler.now());
    EXPECT_EQ(status(), "failed: Couldn't delete it") << "the first failure's revert ended the second";
    scheduler.advanceBy(failures[1] + seconds(4) - scheduler.now());
    EXPECT_EQ(status(), "editing");
}

void PrintTo(ModelNamingTest::Action action, std::ostream* out) {
    *out << (action == ModelNamingTest::Action::rename ? "rename" : "remove");
}

class GoneResultTest : public ModelNamingTest, public ::testing::WithParamInterface<ModelNamingTest::Action> {};

TEST_P(GoneResultTest, ARecordingDeletedInTheRecorderClosesNaming) {
    enterNaming();
    recorder.deleteShown();
    model.nameText.set("Weekly sync");

    act(GetParam());
    scheduler.runUntilIdle();

    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(noticeText(), "Deleted in Voice Memos");
    EXPECT_EQ(notes("Naming"), QStringList{"Naming closed: the recording is no longer in Voice Memos' list"});
    EXPECT_EQ(model.nameText(), "");
    EXPECT_EQ(status(), "editing");
    advance(3.9);
    EXPECT_EQ(noticeText(), "Deleted in Voice Memos");
    advance(0.2);
    EXPECT_EQ(noticeText(), "(none)");
}

INSTANTIATE_TEST_SUITE_P(Model, GoneResultTest,
                         ::testing::Values(ModelNamingTest::Action::rename, ModelNamingTest::Action::remove),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(ModelNamingTest, NoExistenceCheckCountsWhileARenameRuns) {
    enterNaming();
    recorder.setFaults({.fieldShowsTitle = "Something else"});
    model.nameText.set("Weekly sync");
    model.submitName();
    advance(0.1);
    recorder.deleteShown();

    // The rename's search sees it gone and says so; the monitor's ticks meanwhile count nothing,
    // so the naming closes once.
    ASSERT_TRUE(namingEnds());
    EXPECT_EQ(noticeText(), "Deleted in Voice Memos");
    EXPECT_EQ(notes("Naming"), QStringList{"Naming closed: the recording is no longer in Voice Memos' list"});
}

TEST_F(ModelNamingTest, AnAnswerForAnEarlierNamingIsDropped) {
    enterNaming();
    std::vector<QString> statuses;
    auto observation = model.namingStatus.observe([&] { statuses.push_back(status()); });
    // The rename searches for about 10 s and finds nothing.
    recorder.setFaults({.fieldShowsTitle = "Something else"});
    model.nameText.set("Weekly sync");
    model.submitName();

    // Meanwhile another recording is made and stopped.
    advance(0.5);
    recorder.record();
    runTicks(1);
    ASSERT_TRUE(phase().recording());
    recorder.done();
    runTicks(2);
    ASSERT_EQ(namingTitle(), "New Recording 2");
    statuses.clear();

    advance(15);
    EXPECT_EQ(namingTitle(), "New Recording 2");
    EXPECT_EQ(statuses, std::vector<QString>{}) << "the earlier rename's answer was applied";
}

// A stale existence check: the recording was deleted in the recorder, two checks have missed it,
// and the third is held up on the automation actor while the user skips and starts anew.
TEST_F(ModelNamingTest, AStaleExistenceAnswerClosesNothing) {
    at(0.1, [&] { recorder.record(); });        // seen at 0.7 s
    at(1.0, [&] { recorder.done(); });          // naming from the tick at 2.1 s
    at(2.2, [&] { recorder.deleteShown(); });   // missed at 2.8 s and 3.5 s
    // Queued on the actor behind the snapshot of the tick at 4.2 s, ahead of its existence check:
    // set after that tick's timer, so that it fires after it.
    at(3.6, [&] { at(4.2, [&] { scheduler.actor().post([&] { scheduler.hold(seconds(0.5)); }); }); });
    at(4.3, [&] {
        EXPECT_EQ(namingTitle(), "New Recording") << "closed before the third check answered";
        model.skipNaming();
    });
    at(4.4, [&] { recorder.record(); });

    advanceTo(5.5);  // the held tick ended at 4.7 s, the next one comes at 5.4 s

    EXPECT_EQ(recordingTitle(), "New Recording");
    EXPECT_EQ(noticeText(), "(none)");
    EXPECT_EQ(notes("Naming"), QStringList{});
}

// The stamp lookup of one naming answers only after the next naming, of a recording with the same
// title, has found its own stamp; the late answer must not take that naming's stamp away.
TEST_F(ModelNamingTest, AStampLookupServesOnlyItsOwnNaming) {
    std::optional<std::uint64_t> cover;
    auto coverTheList = [&] { cover = recorder.addRecording("Cover", "3 Jan 2025 at 08:00", "0:10"); };
    auto uncover = [&] {
        recorder.select(*cover);
        recorder.deleteShown();
    };
    auto selectNewest = [&](const QString& title) {
        for (const auto& recording : recorder.recordings())
            if (recording.title == title) return recorder.select(recording.serial);
    };

    // The first recording's lookup starts at 2.1 s, looks every 0.25 s and never sees its row.
    at(0.1, [&] { recorder.record(); });
    at(1.0, [&] {
        recorder.done();
        coverTheList();
    });
    // Deleted in the recorder, so that the next recording gets the same title.
    at(2.2, [&] {
        selectNewest("New Recording");
        recorder.deleteShown();
        recorder.record();
    });
    at(2.9, [&] {
        recorder.done();
        coverTheList();
    });
    // The second naming begins at 4.2 s and its lookup sees its row at once; the first lookup's
    // looks at 4.1 s and 4.35 s do not.
    at(4.15, uncover);
    at(4.25, coverTheList);

    advanceTo(4.3);
    ASSERT_EQ(namingTitle(), "New Recording");
    advanceTo(5.2);  // the first lookup has given up

    // The second recording deleted in the recorder: its naming closes only if its stamp is known.
    selectNewest("New Recording");
    recorder.deleteShown();
    runTicks(3);
    EXPECT_TRUE(phase().isIdle());
    EXPECT_EQ(noticeText(), "Deleted in Voice Memos");
}

}  // namespace
