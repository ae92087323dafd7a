/*
 * Tests the dock bouncer on virtual time. It checks liftAt as a curve over seconds, and how start,
 * stop and the application's activation choose between two ways of asking for attention: one
 * pending attention request on the dock while the application is in the background, and hop frames
 * drawn thirty times a second while it is in front. The fake dock shares the scheduler with the
 * bouncer and records each request, cancel and frame.
 */
#include "services/DockBouncer.h"
#include "support/FakeDock.h"
#include "support/FakeModelServices.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tellhaven;

namespace {

class DockBouncerTest : public ::testing::Test {
protected:
    // The user brings the application forward or leaves it; the bouncer follows on the main thread.
    void activate(bool active) {
        activation.setActive(active);
        // The bouncer reacts through work queued on the scheduler, so the dock only shows the new
        // state once the queue has drained.
        scheduler.runUntilIdle();
    }
    std::size_t hopFrames() const {
        std::size_t n = 0;
        // Only frames with a lift are hops; counting them apart from other recorded frames tells
        // drawn hops from anything else the dock keeps.
        for (const FakeDock::Frame& frame : dock.frames) n += frame.lift.has_value();
        return n;
    }

    VirtualScheduler scheduler;
    FakeDock dock{scheduler};
    FakeAppActivation activation;
    DockBouncer bouncer{scheduler, dock, activation};
};

struct LiftCase {
    double t;
    double lift;
};

class HopTest : public ::testing::TestWithParam<LiftCase> {};

TEST_P(HopTest, TwoHopsThenRest) { EXPECT_NEAR(DockBouncer::liftAt(GetParam().t), GetParam().lift, 1e-9); }

// The table pins the curve: each hop lasts 0.45 s and peaks at 1 halfway, at 0.225 and 0.675; the
// icon rests from 0.9 s; at 1.6 s the cycle starts over, so 1.825 is a peak again.
INSTANTIATE_TEST_SUITE_P(DockBouncer, HopTest,
                         ::testing::Values(LiftCase{0, 0}, LiftCase{0.1125, std::sqrt(0.5)}, LiftCase{0.225, 1},
                                           LiftCase{0.45, 0}, LiftCase{0.675, 1}, LiftCase{0.9, 0},
                                           LiftCase{1.2, 0}, LiftCase{1.6, 0}, LiftCase{1.825, 1},
                                           LiftCase{2.05, 0}));

TEST_F(DockBouncerTest, InTheBackgroundOneAttentionRequestLastsTheWholeBounce) {
    bouncer.start();
    bouncer.start();
    EXPECT_EQ(dock.requests, 1);
    scheduler.advanceBy(seconds(5));
    EXPECT_EQ(dock.requests, 1) << "renewed";
    EXPECT_EQ(hopFrames(), 0u);

    bouncer.stop();
    bouncer.stop();
    EXPECT_EQ(dock.cancels, 1);
    EXPECT_FALSE(dock.pending);
    EXPECT_FALSE(bouncer.isBouncing());
}

TEST_F(DockBouncerTest, WhileActiveTheIconHopsThirtyTimesASecond) {
    activation.active = true;
    const Instant start = scheduler.now();
    bouncer.start();
    EXPECT_EQ(dock.requests, 0);

    scheduler.advanceBy(seconds(1.6));
    // Thirty frames a second for 1.6 s gives 48 hop frames, each checked against liftAt at its own
    // time since the start.
    ASSERT_EQ(hopFrames(), 48u);
    for (const FakeDock::Frame& frame : dock.frames) {
        if (!frame.lift) continue;
        const double t = toSeconds(frame.at - start);
        EXPECT_NEAR(*frame.lift, DockBouncer::liftAt(t), 1e-9) << t;
    }
    // The seventh frame, at 0.233 s, is near the top of the first hop; the fourteenth, at 0.467 s,
    // has just left the ground again.
    EXPECT_GT(*dock.frames[6].lift, 0.99);
    EXPECT_LT(*dock.frames[13].lift, 0.13);
}

TEST_F(DockBouncerTest, FollowsTheApplicationInAndOutOfTheForeground) {
    bouncer.start();
    ASSERT_TRUE(dock.pending);

    // Coming forward cancels the pending request and starts hop frames; going back makes a second
    // request and draws no more hops.
    activate(true);
    EXPECT_FALSE(dock.pending) << "the request goes at once";
    scheduler.advanceBy(seconds(0.5));
    EXPECT_TRUE(dock.hopping());

    activate(false);
    EXPECT_FALSE(dock.hopping()) << "the ordinary icon is back";
    EXPECT_TRUE(dock.pending);
    EXPECT_EQ(dock.requests, 2);
    const std::size_t frames = hopFrames();
    scheduler.advanceBy(seconds(1));
    EXPECT_EQ(hopFrames(), frames);
}

TEST_F(DockBouncerTest, StoppingRestoresTheOrdinaryIconAndStopsFollowing) {
    activation.active = true;
    bouncer.start();
    scheduler.advanceBy(seconds(0.3));

    bouncer.stop();
    EXPECT_FALSE(dock.hopping());
    const std::size_t frames = dock.frames.size();
    scheduler.advanceBy(seconds(1));
    activate(false);
    // Counting every frame, not only hop frames, also catches any frame drawn after stop.
    EXPECT_EQ(dock.frames.size(), frames) << "not a frozen frame of the hop, nor a later one";
    EXPECT_EQ(dock.requests, 0);
}

}  // namespace
