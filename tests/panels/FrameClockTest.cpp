/*
 * Tests FrameClock over a VirtualScheduler. It runs a timer only while some Subscription lives,
 * ticks about thirty times a second, and hands each subscriber the scheduler's wall date, which
 * frameDate then holds until the next tick. Further cases cover a wall-clock change, a subscriber
 * joining mid-run, frameDate while idle, subscriptions ended from inside a tick, a clock destroyed
 * before its subscriptions, and referenceSeconds.
 */
#include "panels/FrameClock.h"

#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tellhaven;

namespace {

class FrameClockTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    FrameClock clock{scheduler};
    std::vector<QDateTime> frames;

    Subscription record() {
        return clock.subscribe([this](const QDateTime& frame) { frames.push_back(frame); });
    }
};

TEST_F(FrameClockTest, TicksThirtyTimesASecondOnlyWhileSubscribedAndHandsTheWallDate) {
    scheduler.advanceBy(seconds(1));
    // With no subscriber yet, no timer is pending and a whole second passes without ticks.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    EXPECT_FALSE(clock.isTicking());

    const QDateTime start = scheduler.wallNow();
    auto subscription = clock.subscribe([&](const QDateTime& frame) {
        // Inside a tick, frameDate already equals the frame being handed out.
        EXPECT_EQ(frame, scheduler.wallNow());
        EXPECT_EQ(clock.frameDate(), frame);
        frames.push_back(frame);
    });
    scheduler.advanceBy(seconds(1));
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_EQ(frames.front(), start.addMSecs(33));
    EXPECT_EQ(frames.back(), start.addMSecs(999));

    subscription.reset();
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    scheduler.advanceBy(seconds(1));
    EXPECT_EQ(frames.size(), 30u);

    // The clock starts again for the next view, from that moment.
    subscription = record();
    scheduler.advanceBy(FrameClock::interval);
    ASSERT_EQ(frames.size(), 31u);
    // The restart at 2000 ms plus one interval gives 2033 ms, so ticks are timed from the new
    // subscription, not from the first start.
    EXPECT_EQ(frames.back(), start.addMSecs(2033));
}

TEST_F(FrameClockTest, FramesFollowTheWallClockWhenTheUserChangesIt) {
    auto subscription = record();
    scheduler.advanceBy(FrameClock::interval);
    scheduler.shiftWallClock(seconds(-3600));
    scheduler.advanceBy(FrameClock::interval);
    ASSERT_EQ(frames.size(), 2u);
    // The second frame comes one interval minus an hour after the first, because frames carry the
    // wall date while the ticks keep their pace.
    EXPECT_NEAR(frames[0].msecsTo(frames[1]), -3600 * 1000 + 33, 1);
}

TEST_F(FrameClockTest, EverySubscriberSeesTheSameFrameAndTheDateHoldsBetweenTicks) {
    std::vector<QDateTime> other;
    auto first = record();
    scheduler.advanceBy(seconds(0.5));
    auto second = clock.subscribe([&](const QDateTime& frame) { other.push_back(frame); });
    EXPECT_EQ(clock.frameDate(), frames.back());
    scheduler.advanceBy(FrameClock::interval / 2);
    EXPECT_EQ(clock.frameDate(), frames.back()) << "a view drawn between two ticks uses the last frame";
    EXPECT_NE(scheduler.wallNow(), frames.back());
    scheduler.advanceBy(seconds(0.5));
    ASSERT_FALSE(other.empty());
    // The second subscriber's frames are the last ones the first subscriber received, date for
    // date.
    EXPECT_EQ(std::vector<QDateTime>(frames.end() - other.size(), frames.end()), other);
}

TEST_F(FrameClockTest, NotTickingTheDateIsNow) {
    auto subscription = record();
    scheduler.advanceBy(seconds(0.1));
    subscription.reset();
    scheduler.advanceBy(seconds(5));
    // Five seconds after the last tick, frameDate reads the wall clock rather than that tick's
    // date.
    EXPECT_EQ(clock.frameDate(), scheduler.wallNow());
    subscription = record();
    EXPECT_EQ(clock.frameDate(), scheduler.wallNow()) << "the first frame of a restarted clock is not stale";
}

TEST_F(FrameClockTest, ASubscriberMayEndSubscriptionsWhileBeingTold) {
    Subscription first, second;
    int secondCalls = 0;
    first = clock.subscribe([&](const QDateTime&) {
        first.reset();
        second.reset();
    });
    second = clock.subscribe([&](const QDateTime&) { ++secondCalls; });
    scheduler.advanceBy(seconds(0.1));
    // The first subscriber runs first and ends the second within the same tick, so the second is
    // never called. With no subscriber left, the clock stops and cancels its timer.
    EXPECT_EQ(secondCalls, 0);
    EXPECT_FALSE(clock.isTicking());
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST(FrameClockLifetime, SubscriptionsAndDueTicksMayOutliveTheClock) {
    VirtualScheduler scheduler;
    int calls = 0;
    auto clock = std::make_unique<FrameClock>(scheduler);
    auto subscription = clock->subscribe([&](const QDateTime&) { ++calls; });
    clock.reset();
    // Destroying the clock cancels its timer, and ending the subscription afterwards must not call
    // back into it.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
    scheduler.advanceBy(seconds(1));
    subscription.reset();
    EXPECT_EQ(calls, 0);
}

struct ReferenceCase {
    QDateTime date;
    double seconds;
};

TEST(FrameClockReference, CountsSecondsSinceTheStartOf2001InUtcWhateverTheZone) {
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    // The +01:00 case names the same instant as the UTC reference, so the zone does not matter.
    // Milliseconds give fractions, and earlier dates go negative.
    const ReferenceCase cases[] = {
        {reference, 0},
        {QDateTime(QDate(2001, 1, 1), QTime(1, 0), Qt::OffsetFromUTC, 3600), 0},
        {reference.addMSecs(1500), 1.5},
        {reference.addSecs(-1), -1},
        {QDateTime(QDate(2026, 3, 14), QTime(9, 12), Qt::UTC), 795172320},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(FrameClock::referenceSeconds(c.date), c.seconds) << c.date.toString().toStdString();
}

}  // namespace
