/*
 * Tests the easing curves and the Transition value that plays them over time. A curve maps elapsed
 * seconds to progress, is 0 at or before the start and exactly 1 at its duration. Transition holds
 * a value and animates it toward a target from a given date. It can be retargeted mid-flight or
 * jumped, and it reports whether it has settled at a date.
 */
#include "panels/Transition.h"

#include "ReferenceDate.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tellhaven;

namespace {

using Curve = Transition::Curve;

TEST(TransitionCurve, EasesRunFromZeroToOneWithinTheirDuration) {
    struct Case {
        const char* name;
        Curve curve;
        double quarter;  // progress a quarter of the way through
        double half;
    };
    // The platform's eases are the cubic Bézier curves (0, 0, 0.58, 1) and (0.42, 0, 0.58, 1).
    for (const Case& c : {Case{"ease out", Curve::easeOut(0.12), 0.3781, 0.6846},
                          Case{"ease in-out", Curve::easeInOut(0.25), 0.1291, 0.5}}) {
        const double d = c.curve.duration();
        // Negative time gives 0 rather than extrapolating the curve backwards.
        EXPECT_EQ(c.curve.progress(-1), 0) << c.name;
        EXPECT_EQ(c.curve.progress(0), 0) << c.name;
        EXPECT_NEAR(c.curve.progress(d / 4), c.quarter, 1e-3) << c.name;
        EXPECT_NEAR(c.curve.progress(d / 2), c.half, 1e-3) << c.name;
        // Exact equality: the curve must land on 1, not merely near it.
        EXPECT_EQ(c.curve.progress(d), 1) << c.name;
        double last = 0;
        // Stepping by a fiftieth of the duration checks that the ease never dips anywhere along
        // the way.
        for (double t = 0; t <= d; t += d / 50) {
            EXPECT_GE(c.curve.progress(t), last) << c.name << " at " << t;
            last = c.curve.progress(t);
        }
    }
}

TEST(TransitionCurve, AnUnderdampedSpringOvershootsOnceAndSettles) {
    const Curve spring = Curve::spring(0.5, 0.8);
    double peak = 0;
    for (double t = 0; t < spring.duration(); t += 0.001) peak = std::max(peak, spring.progress(t));
    // A damping fraction of 0.8 overshoots by e^(-πζ/√(1-ζ²)), about 1.5 %.
    EXPECT_NEAR(peak, 1.0152, 1e-3);
    // A millisecond before its end the spring is already within 1e-3 of rest, so stopping it at
    // the duration makes no visible jump.
    EXPECT_NEAR(spring.progress(spring.duration() - 0.001), 1, 1e-3);
    EXPECT_EQ(spring.progress(spring.duration()), 1);
    EXPECT_LT(spring.duration(), 1) << "the panel's ring must come to rest within a second";
}

TEST(Transition, ARetargetCarriesOnFromWhereTheValueStands) {
    Transition value(0);
    value.animate(1, referenceDate(100), Curve::easeInOut(0.25));
    const double halfway = value.valueAt(referenceDate(100.125));
    // With easeInOut over 0.25 s started at 100, the time 100.125 is halfway, where this symmetric
    // curve gives 0.5.
    EXPECT_NEAR(halfway, 0.5, 1e-3);
    value.animate(0, referenceDate(100.125), Curve::easeInOut(0.25));
    EXPECT_NEAR(value.valueAt(referenceDate(100.125)), halfway, 1e-9);
    // The retarget at 100.125 runs a fresh 0.25 s ease from 0.5, ending at 100.375, so at 100.3 it
    // is still moving.
    EXPECT_FALSE(value.settledAt(referenceDate(100.3)));
    EXPECT_TRUE(value.settledAt(referenceDate(100.375)));
    EXPECT_EQ(value.valueAt(referenceDate(100.375)), 0);
    // jump sets the value at once and leaves the transition settled, overriding the finished
    // animation.
    value.jump(0.4);
    EXPECT_EQ(value.valueAt(referenceDate(100.375)), 0.4);
    EXPECT_TRUE(value.settledAt(referenceDate(100.375)));
}

}  // namespace
