/*
 * Tests ProcProcesses against real processes, copies of sleep started under chosen names, and
 * against a table of known program and Flatpak names. A process counts as an application by its
 * program's file name, even after that file is deleted; parents are found whatever characters the
 * name holds; gone or invalid process ids read as nothing.
 */
#include "platform/linux/ProcProcesses.h"
#include "support/CaseName.h"
#include "support/QtPrinters.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tellhaven {
// Declared in tellhaven so gtest finds it by argument-dependent lookup and prints a
// ProcessApplication by identifier and quoted name.
static void PrintTo(const ProcessApplication& app, std::ostream* out) {
    *out << app.bundleIdentifier.toStdString() << " \"" << app.localizedName.toStdString() << '"';
}
}  // namespace tellhaven

using namespace tellhaven;

namespace {

// Real processes under names of our choosing: copies of `sleep`.
class ProcProcessesTest : public ::testing::Test {
protected:
    ProcProcessesTest() { ensureApplication(); }

    // A running program named `name`; gone with the test.
    QProcess& run(const QString& name) {
        // The copy's file name is what the process is known by.
        const QString program = folder.filePath(name);
        QFile::copy(QStandardPaths::findExecutable("sleep"), program);
        // Held in running so each QProcess lives until the fixture ends; a QProcess destroyed
        // while its process runs kills it.
        auto& process = *running.emplace_back(std::make_unique<QProcess>());
        process.start(program, {"60"});
        EXPECT_TRUE(process.waitForStarted()) << name.toStdString();
        return process;
    }

    QTemporaryDir folder;
    std::vector<std::unique_ptr<QProcess>> running;
    ProcProcesses processes;
};

TEST_F(ProcProcessesTest, AProgramIsAnApplicationByItsFileName) {
    const qint64 zoom = run("zoom").processId();
    // A name with a parenthesis and a space, not in the known table, so it is no application.
    const qint64 other = run("a) b").processId();

    EXPECT_EQ(processes.application(zoom), (ProcessApplication{"us.zoom.xos", "Zoom", true}));
    EXPECT_EQ(processes.application(other), std::nullopt);
    EXPECT_EQ(processes.runningApplication("us.zoom.xos"), (ProcessApplication{"us.zoom.xos", "Zoom", true}));

    // A program deleted while it runs is still itself.
    QFile::remove(folder.filePath("zoom"));
    EXPECT_EQ(processes.application(zoom), (ProcessApplication{"us.zoom.xos", "Zoom", true}));
}

TEST_F(ProcProcessesTest, ParentsAreReadWhateverTheProcessIsCalled) {
    const qint64 self = QCoreApplication::applicationPid();
    // Names with parentheses, spaces and digits, which could be mistaken for the fields after a
    // process's name in the kernel's status line.
    for (const char* name : {"a) b", "x) 1 2 (y", "plain"}) {
        QProcess& process = run(name);
        EXPECT_EQ(processes.parent(process.processId()), self) << name;
    }
    // Process 1 has no parent, reported as 0 rather than as none.
    EXPECT_EQ(processes.parent(1), 0);

    QProcess& gone = run("gone");
    const qint64 pid = gone.processId();
    gone.kill();
    // Waiting reaps the killed process, so its id names no process any more.
    gone.waitForFinished();
    EXPECT_EQ(processes.parent(pid), std::nullopt);
    EXPECT_EQ(processes.application(pid), std::nullopt);
    EXPECT_EQ(processes.parent(0), std::nullopt);
}

struct NameCase {
    const char* name;
    const char* known;  // the identifier, or empty for none
};

class KnownApplicationTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KnownApplicationTest, OneTableForProgramsAndFlatpaks) {
    const auto app = ProcProcesses::known(GetParam().name);
    // An empty expected identifier stands for no match; Zoom with a capital and chromium show
    // matching is exact.
    EXPECT_EQ(app ? app->bundleIdentifier : QString(), GetParam().known);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnownApplicationTest,
                         ::testing::Values(NameCase{"zoom", "us.zoom.xos"},
                                           NameCase{"us.zoom.Zoom", "us.zoom.xos"},
                                           NameCase{"Zoom", ""},
                                           NameCase{"teams-for-linux", "com.microsoft.teams2"},
                                           NameCase{"com.slack.Slack", "com.tinyspeck.slackmacgap"},
                                           NameCase{"firefox-esr", "org.mozilla.firefox"},
                                           NameCase{"chrome", "com.google.Chrome"},
                                           NameCase{"chromium", ""},
                                           NameCase{"pacat", ""}),
                         CaseName());

// The never-ask list names an application as the offer card did while it ran.
TEST(ProcProcessesNames, AnIdentifierIsNamedAsItsRunningApplicationIs) {
    ProcProcesses processes;
    // applicationName must give each identifier the same name known gives its program; an unknown
    // identifier gives nothing.
    for (const char* program : {"zoom", "teams", "teams-for-linux", "CiscoCollabHost", "msedge", "signal-desktop"}) {
        const auto app = ProcProcesses::known(program);
        ASSERT_TRUE(app) << program;
        EXPECT_EQ(processes.applicationName(app->bundleIdentifier), app->localizedName) << program;
    }
    EXPECT_EQ(processes.applicationName("com.example.unknown"), std::nullopt);
}

}  // namespace
