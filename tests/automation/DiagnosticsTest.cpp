/*
 * Tests the diagnostics event log: how each line is stamped and formatted, the 60-line cap, change
 * notifications and the process-wide shared instance. The log reads no platform service, so Unused
 * only supplies fakes to fill a Platform, with the microphone callback answering no. The virtual
 * scheduler's wall clock provides the timestamps, and advancing it moves them.
 */
#include "automation/Diagnostics.h"
#include "platform/linux/PlistBundles.h"
#include "support/FakeAXTree.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkspace.h"
#include "support/QtPrinters.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// The event log reads no platform service; these answer for the ones the checks and report use.
struct Unused {
    FakeAXTree accessibility;
    FakeWorkspace workspace;
    PlistBundles bundles;
    FakeSystemInfo system;
    // Packs the runtime together with the fakes, and the last argument is the
    // microphone-permission callback.
    Diagnostics::Platform on(Runtime& runtime) {
        return {runtime, accessibility, workspace, bundles, system, [] { return false; }};
    }
};

class DiagnosticsTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;  // the wall clock starts at 09:12:00 local time
    Unused unused;
    Diagnostics diagnostics{unused.on(scheduler)};
};

TEST_F(DiagnosticsTest, ALineIsTheLocalTimeOnA24HourClockTwoSpacesAndTheMessage) {
    diagnostics.record("Stop: the Done button wasn't found");
    // 09:12:00 plus 4 h 61.7 s is 13:13:01.7, which is written as 13:13:01, so fractions of a
    // second are dropped, not rounded. The message's own leading and trailing spaces are kept.
    scheduler.advanceBy(seconds(4 * 3600 + 61.7));
    diagnostics.record("  Rename: typed 9 characters ");

    EXPECT_EQ(diagnostics.events(), QStringList({"09:12:00  Stop: the Done button wasn't found",
                                                 "13:13:01    Rename: typed 9 characters "}));
}

TEST(DiagnosticsClock, ALineAfterMidnightShowsTheNewDaysTime) {
    // Starts half a second before midnight. Adding 0.6 s gives 00:00:00.1, written as 00:00:00.
    VirtualScheduler scheduler(QDateTime(QDate(2026, 3, 14), QTime(23, 59, 59, 500)));
    Unused unused;
    Diagnostics diagnostics(unused.on(scheduler));
    diagnostics.record("before");
    scheduler.advanceBy(seconds(0.6));
    diagnostics.record("after");

    EXPECT_EQ(diagnostics.events(), QStringList({"23:59:59  before", "00:00:00  after"}));
}

TEST(DiagnosticsLog, KeepsTheNewest60Lines) {
    for (const int records : {59, 60, 61, 100}) {
        VirtualScheduler scheduler;
        Unused unused;
        Diagnostics diagnostics(unused.on(scheduler));
        for (int i = 1; i <= records; ++i) diagnostics.record(QString("event %1").arg(i));

        QStringList expected;
        // Expects the newest 60. For 100 records that is events 41 to 100, and for 59 or 60 it is
        // all of them.
        for (int i = std::max(1, records - 59); i <= records; ++i) expected << QString("09:12:00  event %1").arg(i);
        EXPECT_EQ(diagnostics.events(), expected) << records << " records";
    }
}

TEST_F(DiagnosticsTest, EveryRecordNotifiesEvenARepeatOnAFullLog) {
    // Fills the log to its cap before observing.
    for (int i = 0; i < 60; ++i) diagnostics.record("same");
    int notified = 0;
    auto subscription = diagnostics.events.observe([&] { ++notified; });

    diagnostics.record("same");
    diagnostics.record("same");

    // Each record notifies even though the text is the same and the size stays at 60.
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(diagnostics.events().size(), 60);
}

TEST_F(DiagnosticsTest, TheSharedInstanceIsTheOneInstalled) {
    Diagnostics::setShared(&diagnostics);
    Diagnostics::shared().record("from anywhere");
    Diagnostics::setShared(nullptr);

    EXPECT_EQ(diagnostics.events(), QStringList({"09:12:00  from anywhere"}));
    // Once the instance is cleared, shared() dies with a message that mentions setShared.
    EXPECT_DEATH(Diagnostics::shared(), "setShared");
}

}  // namespace
