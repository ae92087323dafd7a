#include "platform/linux/SingleInstance.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tellhaven;

namespace {

// Both ends in this process, in a private folder of this test's own so that a running Tellhaven
// is never disturbed.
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
    SingleInstance instance() const { return SingleInstance(name, folder.path()); }
    QString socketPath() const { return folder.filePath(name); }

    QTemporaryDir folder;  // made 0700
    const QString name = "tellhaven-test";
    int reopens = 0;
};

TEST_F(SingleInstanceTest, EveryLaterLaunchReachesTheRunningOne) {
    SingleInstance running(name, folder.path());
    ASSERT_TRUE(running.claim([this] { ++reopens; }));

    for (int launch = 1; launch <= 2; ++launch) {
        SingleInstance later(name, folder.path());
        EXPECT_FALSE(later.claim([] { ADD_FAILURE() << "a later launch takes requests"; }));
        EXPECT_TRUE(later.askRunningToReopen());
        EXPECT_TRUE(reopensReach(launch));
    }
}

TEST_F(SingleInstanceTest, ASocketFileLeftByACrashIsReplaced) {
    QFile leftOver(socketPath());
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    SingleInstance running(name, folder.path());
    ASSERT_TRUE(running.claim([this] { ++reopens; }));

    EXPECT_TRUE(instance().askRunningToReopen());
    EXPECT_TRUE(reopensReach(1));
}

