#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Result = VoiceMemosAX::Result;

struct PaceCase {
    const char* name;
    bool frontmost;
    QString typed;
    double seconds;
};

class RenamePaceTest : public EngineFixture, public ::testing::WithParamInterface<PaceCase> {};

// In front or behind, the first attempt takes: the 0.4 s pause after the press, select-all's two
// 20 ms pauses, 0.3 s, 40 ms per typed character, 0.3 s, Return's two 20 ms pauses and the 0.9 s
// before the read-back.
TEST_P(RenamePaceTest, TheFirstAttemptSucceedsAtThePacedMinimum) {
    showRecordings({"Memo"});
    if (GetParam().frontmost) bringRecorderForward();

    EXPECT_EQ(run(engine.rename("Memo", "Ten chars!", std::nullopt)), Result::ok());
    EXPECT_EQ(postedKeys.committed(), QStringList{GetParam().typed});
    EXPECT_DOUBLE_EQ(toSeconds(returnedAt), GetParam().seconds);
    EXPECT_EQ(titles(), QStringList{"Ten chars!"});
    EXPECT_EQ(logLines(SystemLog::Level::error), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, RenamePaceTest,
                         ::testing::Values(PaceCase{"inFront", true, "Ten chars!", 1.98 + 10 * 0.04},
                                           PaceCase{"behind", false, " Ten chars!", 1.98 + 11 * 0.04}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
