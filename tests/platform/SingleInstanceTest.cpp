#include "platform/linux/SingleInstance.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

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
    // Lets the event loop carry messages between both ends until `done`, or 5 s pass.
    static bool deliverUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    }
    bool reopensReach(int count) {
        return deliverUntil([&] { return reopens >= count; }) && reopens == count;
    }
    QString socketPath() const {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name);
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
    QFile leftOver(socketPath());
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

// Whatever reaches the socket, the running instance holds no more than one short message of it.
TEST_F(SingleInstanceTest, AMessagePastFourKilobytesDropsTheConnection) {
    SingleInstance running(name);
    ASSERT_TRUE(running.claim([this] { ++reopens; }));
    struct Case {
        const char* name;
        QByteArray sent;
        bool dropped;
    };
    const Case cases[] = {
        {"a long line within the limit, then a request", QByteArray(4095, 'x') + "\nreopen\n", false},
        {"a line past the limit, then a request", QByteArray(4096, 'x') + "\nreopen\n", true},
        {"endless text without a line break", QByteArray(4 << 20, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopens = 0;
        QLocalSocket peer;
        peer.connectToServer(socketPath());
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write(c.sent);
        if (c.dropped) {
            EXPECT_TRUE(deliverUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }));
            EXPECT_EQ(reopens, 0);
        } else {
            EXPECT_TRUE(reopensReach(1));
            EXPECT_EQ(peer.state(), QLocalSocket::ConnectedState);
        }
    }
    reopens = 0;
    EXPECT_TRUE(SingleInstance(name).askRunningToReopen());
    EXPECT_TRUE(reopensReach(1)) << "later launches are no longer heard";
}

TEST_F(SingleInstanceTest, NobodyToReachIsReported) {
    EXPECT_FALSE(SingleInstance(name).askRunningToReopen());
}

}  // namespace
