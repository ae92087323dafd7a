#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Result = VoiceMemosAX::Result;
using Snapshot = VoiceMemosAX::Snapshot;
using Level = SystemLog::Level;
using Faults = StandInRecorder::Faults;

class RenameTest : public EngineFixture {
public:
    Result rename(const QString& name, std::optional<VoiceMemosAX::Stamp> stamp = std::nullopt) {
        return run(engine.rename("Memo", name, std::move(stamp)));
    }
};

class EmptyNameTest : public RenameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EmptyNameTest, IsRefusedWithoutTouchingTheRecorder) {
    EXPECT_EQ(rename(QString::fromUtf8(GetParam())), Result::failed("Empty name."));
    EXPECT_EQ(returnedAt, Instant{0});
    EXPECT_TRUE(workspace.openCalls().empty()) << "a search would have launched it";
    EXPECT_TRUE(postedKeys.posted.empty());
}

// The last: a line separator and a control character, each typed as a space, are blank too.
INSTANTIATE_TEST_SUITE_P(Names, EmptyNameTest, ::testing::Values("", "   ", " \n\t\r\n ", "\u2028\x01"));

TEST_F(RenameTest, AStampNoLongerListedIsGoneBeforeAnySearch) {
    showRecordings({"Memo"});
    EXPECT_EQ(rename("Renamed", VoiceMemosAX::Stamp{"1 Jan 2020 at 10:00", 1, {}}), Result::gone());
    EXPECT_EQ(returnedAt, Instant{0});
    EXPECT_TRUE(postedKeys.posted.empty());
    EXPECT_EQ(titles(), QStringList{"Memo"});
}

struct AttemptCase {
    const char* name;
    bool frontmost;
    Faults faults;
    // The recorder falls behind another application 0.1 s in, before the first key.
    bool fallsBehind;
    QStringList typedPerAttempt;
    QStringList errorLog;
    Result expected;
};

class AttemptTest : public RenameTest, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(AttemptTest, AdjustsTheLeadingSpaceToWhatTheFieldShowed) {
    showRecordings({"Memo"});
    if (GetParam().frontmost) bringRecorderForward();
    recorder.setFaults(GetParam().faults);
    if (GetParam().fallsBehind) after(0.1, [this] { workspace.setFrontmostApplication(StandInWorkspace::tellhaven()); });

    EXPECT_EQ(rename("Renamed"), GetParam().expected);
    EXPECT_EQ(postedKeys.committed(), GetParam().typedPerAttempt);
    EXPECT_EQ(logLines(Level::error), GetParam().errorLog);
    if (GetParam().expected == Result::ok()) {
        EXPECT_EQ(titles(), QStringList{"Renamed"});
        EXPECT_EQ(notes(), QStringList{});
    } else {
        EXPECT_EQ(notes(), QStringList{"Rename: Voice Memos kept a different title after 4 attempts"});
    }
}

