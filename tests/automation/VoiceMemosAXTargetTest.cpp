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
    std::optional<QString> expected;
    double seconds;
};

class StampTest : public EngineFixture, public ::testing::WithParamInterface<StampCase> {};

TEST_P(StampTest, ReadsTheNewestRowOnly) {
    GetParam().setup(*this);
    const auto opensBefore = workspace.openCalls().size();
    EXPECT_EQ(run(engine.stamp(GetParam().title)), GetParam().expected);
    EXPECT_DOUBLE_EQ(toSeconds(returnedAt), GetParam().seconds);
    EXPECT_EQ(workspace.openCalls().size(), opensBefore) << "never launches";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StampTest,
    ::testing::Values(
        StampCase{"newestRowBeginsWithTheTitle",
                  [](EngineFixture& f) { f.showRecordings({"Older", "Weekly sync"}); }, "Weekly sync",
                  EngineFixture::dateText(1), 0},
        StampCase{"onlyAnOlderRowHasTheTitle", [](EngineFixture& f) { f.showRecordings({"Weekly sync", "Other"}); },
                  "Weekly sync", std::nullopt, 12 * 0.25},
        StampCase{"emptyTitle", [](EngineFixture& f) { f.showRecordings({"Weekly sync"}); }, "", std::nullopt,
                  12 * 0.25},
        StampCase{"rowShownAfterASecond",
                  [](EngineFixture& f) {
                      f.launch();
                      f.after(1.0, [&f] { f.recorder.addRecording("Weekly sync", EngineFixture::dateText(0), "0:30"); });
                  },
                  "Weekly sync", EngineFixture::dateText(0), 1.0},
        StampCase{"notRunning", [](EngineFixture&) {}, "Weekly sync", std::nullopt, 12 * 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExistsCase {
    const char* name;
    void (*setup)(EngineFixture&);
    int stampOf;
    std::optional<bool> expected;
};

class ExistsTest : public EngineFixture, public ::testing::WithParamInterface<ExistsCase> {};

void nineRecordings(EngineFixture& f) {
    f.showRecordings({"Memo 1", "Memo 2", "Memo 3", "Memo 4", "Memo 5", "Memo 6", "Memo 7", "Memo 8", "Memo 9"});
}

TEST_P(ExistsTest, LooksAtTheFirstEightRows) {
    GetParam().setup(*this);
    EXPECT_EQ(run(engine.recordingExists(dateText(GetParam().stampOf))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExistsTest,
                         ::testing::Values(ExistsCase{"inTheEighthRow", nineRecordings, 1, true},
                                           ExistsCase{"inTheNinthRowOnly", nineRecordings, 0, false},
                                           ExistsCase{"aTitleFieldButNoRows",
                                                      [](EngineFixture& f) {
                                                          f.launch();
                                                          f.recorder.record();
                                                      },
                                                      0, false},
                                           ExistsCase{"neitherListNorRecording", [](EngineFixture& f) { f.launch(); },
                                                      0, std::nullopt},
                                           ExistsCase{"notRunning", [](EngineFixture&) {}, 0, std::nullopt},
                                           ExistsCase{"noAnswer",
                                                      [](EngineFixture& f) {
                                                          nineRecordings(f);
                                                          f.recorder.setFaults({.noAnswer = true});
                                                      },
                                                      1, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The search is seen through a rename: its first key shows on which pass the recording was found.
struct SearchCase {
    const char* name;
    void (*setup)(EngineFixture&);
    const char* old;
    std::optional<QString> stamp;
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
        SearchCase{"fieldShowsTheOldTitleWhateverTheStamp",
                   [](EngineFixture& f) { f.showRecordings({"Other", "Weekly sync"}); }, "Weekly sync",
                   EngineFixture::dateText(0), Result::ok(), atOnce, {}},
        SearchCase{"fieldShowsANewNameTheNewestRowBeginsWithAndHoldsTheStamp",
                   [](EngineFixture& f) { f.showRecordings({"Weekly sync final"}); }, "Weekly sync",
                   EngineFixture::dateText(0), Result::ok(), atOnce, {}},
        SearchCase{"fieldShowsANewNameButTheNewestRowHoldsAnotherStamp",
                   [](EngineFixture& f) { f.showRecordings({"Weekly sync", "Weekly sync final"}); }, "Weekly sync",
                   EngineFixture::dateText(0), Result::notFound(), std::nullopt, rowPressed},
        SearchCase{"newestRowBeginsWithTheOldTitle", otherShownMemoNewest, "Memo", std::nullopt, Result::ok(),
                   afterRowPress, rowPressed},
        SearchCase{"newestRowHoldsTheStamp", otherShownMemoNewest, "Something else", EngineFixture::dateText(1),
                   Result::ok(), afterRowPress, rowPressed},
        SearchCase{"newestRowMatchesNeither",
                   [](EngineFixture& f) {
                       auto serials = f.showRecordings({"Memo", "Other", "Third"});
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
                   "Memo", EngineFixture::dateText(0), Result::ok(), afterRowPress,
                   {"Voice Memos was not running; relaunched it", rowPressed.front()}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
