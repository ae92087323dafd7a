#include "panels/WaveText.h"

#include "ReferenceDate.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// An even second, where a wave of the still-recording caption begins.
constexpr double t0 = 800'000'000;

class WaveTextTest : public ::testing::Test {
protected:
    WaveText make(const QString& text) { return WaveText(clock, text, 15, 2.0, 0.34, 0.045); }

    VirtualScheduler scheduler{referenceDate(t0)};
    FrameClock clock{scheduler};
};

struct HopCase {
    double phase;
    int letter;
    double height;
};

TEST_F(WaveTextTest, LettersHopOneAfterAnotherFromTheStartOfEachCycle) {
    const HopCase cases[] = {
        {0.1, 0, 0.798},   // sin(0.1π / 0.34)
        {0.1, 2, 0.092},   // started 0.01 s ago
        {0.1, 3, 0},       // not started yet
        {0.17, 0, 1},      // the top of the first hop
        {0.34, 0, 0},      // landed
        {0.845, 15, 1},    // the last letter at its top
        {1.5, 0, 0},       // every letter rests
        {1.5, 15, 0},
        {2.1, 0, 0.798},   // the next cycle, the same as the first
    };
    const WaveText wave = make("Still recording?");
    ASSERT_EQ(wave.letters().size(), 16);
    for (const auto& c : cases)
        EXPECT_NEAR(wave.hopHeight(c.letter, t0 + c.phase), c.height, 1e-3) << c.phase << " letter " << c.letter;
    EXPECT_NEAR(wave.hopHeight(0, -1.9), 0.798, 1e-3) << "a clock set before the reference date keeps the cycle";
}

TEST_F(WaveTextTest, LettersPastTheCycleStayStillAndAHopRunningPastItsEndIsCutOff) {
    const WaveText wave = make(QString(60, 'x'));
    // Letter 45 would start at 2.025 s, after the cycle has ended.
    for (double phase = 0; phase < 2; phase += 0.005) ASSERT_EQ(wave.hopHeight(45, t0 + phase), 0) << phase;
    // Letter 40 starts at 1.8 s; its hop would last until 2.14 s but the wrap at 2 s ends it.
    EXPECT_GT(wave.hopHeight(40, t0 + 1.95), 0.5);
    EXPECT_EQ(wave.hopHeight(40, t0 + 2.05), 0);
}

TEST_F(WaveTextTest, EachUserPerceivedCharacterHopsAsOne) {
    EXPECT_EQ(make(QString::fromUtf8("e\u0301👍🏽!")).letters(), QStringList({QString::fromUtf8("e\u0301"),
                                                                              QString::fromUtf8("👍🏽"), "!"}));
    WaveText empty = make("");
    EXPECT_TRUE(empty.letters().isEmpty());
    empty.resize(40, 30);
    EXPECT_FALSE(empty.grab().isNull());
}

TEST_F(WaveTextTest, ReadsAsItsWholeTextAndLeavesRoomForTheHop) {
    WaveText wave = make("Still recording?");
    EXPECT_EQ(wave.accessibleName(), "Still recording?");
    EXPECT_GE(wave.sizeHint().height(), QFontMetrics(wave.font()).height() + 7);
}

}  // namespace
