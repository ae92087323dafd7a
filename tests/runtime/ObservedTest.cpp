/*
 * Tests Observed: set notifies only when the value actually changes, and mutate always notifies.
 * Resetting a Subscription stops its notifications, even when the reset happens inside its own
 * callback.
 */
#include "runtime/Observed.h"

#include <gtest/gtest.h>

using namespace tellhaven;

TEST(Observed, SetNotifiesOnlyOnARealChangeAndMutateAlways) {
    Observed<int> value(1);
    int calls = 0;
    auto sub = value.observe([&] { ++calls; });
    value.set(1);
    EXPECT_EQ(calls, 0);
    value.set(2);
    EXPECT_EQ(calls, 1);
    // Notifies even though the value stays 2.
    value.mutate([](int& v) { v = 2; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(value.get(), 2);
}

TEST(Observed, AnEndedSubscriptionIsNotToldAndMayEndWhileBeingTold) {
    Observed<int> value;
    int first = 0, second = 0;
    Subscription a = value.observe([&] { ++first; });
    Subscription b;
    b = value.observe([&] {
        ++second;
        // Ends its own subscription while being called; the next set must not reach it.
        b.reset();
    });
    value.set(1);
    a.reset();
    value.set(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}