QString attemptLine(int attempt, int shown) {
    return QString("rename attempt %1: typed 7 characters, field shows %2").arg(attempt).arg(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttemptTest,
    ::testing::Values(
        AttemptCase{"frontmost", true, {}, false, {"Renamed"}, {}, Result::ok()},
        AttemptCase{"behindDroppingTheSpace", false, {}, false, {" Renamed"}, {}, Result::ok()},
        // A field that does not show the name exactly is typed again, never committed: one Return.
        AttemptCase{"behindKeepingTheSpace", false, {.keepFirstKeyInBackground = true}, false, {" RenamedRenamed"},
                    {attemptLine(1, 8)}, Result::ok()},
        AttemptCase{"frontmostThenBehindDroppingTheFirstLetter", true, {}, true, {"RenamedRenamed"},
                    {attemptLine(1, 6)}, Result::ok()},
        // Neither with nor without a space: each attempt types as the one before.
        AttemptCase{"fieldKeepsAnotherTitle", false, {.returnKeepsTitle = true}, false,
                    {" Renamed", " Renamed", " Renamed", " Renamed"},
                    {attemptLine(1, 4), attemptLine(2, 4), attemptLine(3, 4), attemptLine(4, 4)},
                    Result::failed("Voice Memos ended up with a title of 4 characters instead.")}),
    [](const auto& info) { return std::string(info.param.name); });

// Whose field it is cannot be told: nothing more is typed, and the search ends unanswered.
struct UnprovenCase {
    const char* name;
    Faults faults;
    QStringList committed;
    QStringList titles;
    Result result = Result::notFound();
    QString note = "Rename: the recording wasn't selected in Voice Memos";
};

class UnprovenFieldTest : public RenameTest, public ::testing::WithParamInterface<UnprovenCase> {};

TEST_P(UnprovenFieldTest, IsNotTypedInto) {
    showRecordings({"Memo"});
    after(0.1, [this] { recorder.setFaults(GetParam().faults); });
    EXPECT_EQ(rename("Renamed"), GetParam().result);
    EXPECT_EQ(postedKeys.committed(), GetParam().committed);
    EXPECT_EQ(notes(), QStringList{GetParam().note});
    EXPECT_EQ(titles(), GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnprovenFieldTest,
    ::testing::Values(UnprovenCase{"fieldCannotBeRead", {.attributeOverrides = {{"AXValue", 1.0}}}, {}, {"Memo"}},
                      // The field never shows what was typed, so Return is never pressed.
                      UnprovenCase{"fieldShowsNoKey", {.fieldShowsTitle = "Memo"}, {}, {"Memo"},
                                   Result::failed("Voice Memos ended up with a title of 4 characters instead."),
                                   "Rename: Voice Memos kept a different title after 4 attempts"}),
    [](const auto& info) { return std::string(info.param.name); });

// Relaunched by the search, the recorder is a new process: the keys go to that one.
TEST_F(RenameTest, ARecorderThatQuitsMidAttemptIsFoundAgainAfterItsRelaunch) {
    showRecordings({"Memo"});
    after(1.0, [this] { recorder.quit(); });
    EXPECT_EQ(rename("Renamed"), Result::ok());
    EXPECT_EQ(titles(), QStringList{"Renamed"});
    for (const auto& posted : postedKeys.posted) {
        if (posted.event.keyCode == keyCodeReturn) {
            EXPECT_EQ(posted.pid, recorder.pid());
        }
    }
}

struct NotFoundCase {
    const char* name;
    void (*setup)(EngineFixture&);
    std::optional<VoiceMemosAX::Stamp> stamp;
    Result expected;
    QStringList errorLog;
    QStringList notes;
};

class RenameNotFoundTest : public RenameTest, public ::testing::WithParamInterface<NotFoundCase> {};

TEST_P(RenameNotFoundTest, SaysWhatTheFieldShowedInstead) {
    GetParam().setup(*this);
    EXPECT_EQ(rename("Renamed", GetParam().stamp), GetParam().expected);
    EXPECT_TRUE(postedKeys.posted.empty());
    EXPECT_EQ(logLines(Level::error), GetParam().errorLog);
    EXPECT_EQ(notes(), GetParam().notes);
}

// Neither the shown "Other" nor the newest "Third" is the recording.
std::vector<std::uint64_t> memoNotShown(EngineFixture& f) {
    auto serials = f.showRecordings({"Memo", "Other", "Third"});
    f.recorder.select(serials[1]);
    return serials;
}
const QStringList notSelected{"Rename: the recording wasn't selected in Voice Memos"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RenameNotFoundTest,
    ::testing::Values(
        NotFoundCase{"fieldShowsAnother", [](EngineFixture& f) { memoNotShown(f); }, std::nullopt,
                     Result::notFound(),
                     {"rename: target not found (expected title of 4 characters, field shows 5 characters)"},
                     notSelected},
        NotFoundCase{"noField",
                     [](EngineFixture& f) {
                         memoNotShown(f);
                         f.recorder.quit();
                         f.launch();
                     },
                     std::nullopt, Result::notFound(),
                     {"rename: target not found (expected title of 4 characters, field shows 7 characters)"},
                     notSelected},
        NotFoundCase{"deletedDuringTheSearch",
                     [](EngineFixture& f) {
                         auto serials = memoNotShown(f);
                         f.after(1.0, [&f, memo = serials[0], other = serials[1]] {
                             f.recorder.select(memo);
                             f.recorder.deleteShown();
                             f.recorder.select(other);
                         });
                     },
                     EngineFixture::stampAt(0), Result::gone(), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenameTest, TypesEachUserPerceivedCharacterWholeAndCountsThem) {
    showRecordings({"Memo"});
    recorder.setFaults({.keepFirstKeyInBackground = true});
    const QString name = QString::fromUtf8("Cafe\u0301 \U0001F44D\U0001F3FD");
    EXPECT_EQ(rename(name), Result::ok());
    const QStringList characters{"C", "a", "f", QString::fromUtf8("e\u0301"), " ", QString::fromUtf8("\U0001F44D\U0001F3FD")};
    EXPECT_EQ(postedKeys.typed(), QStringList{" "} + characters + characters);
    EXPECT_EQ(logLines(Level::error), QStringList{"rename attempt 1: typed 6 characters, field shows 7"});
    EXPECT_EQ(titles(), QStringList{name});
}

TEST_F(RenameTest, LineBreaksTabsAndControlCharactersAreTypedAsSpaces) {
    showRecordings({"Memo"});
    bringRecorderForward();
    const QString name = QString::fromUtf8("\n Line one\nLine two\r\nthree\tfour\u2029five\x07six \r\n");
    EXPECT_EQ(rename(name), Result::ok());
    EXPECT_EQ(postedKeys.committed(), QStringList{"Line one Line two three four five six"});
    EXPECT_EQ(titles(), QStringList{"Line one Line two three four five six"});
}

TEST_F(RenameTest, PostsSelectAllTheNameAndReturnToTheRecorderOnlyWithTheirPauses) {
    showRecordings({"Memo"});
    bringRecorderForward();
    EXPECT_EQ(rename("Ab"), Result::ok());

    struct Expected {
        double at;
        std::uint16_t keyCode;
        bool keyDown;
        std::uint64_t flags;
        const char* text;
    };
    // Select-all after the 0.4 s pause, 20 ms after each of its events; 0.3 s; 40 ms after each
    // character's pair; 0.3 s; Return, 20 ms after each event.
    const Expected expected[] = {
        {0.40, keyCodeA, true, keyFlagCommand, ""}, {0.42, keyCodeA, false, keyFlagCommand, ""},
        {0.74, keyCodeA, true, keyFlagNone, "A"},   {0.74, keyCodeA, false, keyFlagNone, "A"},
        {0.78, keyCodeA, true, keyFlagNone, "b"},   {0.78, keyCodeA, false, keyFlagNone, "b"},
        {1.12, keyCodeReturn, true, keyFlagNone, ""}, {1.14, keyCodeReturn, false, keyFlagNone, ""},
    };
    ASSERT_EQ(postedKeys.posted.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& posted = postedKeys.posted[i];
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(toSeconds(posted.at), expected[i].at);
        EXPECT_EQ(posted.pid, recorder.pid());
        EXPECT_EQ(posted.event.keyCode, expected[i].keyCode);
        EXPECT_EQ(posted.event.keyDown, expected[i].keyDown);
        EXPECT_EQ(posted.event.flags, expected[i].flags);
        EXPECT_EQ(posted.event.text, expected[i].text);
    }
    // The read-back follows the 0.9 s pause after Return.
    EXPECT_DOUBLE_EQ(toSeconds(returnedAt), 1.16 + 0.9);
}

// The key pauses hold the actor; the pauses between steps let the monitor's snapshot in.
TEST_F(RenameTest, ASnapshotWaitsForTheTypingButNotForThePauses) {
    showRecordings({"Memo"});
    bringRecorderForward();
    auto renaming = start(engine.rename("Memo", "Ten chars!", std::nullopt));

    struct Request {
        double at;
        double answered;
    } requests[] = {
        {0.2, 0.2},    // in the 0.4 s pause after the field was pressed
        {0.41, 0.44},  // during select-all
        {0.8, 1.14},   // while the ten characters are typed from 0.74 s
        {1.2, 1.2},    // in the 0.3 s pause after typing
    };
    std::vector<std::shared_ptr<Pending<std::optional<Snapshot>>>> snapshots(std::size(requests));
    for (std::size_t i = 0; i < std::size(requests); ++i)
        after(requests[i].at, [this, &snapshots, i] { snapshots[i] = spawnOnMain(engine.snapshot()); });

    finish(*renaming);
    EXPECT_EQ(*renaming->value, Result::ok());
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        ASSERT_TRUE(snapshots[i] && snapshots[i]->value) << i;
        EXPECT_DOUBLE_EQ(toSeconds(snapshots[i]->at), requests[i].answered) << i;
    }
}

}  // namespace

namespace {

// Two recordings share the title "Memo" and the older is shown: the newer one's stamp must bring the
// newer into the field before a key is typed.
TEST_F(RenameTest, TheOlderOfTwoWithTheSameTitleShownIsNotRenamed) {
    auto serials = showRecordings({"Memo", "Memo"});
    recorder.select(serials[0]);
    EXPECT_EQ(rename("Renamed", stampAt(1)), Result::ok());
    EXPECT_EQ(titles(), (QStringList{"Renamed", "Memo"}));
}

}  // namespace

namespace {

// What gets in the way of a rename that lands: each ends with the name exactly, and the recording
// never holds any other title on the way.
struct LandsCase {
    const char* name;
    QString typed;
    void (*meanwhile)(EngineFixture&);
};

class RenameLandsTest : public RenameTest, public ::testing::WithParamInterface<LandsCase> {};

TEST_P(RenameLandsTest, WithTheWholeNameAndNothingElseChanged) {
    const auto serials = showRecordings({"Older", "Memo"});
    QStringList held;
    Subscription watching = recorder.onChange([&] {
        for (const auto& recording : recorder.recordings())
            if (recording.serial == serials[1] && (held.isEmpty() || held.back() != recording.title))
                held << recording.title;
    });
    GetParam().meanwhile(*this);

    EXPECT_EQ(rename(GetParam().typed, stampRead(1, 1, "0:30")), Result::ok());
    EXPECT_EQ(held, (QStringList{"Memo", GetParam().typed}));
    EXPECT_EQ(titles().mid(titles().size() - 2), (QStringList{GetParam().typed, "Older"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenameLandsTest,
    ::testing::Values(
        // Return waits for the field to show every character.
        LandsCase{"fieldIgnoresKeysForAMoment", "Weekly sync",
                  [](EngineFixture& f) {
                      f.recorder.setFaults({.keyLapse = StandInRecorder::Faults::KeyLapse{4, seconds(0.2)}});
                  }},
        // In the background the space before the name is lost; the mark must not go with it.
        LandsCase{"nameBeginsWithACombiningMark", QString::fromUtf8("\u0301leading mark"), [](EngineFixture&) {}},
        LandsCase{"anotherRecordingArrives", "Weekly sync",
                  [](EngineFixture& f) { f.after(1.0, [&f] { f.recorder.arrive("Memo", "4:00"); }); }},
        // The recorder is asked to show its window again, as after a quit.
        LandsCase{"windowClosed", "Weekly sync", [](EngineFixture& f) { f.recorder.closeWindow(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
