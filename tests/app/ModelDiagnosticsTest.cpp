/*
 * Tests of the model's diagnostics run, on a fixture whose recorder is open and whose model has
 * started. The checks fill in only once the scheduler runs, the report's microphone line follows
 * the permission the model sees, and after a failed rename the report gives the title's length but
 * neither title.
 */
#include "ModelFixture.h"

using namespace tellhaven;

namespace {

class ModelDiagnosticsTest : public ModelFixture {
protected:
    ModelDiagnosticsTest() {
        launchRecorder();
        model.start();
        scheduler.runUntilIdle();
    }
};

TEST_F(ModelDiagnosticsTest, TheModelRunsTheChecksOnItsEngine) {
    model.runDiagnostics();
    // Right after `runDiagnostics` the list must still be empty; it fills only once `waitUntil`
    // moves virtual time on.
    EXPECT_TRUE(diagnostics.checks().empty()) << "the run did not wait for the main executor";
    ASSERT_TRUE(waitUntil([&] { return !diagnostics.checks().empty(); }));

    ASSERT_EQ(diagnostics.checks().size(), 8u);
    EXPECT_EQ(diagnostics.checks()[2].name, "Voice Memos window");
    EXPECT_FALSE(diagnostics.checking());
}

TEST_F(ModelDiagnosticsTest, TheReportSaysWhatTheModelKnowsOfTheMicrophone) {
    for (const bool granted : {true, false}) {
        permissions.microphoneStatus = granted ? PermissionStatus::authorized : PermissionStatus::denied;
        runTicks(1);
        // The sixth line of the report carries the microphone state, refreshed by the one tick
        // after the permission changes.
        EXPECT_EQ(diagnostics.report().split('\n').at(5), granted ? "Microphone: allowed" : "Microphone: NOT allowed");
    }
}

TEST_F(ModelDiagnosticsTest, AFailedRenameLeavesNoTitleInTheReport) {
    recorder.record();
    runTicks(1);
    advance(1);
    recorder.done();
    // The end of a recording takes two answered ticks without it, so naming has begun after these
    // two.
    runTicks(2);
    ASSERT_EQ(namingTitle(), "New Recording");
    // With this fault the title field ignores typed keys, so the rename cannot land and ends in
    // the failed status.
    recorder.setFaults({.fieldIgnoresKeys = true});
    model.nameText.set("Weekly sync");
    model.submitName();
    ASSERT_TRUE(waitUntil([&] { return model.namingStatus().kind == AppModel::NamingStatus::Kind::failed; }, 60));
    model.runDiagnostics();
    ASSERT_TRUE(waitUntil([&] { return !diagnostics.checks().empty(); }));

    const QString report = diagnostics.report();
    // "New Recording" is 13 characters, so the report states only the length the recorder ended up
    // with.
    EXPECT_TRUE(report.contains("Naming problem: Voice Memos ended up with a title of 13 characters instead."))
        << report.toStdString();
    for (const char* title : {"New Recording", "Weekly sync"})
        EXPECT_FALSE(report.contains(title)) << title << " is in the report:\n" << report.toStdString();
}

}  // namespace
