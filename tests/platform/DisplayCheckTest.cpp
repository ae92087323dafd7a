/*
 * Tests DisplayCheck, which returns a one-line problem when an X11 display is needed but missing
 * or unreachable, and no problem when another Qt platform was chosen. The parameterised cases pass
 * platform and display values directly. ofProcess is checked for taking the platform from the
 * command line ahead of QT_QPA_PLATFORM. The last test runs the built executable with a cleared
 * environment and checks its stderr line and exit code 1.
 */
#include "platform/linux/DisplayCheck.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tellhaven;

namespace {

const std::string noDisplay =
    "Tellhaven needs a graphical desktop session: no X11 display was found (DISPLAY is not set).";
// No server listens there.
const QByteArray absentDisplay = ":4242";
const std::string absentDisplayLine =
    "Tellhaven needs a graphical desktop session: the X11 display :4242 could not be opened.";

struct CheckCase {
    const char* name;
    QByteArray platform;
    QByteArray display;
    // nullopt means no problem is expected.
    std::optional<std::string> problem;
};

class DisplayCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DisplayCheckTest, SaysWhatIsMissingUnlessAnotherPlatformWasAskedFor) {
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((DisplayCheck{GetParam().platform, GetParam().display}.problem()), GetParam().problem);
}

// An empty platform, or one starting with xcb even with options, needs a display. Offscreen and
// wayland report nothing, even when DISPLAY names a server that is not there.
INSTANTIATE_TEST_SUITE_P(
    Sessions, DisplayCheckTest,
    ::testing::Values(CheckCase{"noDisplay", "", "", noDisplay},
                      CheckCase{"x11AskedWithoutDisplay", "xcb", "", noDisplay},
                      CheckCase{"x11WithOptionsWithoutDisplay", "xcb:nograb", "", noDisplay},
                      CheckCase{"displayNotThere", "", absentDisplay, absentDisplayLine},
                      CheckCase{"offscreen", "offscreen", "", std::nullopt},
                      CheckCase{"offscreenDespiteADisplayNotThere", "offscreen", absentDisplay, std::nullopt},
                      CheckCase{"wayland", "wayland", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayCheckOfProcess, TakesThePlatformOfTheCommandLineOverTheEnvironments) {
    // Read once, so the expectation matches whatever the surrounding environment sets, empty if
    // unset.
    const QByteArray environments = qgetenv("QT_QPA_PLATFORM");
    struct Case {
        std::vector<const char*> arguments;
        QByteArray platform;
    };
    // A trailing -platform with no value falls back to the environment's platform instead of
    // taking nothing.
    const Case cases[] = {
        {{"tellhaven"}, environments},
        {{"tellhaven", "-platform", "minimal"}, "minimal"},
        {{"tellhaven", "--platform", "vnc"}, "vnc"},
        {{"tellhaven", "-platform"}, environments},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
        // argv ends with a null pointer, as the one main receives does.
        argv.push_back(nullptr);
        // The last argument is streamed so a failure shows which case it was.
        EXPECT_EQ(DisplayCheck::ofProcess(int(c.arguments.size()), argv.data()).platform, c.platform)
            << c.arguments.back();
    }
}

// The application itself, started as from a terminal outside any desktop session.
TEST(DisplayCheckOfTellhaven, WithoutADisplayItSaysSoAndEndsBeforeQtStarts) {
    struct Case {
        QStringList environment;
        std::string line;
    };
    // The first case runs with no environment at all; the second sets only DISPLAY to :4242.
    const Case cases[] = {{{}, noDisplay}, {{"DISPLAY=" + absentDisplay}, absentDisplayLine}};
    for (const auto& c : cases) {
        QProcess tellhaven;
        // env -i starts the program with an empty environment plus the given assignments, so no
        // DISPLAY or platform variable leaks in from the surrounding session.
        tellhaven.start("env", QStringList{"-i"} + c.environment + QStringList{TELLHAVEN_EXECUTABLE});
        // Ten seconds bounds the wait, so a hang fails the assertion instead of blocking the run.
        ASSERT_TRUE(tellhaven.waitForFinished(10000));
        EXPECT_EQ(tellhaven.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tellhaven.exitCode(), 1);
        EXPECT_EQ(tellhaven.readAllStandardError().toStdString(), c.line + "\n");
        // The message goes to stderr only, ending in a newline, and stdout stays empty.
        EXPECT_EQ(tellhaven.readAllStandardOutput(), "");
    }
}

}  // namespace
