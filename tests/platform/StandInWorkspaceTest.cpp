#include "StandInFixture.h"

#include <QCoreApplication>

using namespace tellhaven;

namespace {

class StandInWorkspaceTest : public StandInFixture {};

// The identity the recorder is expected to report once running; its first launch in a test gets
// pid 4242.
const RunningApplication standIn{4242, "com.apple.VoiceMemos", "Voice Memos"};

TEST_F(StandInWorkspaceTest, ListsTellhavenAlwaysAndTheRecorderWhileItRuns) {
    const RunningApplication tellhaven{QCoreApplication::applicationPid(), "com.ardenwick.tellhaven", "Tellhaven"};
    EXPECT_EQ(workspace.runningApplications("com.ardenwick.tellhaven"), std::vector{tellhaven});
    EXPECT_TRUE(workspace.runningApplications("com.apple.VoiceMemos").empty());
    EXPECT_EQ(workspace.frontmostApplication(), tellhaven);

    launch();
    EXPECT_EQ(workspace.runningApplications("com.apple.VoiceMemos"), std::vector{standIn});
    EXPECT_TRUE(workspace.runningApplications("com.example.Other").empty());

    workspace.setFrontmostApplication(standIn);
    EXPECT_EQ(workspace.frontmostApplication(), standIn);
    recorder.quit();
    // Quitting the recorder while it is frontmost returns the frontmost application to Tellhaven.
    EXPECT_EQ(workspace.frontmostApplication(), tellhaven);
    // An explicit nullopt leaves no frontmost application at all, unlike the fallback after a
    // quit.
    workspace.setFrontmostApplication(std::nullopt);
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);

    launch();
    // Relaunching gives the next pid, 4243, so a new launch never reuses the earlier pid.
    EXPECT_EQ(workspace.runningApplications("com.apple.VoiceMemos").front().pid, 4243);
}

TEST_F(StandInWorkspaceTest, OpeningReopensAClosedWindowAndActivatesOnlyWhenAsked) {
    launch();
    recorder.closeWindow();
    ASSERT_EQ(windows().size(), 0u);

    // The completion callback comes at 0.2 s, and the window opens 0.3 s after that; the two
    // advances below stop at each point in turn.
    recorder.setDelays({.launch = seconds(0.2), .windowOpen = seconds(0.3)});
    bool completed = false;
    workspace.openApplication(*workspace.urlForApplication("com.apple.VoiceMemos"), true,
                              [&](auto error) { completed = !error; });
    scheduler.advanceBy(seconds(0.2));
    EXPECT_TRUE(completed);
    EXPECT_EQ(workspace.frontmostApplication(), standIn);
    EXPECT_EQ(windows().size(), 0u);
    scheduler.advanceBy(seconds(0.3));
    EXPECT_EQ(windows().size(), 1u);
    // The pid is still 4242, so the open reached the recorder that was already running rather than
    // starting a fresh one.
    EXPECT_EQ(recorder.pid(), 4242);

    // Two calls are recorded although this test makes only one, so the first, which does not
    // activate, comes from launch().
    EXPECT_EQ(workspace.openCalls(), (std::vector<StandInWorkspace::OpenCall>{{recorder.bundlePath(), false},
                                                                              {recorder.bundlePath(), true}}));
}

TEST_F(StandInWorkspaceTest, ANotInstalledRecorderHasNoLocationAndCannotBeOpened) {
    recorder.setFaults({.notInstalled = true});
    EXPECT_EQ(workspace.urlForApplication("com.apple.VoiceMemos"), std::nullopt);
    std::optional<QString> error;
    workspace.openApplication(recorder.bundlePath(), false, [&](auto e) { error = e; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(error);
    EXPECT_FALSE(recorder.isRunning());

    recorder.setFaults({});
    EXPECT_EQ(workspace.urlForApplication("com.apple.VoiceMemos"), QString(TELLHAVEN_STANDIN_BUNDLE));
    error.reset();
    // A path other than the recorder's bundle fails at once; the error is set without the
    // scheduler being advanced.
    workspace.openApplication("/elsewhere/Other.app", false, [&](auto e) { error = e; });
    EXPECT_TRUE(error);
    EXPECT_FALSE(recorder.isRunning());
}

}  // namespace
