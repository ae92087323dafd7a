/*
 * Checks that clock shows whole seconds. Fractions are dropped, and hours appear only from 3600
 * on, without an upper bound. Negative, NaN, infinite and oversized values all read as 00:00.
 */
#include "app/RecorderClock.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tellhaven;

namespace {

struct ClockCase {
    double seconds;
    const char* text;
};

TEST(RecorderClock, FormatsWholeSecondsAndReadsImpossibleTimesAsZero) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The cutoff lies at 2^63: 9223372036854775808.0 reads as zero, while 9.2e18, just below it,
    // is shown in full.
    const ClockCase cases[] = {
        {0, "00:00"},
        {59.9, "00:59"},
        {60, "01:00"},
        {3599, "59:59"},
        {3599.99, "59:59"},
        {3600, "1:00:00"},
        {3661, "1:01:01"},
        {45296, "12:34:56"},
        {360000, "100:00:00"},
        {-5, "00:00"},
        {-0.5, "00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00"},
        {infinity, "00:00"},
        {-infinity, "00:00"},
        {1e300, "00:00"},
        {9223372036854775808.0, "00:00"},
        {9.2e18, "2555555555555555:33:20"},
    };
    for (const auto& c : cases) EXPECT_EQ(clock(c.seconds), c.text) << c.seconds;
}

}  // namespace
