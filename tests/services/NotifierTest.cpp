/*
 * Checks three things about the notifier: it registers its two notification categories, it moves
 * the centre's answers onto the main thread before calling onAction, and it drops answers that
 * arrive after it is destroyed.
 */
#include "services/Notifier.h"
#include "support/FakeNotifications.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace tellhaven;

namespace {

TEST(NotifierTest, RegistersAnAlertCategoryWithStopAndKeepAndANoticeCategoryWithNone) {
    VirtualScheduler scheduler;
    FakeNotifications center;
    Notifier notifier(scheduler, center);
    notifier.setup();
    EXPECT_EQ(center.categories,
              (std::vector<NotificationCategory>{
                  {"RECORDING_ALERT", {{"stop", "Stop recording"}, {"keep", "Keep recording"}}},
                  {"RECORDING_NOTICE", {}},
              }));
}

TEST(NotifierTest, TheUsersChoiceReachesOnActionOnTheMainThread) {
    VirtualScheduler scheduler;
    FakeNotifications center;
    Notifier notifier(scheduler, center);
    QStringList actions;
    notifier.onAction = [&](const QString& action) {
        EXPECT_TRUE(scheduler.main().isCurrent());
        actions << action;
    };
    notifier.setup();

    // The centre answers on a thread of its own.
    std::thread([&center] { center.respond("stop"); }).join();
    // The answer came from another thread and only queued work; onAction runs once the main queue
    // drains.
    EXPECT_TRUE(actions.isEmpty());
    scheduler.runUntilIdle();
    EXPECT_EQ(actions, QStringList{"stop"});
}

TEST(NotifierTest, AChoiceThatArrivesAfterTheNotifierIsGoneDoesNothing) {
    VirtualScheduler scheduler;
    FakeNotifications center;
    int calls = 0;
    auto notifier = std::make_unique<Notifier>(scheduler, center);
    notifier->onAction = [&](const QString&) { ++calls; };
    notifier->setup();
    center.respond("keep");
    // Both answers, the one before the reset and the one after, are still queued when the notifier
    // goes, and neither reaches the callback.
    notifier.reset();
    center.respond("keep");
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

}  // namespace
