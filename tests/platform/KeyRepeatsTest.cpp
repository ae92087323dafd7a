/*
 * Feeds KeyRepeats sequences of downs and ups of one grabbed key and counts how many downs it
 * takes as presses by the user, with a 500 ms repeat delay and a 30 ms interval. Cases run with
 * and without the server marking repeats, and cover lost releases and a wrapping clock.
 */
#include "platform/linux/KeyRepeats.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tellhaven;

namespace {

constexpr KeyRepeats::Rate rate{.delay = 500, .interval = 30};

// One event of the grabbed key at a server time in milliseconds.
struct Event {
    // True for a key-down event, false for a release.
    bool down;
    std::uint32_t at;
};

struct RepeatCase {
    const char* name;
    bool serverMarksRepeats;
    // Downs go to isPress and ups to release, in this order.
    std::vector<Event> events;
    int presses;
};

class KeyRepeatsTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(KeyRepeatsTest, CountsThePressesOfTheUser) {
    KeyRepeats repeats(GetParam().serverMarksRepeats);
    int presses = 0;
    for (const Event& event : GetParam().events) {
        if (event.down)
            presses += repeats.isPress(event.at, rate);
        else
            repeats.release(event.at);
    }
    EXPECT_EQ(presses, GetParam().presses);
}

// In heldMarked the downs at 1500, 1530 and 1560 follow the delay and then the interval, so only
// the first down counts; in lostReleaseAfterRepeats the down at 1900 comes 370 ms after the last
// repeat and counts again. In clockWraps 0xFFFFFF00 + 500 passes 2^32 and wraps to 244, yet is
// still taken as 500 ms later.
INSTANTIATE_TEST_SUITE_P(
    Events, KeyRepeatsTest,
    ::testing::Values(
        RepeatCase{"heldMarked", true, {{true, 1000}, {true, 1500}, {true, 1530}, {true, 1560}, {false, 1575}}, 1},
        RepeatCase{"heldUnmarked",
                   false,
                   {{true, 1000}, {false, 1500}, {true, 1500}, {false, 1530}, {true, 1530}, {false, 1545}},
                   1},
        // A repeat late by a busy server is still one.
        RepeatCase{"lateRepeats", true, {{true, 1000}, {true, 1640}, {true, 1810}}, 1},
        RepeatCase{"taps", true, {{true, 1000}, {false, 1080}, {true, 1180}, {false, 1250}}, 2},
        RepeatCase{"tapsUnmarked", false, {{true, 1000}, {false, 1080}, {true, 1180}, {false, 1250}}, 2},
        // Typed by a program: down again in the millisecond it went up.
        RepeatCase{"instantTapsMarked", true, {{true, 1000}, {false, 1000}, {true, 1000}, {false, 1000}}, 2},
        // The release of a held key never came.
        RepeatCase{"lostReleaseAfterRepeats", true, {{true, 1000}, {true, 1500}, {true, 1530}, {true, 1900}}, 2},
        RepeatCase{"lostReleaseAfterTap", true, {{true, 1000}, {true, 2000}, {false, 2100}}, 2},
        RepeatCase{"lostReleaseUnmarked", false, {{true, 1000}, {false, 1500}, {true, 1500}, {true, 4000}}, 2},
        RepeatCase{"clockWraps", true, {{true, 0xFFFFFF00u}, {true, 0xFFFFFF00u + 500}, {true, 0xFFFFFF00u + 530}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyRepeatsReset, ForgetsTheHeldKey) {
    KeyRepeats repeats(true);
    EXPECT_TRUE(repeats.isPress(1000, rate));
    // After reset a down only 10 ms later still counts, as no key is held any more.
    repeats.reset();
    EXPECT_TRUE(repeats.isPress(1010, rate)) << "a press right after a new grab counts";
}

}  // namespace
