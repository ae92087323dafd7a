#include "platform/linux/SingleInstance.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace tellhaven;

namespace {

// Both ends in this process, under a name of this test's own so that a running Tellhaven is
// never disturbed.
class SingleInstanceTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { ensureApplication(); }

protected:
    // Lets the running instance's event loop take requests until `count` have come, or 5 s pass.
    bool reopensReach(int count) {
        QDeadlineTimer deadline(5000);
        while (reopens < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return reopens == count;
    }

    const QString name = "tellhaven-test-" + QUuid::createUuid().toString(QUuid::Id128);
    int reopens = 0;
};

TEST_F(SingleInstanceTest, EveryLaterLaunchReachesTheRunningOne) {
    SingleInstance running(name);
    ASSERT_TRUE(running.claim([this] { ++reopens; }));

    for (int launch = 1; launch <= 2; ++launch) {
        SingleInstance later(name);
        EXPECT_FALSE(later.claim([] { ADD_FAILURE() << "a later launch takes requests"; }));
        EXPECT_TRUE(later.askRunningToReopen());
        EXPECT_TRUE(reopensReach(launch));
    }
}

TEST_F(SingleInstanceTest, ASocketFileLeftByACrashIsReplaced) {
    QFile leftOver(QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name));
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    SingleInstance running(name);
    ASSERT_TRUE(running.claim([this] { ++reopens; }));

    EXPECT_TRUE(SingleInstance(name).askRunningToReopen());
    EXPECT_TRUE(reopensReach(1));
}

TEST_F(SingleInstanceTest, AnInstanceThatDiedHoldsNothing) {
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance crashed(name);
        // Ends without any clean-up, as a crash does.
        _exit(crashed.claim([] {}) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not get the lock";

    SingleInstance next(name);
    EXPECT_TRUE(next.claim([] {}));
}

TEST_F(SingleInstanceTest, NobodyToReachIsReported) {
    EXPECT_FALSE(SingleInstance(name).askRunningToReopen());
}

}  // namespace
