#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Result = VoiceMemosAX::Result;
using Level = SystemLog::Level;

struct StampCase {
    const char* name;
    void (*setup)(EngineFixture&);
    const char* title;
    std::optional<VoiceMemosAX::Stamp> expected;
    double seconds;
    VoiceMemosAX::StampLookup::Kind kind;
};

using Kind = VoiceMemosAX::StampLookup::Kind;

class StampTest : public EngineFixture, public ::testing::WithParamInterface<StampCase> {};

TEST_P(StampTest, ReadsTheNewestRowUnderExactlyItsTitle) {
    GetParam().setup(*this);
    const auto opensBefore = workspace.openCalls().size();
    const auto lookup = run(engine.stamp(GetParam().title));
    EXPECT_EQ(lookup.stamp, GetParam().expected);
    EXPECT_EQ(lookup.kind, GetParam().kind);
    EXPECT_DOUBLE_EQ(toSeconds(returnedAt), GetParam().seconds);
    EXPECT_EQ(workspace.openCalls().size(), opensBefore) << "never launches";
}

// Both rows made in the same minute, the newest last.
template <int first, int second, bool sameLength = false>
void sameMinute(EngineFixture& f) {
    f.launch();
    const char* titles[] = {"Weekly sync", "New Recording", "Weekly sync - Bob"};
    f.recorder.addRecording(titles[first], EngineFixture::dateText(7), sameLength ? "0:04" : "0:08");
    f.recorder.select(f.recorder.addRecording(titles[second], EngineFixture::dateText(7), "0:04"));
}