TEST_F(SingleInstanceTest, AnInstanceThatDiedHoldsNothing) {
    const pid_t child = fork();
    if (child == 0) {
        SingleInstance crashed(name, folder.path());
        // Ends without any clean-up, as a crash does.
        _exit(crashed.claim([] {}) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not get the lock";

    SingleInstance next(name, folder.path());
    EXPECT_TRUE(next.claim([] {}));
}

// Whatever reaches the socket, the running instance reads one short line of each connection and
// acts on it at most once.
TEST_F(SingleInstanceTest, EachConnectionIsHeardOnceAtMost) {
    SingleInstance running(name, folder.path());
    ASSERT_TRUE(running.claim([this] { ++reopens; }));
    struct Case {
        const char* name;
        QByteArray sent;
        int reopens;
    };
    const Case cases[] = {
        {"a request", "reopen\n", 1},
        {"100,000 requests on one connection", QByteArray("reopen\n").repeated(100000), 1},
        {"another line, then a request", "hello\nreopen\n", 0},
        {"a long line within the limit, then a request", QByteArray(4095, 'x') + "\nreopen\n", 0},
        {"a line past the limit, then a request", QByteArray(4096, 'x') + "\nreopen\n", 0},
        {"endless text without a line break", QByteArray(4 << 20, 'x'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopens = 0;
        QLocalSocket peer;
        peer.connectToServer(socketPath());
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write(c.sent);
        EXPECT_TRUE(deliverUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }))
            << "the running instance keeps listening";
        EXPECT_EQ(reopens, c.reopens);
    }
    reopens = 0;
    EXPECT_TRUE(instance().askRunningToReopen());
    EXPECT_TRUE(reopensReach(1)) << "later launches are no longer heard";
}

// The socket and the lock go only where nobody else can take their names first: the runtime
// folder when it is usable, else a folder of our own under the cache folder, else nowhere.
TEST(SingleInstanceFolder, IsTheRuntimeFolderOnlyWhenItIsPrivateElseOneOfOurOwn) {
    const bool root = geteuid() == 0;
    struct Case {
        const char* name;
        // Makes the two candidates in `base`; returns false where this user cannot.
        std::function<bool(const QDir& base)> make;
        const char* runtime;
        const char* cache;
        // "runtime", "ours" (cache/tellhaven) or none.
        const char* chosen;
    };
    auto folder = [](const QDir& base, const QString& path, mode_t mode) {
        return base.mkpath(path) && chmod(QFile::encodeName(base.filePath(path)).constData(), mode) == 0;
    };
    const Case cases[] = {
        {"a private runtime folder", [&](const QDir& b) { return folder(b, "run", 0700); }, "run", "cache", "runtime"},
        {"no runtime folder", [](const QDir&) { return true; }, "", "cache", "ours"},
        {"a runtime folder that is missing", [](const QDir&) { return true; }, "run", "cache", "ours"},
        {"a runtime folder open to others", [&](const QDir& b) { return folder(b, "run", 0755); }, "run", "cache",
         "ours"},
        {"a runtime folder with the sticky bit", [&](const QDir& b) { return folder(b, "run", 01700); }, "run",
         "cache", "ours"},
        {"a runtime folder that is a link", [&](const QDir& b) {
             return folder(b, "real", 0700) && QFile::link(b.filePath("real"), b.filePath("run"));
         }, "run", "cache", "ours"},
        {"a runtime folder of another user", [&](const QDir& b) {
             return root && folder(b, "run", 0700) &&
                    chown(QFile::encodeName(b.filePath("run")).constData(), 65534, 65534) == 0;
         }, "run", "cache", "ours"},
        {"a cache folder that is missing", [](const QDir&) { return true; }, "", "cache/deeper", "ours"},
        {"our folder already made", [&](const QDir& b) { return folder(b, "cache/tellhaven", 0700); }, "", "cache",
         "ours"},
        {"our folder open to others", [&](const QDir& b) { return folder(b, "cache/tellhaven", 0755); }, "", "cache",
         nullptr},
        {"our folder a link to a private one", [&](const QDir& b) {
             return folder(b, "real", 0700) && b.mkpath("cache") &&
                    QFile::link(b.filePath("real"), b.filePath("cache/tellhaven"));
         }, "", "cache", nullptr},
        {"our folder's name taken by a file", [&](const QDir& b) {
             QFile file(b.filePath("cache/tellhaven"));
             return b.mkpath("cache") && file.open(QIODevice::WriteOnly);
         }, "", "cache", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temporary;
        const QDir base(temporary.path());
        if (!c.make(base)) {
            ASSERT_FALSE(root) << "could not make the folders";
            continue;  // needs another user's folder, which only root can make
        }
        const QString runtime = QString(c.runtime).isEmpty() ? QString() : base.filePath(c.runtime);
        const QString cache = QString(c.cache).isEmpty() ? QString() : base.filePath(c.cache);
        const std::optional<QString> chosen = SingleInstance::privateFolder(runtime, cache);

        std::optional<QString> expected;
        if (c.chosen && QString(c.chosen) == "runtime") expected = runtime;
        if (c.chosen && QString(c.chosen) == "ours") expected = QDir(cache).filePath("tellhaven");
        EXPECT_EQ(chosen, expected);
        if (chosen) {
            EXPECT_EQ((QFileInfo(*chosen).permissions() & 0x0077).toInt(), 0) << "open to others";
        }
    }
    // A folder named relative to wherever the launch happens is none of these.
    EXPECT_EQ(SingleInstance::privateFolder("run", "cache"), std::nullopt);
}

// Without a private folder this launch runs unguarded rather than not at all, and leaves nothing in
// the working folder or anywhere else.
TEST(SingleInstanceFolder, WithoutOneTheLaunchRunsAndLeavesNothingBehind) {
    ensureApplication();
    QTemporaryDir working;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    SingleInstance unguarded("tellhaven-test", std::nullopt);
    EXPECT_TRUE(unguarded.claim([] { ADD_FAILURE() << "a request reached an unguarded launch"; }));
    EXPECT_FALSE(unguarded.askRunningToReopen());
    EXPECT_EQ(QDir(working.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QDir::setCurrent(before);
}

TEST_F(SingleInstanceTest, NobodyToReachIsReported) {
    EXPECT_FALSE(instance().askRunningToReopen());
}

}  // namespace
