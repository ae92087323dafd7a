/*
 * Checks PulseAudioServer::isRunning against environments and socket paths made up inside a
 * temporary folder. SetUp builds two runtime folders: one where a QLocalServer listens on
 * pulse/native, and one holding a plain file of that same name. The isRunning helper turns
 * "NAME=value" strings into a QProcessEnvironment, with "$" standing for the temporary folder,
 * before calling the real check.
 */
#include "platform/linux/PulseAudioServer.h"
#include "support/TestApplication.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// Runtime folders of the test's own: one where a server listens, one where an ended server left
// its socket file behind, and places where there is nothing.
class PulseAudioServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    void SetUp() override {
        ASSERT_TRUE(QDir(folder.path()).mkpath("running/pulse"));
        ASSERT_TRUE(QDir(folder.path()).mkpath("ended/pulse"));
        // Only this path has a live listener. The file made below has the same name but nothing
        // accepts on it, so the two folders differ only in whether a connection can succeed.
        ASSERT_TRUE(server.listen(path("running/pulse/native")));
        QFile leftOver(path("ended/pulse/native"));
        ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    bool isRunning(const QStringList& variables, const QString& systemSocket) const {
        QProcessEnvironment environment;
        for (const QString& variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1).replace("$", folder.path()));
        return PulseAudioServer::isRunning(environment, systemSocket);
    }

    QTemporaryDir folder;
    QLocalServer server;
};

TEST_F(PulseAudioServerTest, IsRunningWhereLibpulseWouldReachIt) {
    struct Case {
        QStringList variables;
        const char* systemSocket;
        bool running;
    };
    // A system socket of "none" names a path that is never created. The cases show
    // PULSE_RUNTIME_PATH winning over XDG_RUNTIME_DIR both ways, a live system socket counting
    // even when the runtime folder is dead, and a PULSE_SERVER address counting as running.
    const Case cases[] = {
        {{}, "none", false},
        {{"XDG_RUNTIME_DIR=$/running"}, "none", true},
        {{"XDG_RUNTIME_DIR=$/ended"}, "none", false},
        {{"XDG_RUNTIME_DIR=$/none"}, "none", false},
        {{"PULSE_RUNTIME_PATH=$/running/pulse", "XDG_RUNTIME_DIR=$/ended"}, "none", true},
        {{"PULSE_RUNTIME_PATH=$/ended/pulse", "XDG_RUNTIME_DIR=$/running"}, "none", false},
        {{"XDG_RUNTIME_DIR=$/ended"}, "running/pulse/native", true},
        {{}, "ended/pulse/native", false},
        {{"PULSE_SERVER=tcp:sound.example:4713"}, "none", true},
    };
    // path() joins the case's relative socket name onto the temporary folder.
    for (const auto& c : cases)
        EXPECT_EQ(isRunning(c.variables, path(c.systemSocket)), c.running)
            << c.variables.join(' ').toStdString() << ", system socket " << c.systemSocket;
}

}  // namespace