// "New Recording" made in the minute of the older rows below it, the last of them `older` rows
// of another minute: eight rows in all, as many as are read.
template <int older, bool sameLength = false>
void fullMinute(EngineFixture& f) {
    f.launch();
    for (int i = 0; i < older; ++i) f.recorder.addRecording(QString("Older %1").arg(i), EngineFixture::dateText(0), "0:30");
    for (int i = older; i < 7; ++i)
        f.recorder.addRecording(QString("Memo %1").arg(i), EngineFixture::dateText(7), sameLength ? "0:04" : "0:08");
    f.recorder.select(f.recorder.addRecording("New Recording", EngineFixture::dateText(7), "0:04"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StampTest,
    ::testing::Values(
        StampCase{"newestRowHasTheTitle", [](EngineFixture& f) { f.showRecordings({"Older", "Weekly sync"}); },
                  "Weekly sync", EngineFixture::stampRead(1, 1, "0:30"), 0, Kind::stamp},
        StampCase{"onlyAnOlderRowHasTheTitle", [](EngineFixture& f) { f.showRecordings({"Weekly sync", "Other"}); },
                  "Weekly sync", std::nullopt, 12 * 0.25, Kind::unknown},
        // Text after a longer title is no stamp: "Bob", or the "2" of "New Recording 2".
        StampCase{"newestRowHasALongerTitle", [](EngineFixture& f) { f.showRecordings({"Weekly sync - Bob"}); },
                  "Weekly sync", std::nullopt, 12 * 0.25, Kind::unlisted},
        StampCase{"newestRowIsTheNextNumber", [](EngineFixture& f) { f.showRecordings({"New Recording 2"}); },
                  "New Recording", std::nullopt, 12 * 0.25, Kind::unlisted},
        StampCase{"emptyTitle", [](EngineFixture& f) { f.showRecordings({"Weekly sync"}); }, "", std::nullopt,
                  12 * 0.25, Kind::unlisted},
        StampCase{"sharedWithAnOlderRecordingOfTheSameMinute", sameMinute<0, 1>, "New Recording",
                  EngineFixture::stampRead(7, 1, "0:04"), 0, Kind::stamp},
        StampCase{"sharedWithAnEquallyLongRecordingOfAnotherTitle", sameMinute<0, 1, true>, "New Recording",
                  EngineFixture::stampRead(7, 2, "0:04"), 0, Kind::stamp},
        // A twin with the same title, stamp and length could later pass for it.
        StampCase{"sharedWithATwin", sameMinute<0, 0, true>, "Weekly sync", std::nullopt, 0, Kind::alike},
        StampCase{"sharedByAllButTheLastRowRead", fullMinute<1>, "New Recording", EngineFixture::stampRead(7, 1, "0:04"), 0, Kind::stamp},
        // More rows of the minute may lie below, but the detail tells it from them.
        StampCase{"sharedByEveryRowRead", fullMinute<0>, "New Recording", EngineFixture::stampRead(7, 1, "0:04"), 0, Kind::stamp},
        // The whole list is read, so the count of rows with the same minute and length is never cut off.
        StampCase{"sharedWithEveryOlderRowToTheSecond", fullMinute<0, true>, "New Recording",
                  EngineFixture::stampRead(7, 8, "0:04"), 0, Kind::stamp},
        StampCase{"rowShownAfterASecond",
                  [](EngineFixture& f) {
                      f.launch();
                      f.after(1.0, [&f] { f.recorder.addRecording("Weekly sync", EngineFixture::dateText(0), "0:30"); });
                  },
                  "Weekly sync", EngineFixture::stampRead(0, 1, "0:30"), 1.0, Kind::stamp},
        StampCase{"notRunning", [](EngineFixture&) {}, "Weekly sync", std::nullopt, 12 * 0.25, Kind::unanswered},
        // Every check waits out the time-out: the wait ends within its paced length and one time-out.
        StampCase{"noAnswer",
                  [](EngineFixture& f) {
                      f.showRecordings({"Weekly sync"});
                      f.recorder.setFaults({.noAnswer = true});
                  },
                  "Weekly sync", std::nullopt, 3 * 1.5 + 3 * 0.25, Kind::unanswered}),
    [](const auto& info) { return std::string(info.param.name); });

using Presence = VoiceMemosAX::Presence;

struct ExistsCase {
    const char* name;
    void (*setup)(EngineFixture&);
    const char* title;
    VoiceMemosAX::Stamp stamp;
    std::optional<Presence> expected;
};

class ExistsTest : public EngineFixture, public ::testing::WithParamInterface<ExistsCase> {};

void nineRecordings(EngineFixture& f) {
    f.showRecordings({"Memo 1", "Memo 2", "Memo 3", "Memo 4", "Memo 5", "Memo 6", "Memo 7", "Memo 8", "Memo 9"});
}

// "New Recording" made in the minute of the older "Weekly sync", then something done in the recorder.
template <void (*act)(EngineFixture&)>
void sharedStampThen(EngineFixture& f) {
    sameMinute<0, 1>(f);
    act(f);
}
void deleteTheNewest(EngineFixture& f) { f.recorder.deleteShown(); }
void retitleTheNewest(EngineFixture& f) { f.recorder.retitle(*f.recorder.shownSerial(), "New Recording - Bob"); }
void deleteTheOlder(EngineFixture& f) {
    f.recorder.select(f.recorder.rows().back().serial);
    f.recorder.deleteShown();
}

// As read from the newest of two rows of one minute, the older titled "Weekly sync".
const VoiceMemosAX::Stamp sharedStamp{EngineFixture::dateText(7), 2, {}, 0, {"New Recording", "Weekly sync"}};

TEST_P(ExistsTest, FollowsTheRecordingThroughTheWholeList) {
    GetParam().setup(*this);
    EXPECT_EQ(run(engine.recordingExists(GetParam().title, GetParam().stamp)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExistsTest,
    ::testing::Values(
        ExistsCase{"inTheEighthRow", nineRecordings, "Memo 2", EngineFixture::stampAt(1), Presence{true, "Memo 2"}},
        ExistsCase{"belowTheEighthRow", nineRecordings, "Memo 1", EngineFixture::stampAt(0), Presence{true, "Memo 1"}},
        ExistsCase{"aTitleFieldButNoRows",
                   [](EngineFixture& f) {
                       f.launch();
                       f.recorder.record();
                   },
                   "Memo", EngineFixture::stampAt(0), Presence{}},
        ExistsCase{"anEmptyList", [](EngineFixture& f) { f.launch(); }, "Memo", EngineFixture::stampAt(0), Presence{}},
        // A window that shows no list, or rows that cannot be read, say nothing about the recording.
        ExistsCase{"noList",
                   [](EngineFixture& f) {
                       nineRecordings(f);
                       f.recorder.setFaults({.noList = true});
                   },
                   "Memo 2", EngineFixture::stampAt(1), std::nullopt},
        ExistsCase{"unreadableRows",
                   [](EngineFixture& f) {
                       nineRecordings(f);
                       f.recorder.setFaults({.attributeOverrides = {{"AXDescription", AXValue(1.0)}}});
                   },
                   "Memo 2", EngineFixture::stampAt(1), std::nullopt},
        ExistsCase{"notRunning", [](EngineFixture&) {}, "Memo", EngineFixture::stampAt(0), std::nullopt},
        ExistsCase{"noAnswer",
                   [](EngineFixture& f) {
                       nineRecordings(f);
                       f.recorder.setFaults({.noAnswer = true});
                   },
                   "Memo 2", EngineFixture::stampAt(1), std::nullopt},
        // The older row still holds the stamp, but it is another recording.
        ExistsCase{"deletedWhileAnotherOfItsMinuteStays", sharedStampThen<deleteTheNewest>, "New Recording",
                   sharedStamp, Presence{}},
        ExistsCase{"retitledByTheUser", sharedStampThen<retitleTheNewest>, "New Recording", sharedStamp,
                   Presence{true, "New Recording - Bob"}},
        ExistsCase{"anotherOfItsMinuteDeleted", sharedStampThen<deleteTheOlder>, "New Recording", sharedStamp,
                   Presence{true, "New Recording"}},
        // One of the two went and the other's title changed meanwhile: which one went is not known.
        ExistsCase{"anotherOfItsMinuteDeletedAndItRetitled",
                   [](EngineFixture& f) {
                       sharedStampThen<deleteTheOlder>(f);
                       f.recorder.retitle(f.recorder.rows().front().serial, "New Recording - Bob");
                   },
                   "New Recording", sharedStamp, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The search is seen through a rename: its first key shows on which pass the recording was found.
struct SearchCase {
    const char* name;
    void (*setup)(EngineFixture&);
    const char* old;
    std::optional<VoiceMemosAX::Stamp> stamp;
    Result expected;
    // Seconds until the first key event; none when nothing was typed.
    std::optional<double> firstKey;
    QStringList log;
};

class TargetSearchTest : public EngineFixture, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(TargetSearchTest, FindsTheRecordingOrPressesTheNewestRowOnce) {
    GetParam().setup(*this);
    const Instant started = scheduler.now();
    EXPECT_EQ(run(engine.rename(GetParam().old, "Renamed", GetParam().stamp)), GetParam().expected);
    if (GetParam().firstKey) {
        ASSERT_FALSE(postedKeys.posted.empty());
        EXPECT_DOUBLE_EQ(toSeconds(postedKeys.posted.front().at - started), *GetParam().firstKey);
    } else {
        EXPECT_TRUE(postedKeys.posted.empty());
    }
    EXPECT_EQ(logLines(Level::defaultLevel), GetParam().log);
}

// Found at once the attempt's select-all comes after the 0.4 s pause; found on the pass after the
// 9th pass's row press, 9 pauses later.
constexpr double atOnce = 0.4;
constexpr double afterRowPress = 9 * 0.25 + 0.4;
const QStringList rowPressed{"selected the newest recording in the list"};

void otherShownMemoNewest(EngineFixture& f) {
    auto serials = f.showRecordings({"Other", "Memo"});
    f.recorder.select(serials[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetSearchTest,
    ::testing::Values(
        SearchCase{"fieldShowsTheOldTitle", [](EngineFixture& f) { f.showRecordings({"Other", "Weekly sync"}); },
                   "Weekly sync", EngineFixture::stampAt(1), Result::ok(), atOnce, {}},
        // The stamp is another recording's: the field showing the title proves nothing.
        SearchCase{"stampOfAnotherRow", [](EngineFixture& f) { f.showRecordings({"Other", "Weekly sync"}); },
                   "Weekly sync", EngineFixture::stampAt(0), Result::notFound(), std::nullopt, {}},
        // A field whose text merely begins with the title is another title.
        SearchCase{"fieldShowsALongerTitle", [](EngineFixture& f) { f.showRecordings({"Weekly sync final"}); },
                   "Weekly sync", EngineFixture::stampAt(0), Result::notFound(), std::nullopt, {}},
        SearchCase{"theRowWithTheStampIsNotTheNewest",
                   [](EngineFixture& f) { f.showRecordings({"Weekly sync", "Weekly sync final"}); }, "Weekly sync",
                   EngineFixture::stampAt(0), Result::notFound(), std::nullopt, {}},
        SearchCase{"newestRowHasTheOldTitle", otherShownMemoNewest, "Memo", std::nullopt, Result::ok(),
                   afterRowPress, rowPressed},
        SearchCase{"newestRowHasTheStampUnderAnotherTitle", otherShownMemoNewest, "Something else",
                   EngineFixture::stampAt(1), Result::notFound(), std::nullopt, {}},
        SearchCase{"newestRowMatchesNeither",
                   [](EngineFixture& f) {
                       auto serials = f.showRecordings({"Memo", "Other", "Third"});
                       f.recorder.select(serials[1]);
                   },
                   "Memo", std::nullopt, Result::notFound(), std::nullopt, {}},
        // Without a stamp, two rows with the title single out neither.
        SearchCase{"twoRowsWithTheTitleAndNoStamp",
                   [](EngineFixture& f) {
                       auto serials = f.showRecordings({"Memo", "Memo"});
                       f.recorder.select(serials[1]);
                   },
                   "Memo", std::nullopt, Result::notFound(), std::nullopt, {}},
        SearchCase{"rowPressIgnoredIsNotRepeated",
                   [](EngineFixture& f) {
                       otherShownMemoNewest(f);
                       f.recorder.setFaults({.refusedPresses = {"Memo, " + EngineFixture::dateText(1) + ", 0:30"}});
                   },
                   "Memo", std::nullopt, Result::notFound(), std::nullopt, rowPressed},
        SearchCase{"recorderQuitBeforehand",
                   [](EngineFixture& f) {
                       f.showRecordings({"Memo"});
                       f.recorder.quit();
                   },
                   "Memo", EngineFixture::stampAt(0), Result::ok(), afterRowPress,
                   {"Voice Memos was not running; relaunched it", rowPressed.front()}},
        // Every pass waits out the time-out: the search ends within its paced length and one time-out.
        SearchCase{"noAnswer",
                   [](EngineFixture& f) {
                       f.showRecordings({"Memo"});
                       f.recorder.setFaults({.noAnswer = true});
                   },
                   "Memo", EngineFixture::stampAt(0), Result::noAnswer(), std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The lookup that follows a stop: the recording is the row listed since, whatever its title, told
// by its length from a row that came from elsewhere; where nothing tells them apart, neither.
struct StopCase {
    const char* name;
    void (*afterStop)(EngineFixture&, std::uint64_t stopped);
    bool late;
    Kind kind;
    const char* title;  // of the row found
};

class StopLookupTest : public EngineFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopLookupTest, FindsTheRowThatCameWithTheStop) {
    launch();
    recorder.addRecording("Older", dateText(0), "0:30");
    recorder.record();
    scheduler.advanceBy(seconds(3));
    const auto listed = run(engine.snapshot())->listed;
    ASSERT_EQ(listed, QStringList{dateText(0) + ", 0:30"});
    recorder.done();
    const auto stopped = recorder.rows().front().serial;
    GetParam().afterStop(*this, stopped);

    const auto lookup = run(engine.stamp("New Recording", VoiceMemosAX::Stop{listed, 2.5, 4, GetParam().late}));
    EXPECT_EQ(lookup.kind, GetParam().kind);
    EXPECT_EQ(lookup.title, GetParam().title);
    if (lookup.stamp) {
        EXPECT_EQ(run(engine.recordingExists(lookup.title, *lookup.stamp)), (Presence{true, lookup.title}));
    }
}

void nothing(EngineFixture&, std::uint64_t) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopLookupTest,
    ::testing::Values(
        StopCase{"asItStopped", nothing, false, Kind::stamp, "New Recording"},
        StopCase{"retitled", [](EngineFixture& f, std::uint64_t s) { f.recorder.retitle(s, "Bob, the plan"); }, false,
                 Kind::stamp, "Bob, the plan"},
        StopCase{"aLongerOneArrivesUnderItsTitle",
                 [](EngineFixture& f, std::uint64_t) { f.recorder.arrive("New Recording", "5:00"); }, false,
                 Kind::stamp, "New Recording"},
        StopCase{"anEquallyLongOneArrivesUnderItsTitle",
                 [](EngineFixture& f, std::uint64_t) { f.recorder.arrive("New Recording", "0:03"); }, false,
                 Kind::alike, ""},
        // Retitled, beside a new row under the title it stopped with: either may be it.
        StopCase{"retitledBesideAnArrivalUnderItsTitle",
                 [](EngineFixture& f, std::uint64_t s) {
                     f.recorder.retitle(s, "Bob");
                     f.recorder.arrive("New Recording", "7:00");
                 },
                 false, Kind::alike, ""},
        StopCase{"deleted",
                 [](EngineFixture& f, std::uint64_t) { f.recorder.deleteShown(); }, false, Kind::unlisted, ""},
        // What was listed since is no longer it: a row of another length.
        StopCase{"deletedAndAnotherArrives",
                 [](EngineFixture& f, std::uint64_t) {
                     f.recorder.deleteShown();
                     f.recorder.arrive("New Recording", "9:00");
                 },
                 false, Kind::unknown, ""},
        StopCase{"noList", [](EngineFixture& f, std::uint64_t) { f.recorder.setFaults({.noList = true}); }, false,
                 Kind::unanswered, ""},
        // Long after the stop only a row still under its title and selected is taken.
        StopCase{"lateAndSelected", nothing, true, Kind::stamp, "New Recording"},
        StopCase{"lateAndRetitled", [](EngineFixture& f, std::uint64_t s) { f.recorder.retitle(s, "Bob"); }, true,
                 Kind::unknown, ""},
        StopCase{"lateAndAnotherSelected",
                 [](EngineFixture& f, std::uint64_t) { f.recorder.select(f.recorder.rows().back().serial); }, true,
                 Kind::unknown, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
