/*
 * Tests the frame CountdownText computes for a given moment. The text counts whole seconds,
 * rounded up and never below zero. The pulse rate steps up at ten and at five seconds left, and
 * the pulse follows the phase within the current second. It also checks scale and glow at the
 * pulse's top and at rest, a null deadline, and that a shown countdown follows the FrameClock and
 * releases it when hidden.
 */
#include "panels/CountdownText.h"

#include "ReferenceDate.h"
#include "support/QtPrinters.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// A whole second, so each case's phase is exactly its fraction into the frame's second.
constexpr double t0 = 800'000'000;

struct CountdownCase {
    double remaining;  // seconds from the frame to the deadline
    double phase;      // seconds into the frame's whole second
    const char* text;
    double rate;
    double pulse;
};

TEST(CountdownText, CountsWholeSecondsUpAndPulsesFasterNearTheDeadline) {
    VirtualScheduler scheduler{referenceDate(t0)};
    FrameClock clock(scheduler);
    // In these cases the pulse is sin(2π × rate × phase) in the first half of each beat and 0 in
    // the second. At rate 1, phase 0.25 gives sin(0.5π) = 1, while phase 0.75 falls in the resting
    // half.
    const CountdownCase cases[] = {
        {30, 0.25, "Stopping in 30s", 1, 1},
        {29.2, 0.25, "Stopping in 30s", 1, 1},
        {10.5, 0.25, "Stopping in 11s", 1, 1},
        {10.5, 0.75, "Stopping in 11s", 1, 0},       // resting half of the pulse
        {10, 0.25, "Stopping in 10s", 1.6, 0.5878},  // 1.6 × 0.25 → sin(0.8π)
        {5.5, 0.1, "Stopping in 6s", 1.6, 0.8443},   // 1.6 × 0.1 → sin(0.32π)
        {5, 0.25, "Stopping in 5s", 2.4, 0},         // 2.4 × 0.25 = 0.6, at rest
        {4, 0.1, "Stopping in 4s", 2.4, 0.9980},     // 2.4 × 0.1 → sin(0.48π)
        {0.4, 0.1, "Stopping in 1s", 2.4, 0.9980},
        {0, 0.1, "Stopping in 0s", 2.4, 0.9980},
        {-3, 0.1, "Stopping in 0s", 2.4, 0.9980},
    };
    for (const auto& c : cases) {
        const QDateTime now = referenceDate(t0 + c.phase);
        const CountdownText countdown(clock, now.addMSecs(qint64(c.remaining * 1000)), Qt::red, 16);
        const auto frame = countdown.frameAt(now);
        EXPECT_EQ(frame.text, c.text) << c.remaining;
        EXPECT_EQ(frame.rate, c.rate) << c.remaining;
        EXPECT_NEAR(frame.pulse, c.pulse, 1e-4) << c.remaining << " at " << c.phase;
    }
}

TEST(CountdownText, TheTopOfAPulseGrowsAndGlowsAndItsRestDoesNeither) {
    VirtualScheduler scheduler{referenceDate(t0)};
    FrameClock clock(scheduler);
    const CountdownText countdown(clock, referenceDate(t0 + 20), Qt::red, 16);
    const auto top = countdown.frameAt(referenceDate(t0 + 0.25));
    EXPECT_DOUBLE_EQ(top.scale(), 1.1);
    EXPECT_DOUBLE_EQ(top.glowOpacity(), 0.75);
    const auto rest = countdown.frameAt(referenceDate(t0 + 0.6));
    EXPECT_DOUBLE_EQ(rest.scale(), 1);
    EXPECT_DOUBLE_EQ(rest.glowOpacity(), 0);
}

TEST(CountdownText, AnUnknownDeadlineReadsAsPassed) {
    VirtualScheduler scheduler{referenceDate(t0)};
    FrameClock clock(scheduler);
    const CountdownText countdown(clock, QDateTime(), Qt::red, 16);
    EXPECT_EQ(countdown.frameAt(referenceDate(t0)).text, "Stopping in 0s");
}

TEST(CountdownText, TheShownTextFollowsTheFrames) {
    VirtualScheduler scheduler{referenceDate(t0)};
    FrameClock clock(scheduler);
    CountdownText countdown(clock, referenceDate(t0 + 30), Qt::red, 16);
    countdown.show();
    EXPECT_EQ(countdown.accessibleName(), "Stopping in 30s");
    // 30 s left minus 1.5 s is 28.5 s, which rounds up to 29s.
    scheduler.advanceBy(seconds(1.5));
    EXPECT_EQ(countdown.accessibleName(), "Stopping in 29s");
    scheduler.advanceBy(seconds(40));
    EXPECT_EQ(countdown.accessibleName(), "Stopping in 0s");
    countdown.hide();
    // Hiding drops the countdown's subscription, and with no other subscriber the clock stops.
    EXPECT_FALSE(clock.isTicking());
}

}  // namespace
