#include "support/EngineFixture.h"
#include "support/TreeEngine.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Result = VoiceMemosAX::Result;
using Snapshot = VoiceMemosAX::Snapshot;
using State = StandInRecorder::State;

struct SnapshotCase {
    const char* name;
    void (*setup)(EngineFixture&);
    std::optional<Snapshot> expected;
};

class SnapshotTest : public EngineFixture, public ::testing::WithParamInterface<SnapshotCase> {};

TEST_P(SnapshotTest, ReportsWhatTheRecorderShows) {
    GetParam().setup(*this);
    EXPECT_EQ(run(engine.snapshot()), GetParam().expected);
}

// The last lambda turns each case's name into the test name, so names must be unique and made only
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    States, SnapshotTest,
    ::testing::Values(
        SnapshotCase{"notRunning", [](EngineFixture&) {}, Snapshot{}},
        SnapshotCase{"noWindow",
                     [](EngineFixture& f) {
                         f.launch();
                         // The recorder runs but shows no window, and this reads exactly like the
                         // idle case.
                         f.recorder.closeWindow();
                     },
                     Snapshot{true, false, false, std::nullopt, std::nullopt}},
        SnapshotCase{"idle", [](EngineFixture& f) { f.launch(); }, Snapshot{true, false, false, std::nullopt, std::nullopt}},
        SnapshotCase{"recording",
                     [](EngineFixture& f) {
                         f.launch();
                         // One earlier memo is listed before recording starts, so the row list
                         // holds that memo's text after its title.
                         f.recorder.addRecording("Earlier", "13 Mar 2026 at 17:00", "2:00");
                         f.recorder.record();
                     },
                     // What the list holds while it records: the rest of each row after its title.
                     Snapshot{true, true, false, "New Recording", QStringList{"13 Mar 2026 at 17:00, 2:00"}}},
        SnapshotCase{"paused",
                     [](EngineFixture& f) {
                         f.launch();
                         f.recorder.record();
                         // Paused with nothing else listed gives an empty but present row list,
                         // unlike the nullopt of the idle cases.
                         f.recorder.pause();
                     },
                     Snapshot{true, true, true, "New Recording", QStringList{}}},
        // Pause without a recognised Done button is no recording.
        SnapshotCase{"doneNotRecognised",
                     [](EngineFixture& f) {
                         f.launch();
                         f.recorder.record();
                         // Overriding every description means no button reads as Done, so the
                         // recording window is not recognised.
                         f.recorder.setFaults({.attributeOverrides = {{"AXDescription", "Fertig?"}}});
                     },
                     Snapshot{true, false, false, std::nullopt, std::nullopt}},
        SnapshotCase{"noAnswer",
                     [](EngineFixture& f) {
                         f.launch();
                         // With noAnswer the snapshot itself is nullopt, not a Snapshot describing
                         // absence.
                         f.recorder.setFaults({.noAnswer = true});
                     },
                     std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The stand-in has one window; a hand-built tree shows that each window is judged alone.
TEST(SnapshotWindowsTest, EachWindowIsJudgedOnItsOwn) {
    TreeEngine fixture;
    FakeAXTree& tree = fixture.tree;
    VirtualScheduler& runtime = fixture.runtime;
    VoiceMemosAX& engine = fixture.engine;
    fixture.workspace.running[VoiceMemosAX::bundleIdentifier] = {
        RunningApplication{FakeAXTree::pid, "com.apple.VoiceMemos", "Voice Memos"}};

    // Adds a titled window with one button child per attribute map. The buttons are taken by
    // value, so setting AXRole edits only the copies.
    auto window = [&](const char* title, std::vector<std::map<QString, AXValue>> buttons) {
        auto w = tree.add({{"AXRole", "AXWindow"}, {"AXTitle", title}});
        std::vector<AXElement> kids;
        for (auto& b : buttons) {
            b["AXRole"] = "AXButton";
            kids.push_back(tree.add(b));
        }
        tree.setChildren(w, kids);
        return w;
    };
    // Runs one snapshot on the main executor until no work is left. The result stays nullopt if
    // the task did not complete.
    auto snapshot = [&] {
        std::optional<Snapshot> result;
        spawn(runtime.main(), [](VoiceMemosAX& e, std::optional<Snapshot>& r) -> Task<> {
            r = co_await e.snapshot();
        }(engine, result));
        runtime.runUntilIdle();
        return result;
    };

    const std::map<QString, AXValue> done{{"AXDescription", "Done"}}, pause{{"AXIdentifier", "PauseButton"}},
        resume{{"AXIdentifier", "ResumeButton"}};
    // Done and Pause sit in different windows, so neither window holds a full set and the answer
    // is not recording.
    tree.setWindows({window("Split", {done}), window("Other half", {pause})});
    EXPECT_EQ(snapshot(), (Snapshot{true, false, false, std::nullopt, std::nullopt}));

    // Idle has Pause but no Done and is skipped. Memo 2 has Resume and Done, so it is reported
    // paused. Memo 3 also qualifies, but the first matching window's title is the one reported. No
    // window holds a list, so the row field stays nullopt.
    tree.setWindows({window("Idle", {pause}), window("Memo 2", {resume, done}), window("Memo 3", {pause, done})});
    EXPECT_EQ(snapshot(), (Snapshot{true, true, true, "Memo 2", std::nullopt}));
}

struct StartCase {
    const char* name;
    void (*setup)(EngineFixture&);
    Result expected;
    double seconds;
    std::size_t launches;
    State after;
};

class StartTest : public EngineFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, PressesRecordLaunchingTheRecorderWhenNeeded) {
    GetParam().setup(*this);
    // Counted before the call, so launches made by setup are not charged to startRecording.
    const auto opensBefore = workspace.openCalls().size();
    const Instant started = scheduler.now();

    EXPECT_EQ(run(engine.startRecording()), GetParam().expected);
    EXPECT_DOUBLE_EQ(toSeconds(returnedAt - started), GetParam().seconds);
    const auto opens = workspace.openCalls();
    EXPECT_EQ(opens.size() - opensBefore, GetParam().launches);
    // No open call, including those made in setup, may ask to activate the recorder.
    for (const auto& open : opens) EXPECT_FALSE(open.activates);
    EXPECT_EQ(recorder.state(), GetParam().after);
    // Only the case where Record never appeared leaves a note; every other outcome leaves none.
    const bool neverAppeared = GetParam().expected.message == "Couldn't reach Voice Memos' Record button.";
    EXPECT_EQ(notes(), neverAppeared ? QStringList{"Start: the Record button never appeared"} : QStringList{});
}

// Shared by the never-shown and not-installed cases, which both give up after 10 s.
const Result neverReached = Result::failed("Couldn't reach Voice Memos' Record button.");

INSTANTIATE_TEST_SUITE_P(
    Cases, StartTest,
    ::testing::Values(
        StartCase{"notRunning", [](EngineFixture&) {}, Result::ok(), 0.25, 1, State::recording},
        StartCase{"windowClosed",
                  [](EngineFixture& f) {
                      // A closed window costs one launch and the same 0.25 s as a recorder that is
                      // not running.
                      f.launch();
                      f.recorder.closeWindow();
                  },
                  Result::ok(), 0.25, 1, State::recording},
        StartCase{"showingRecordAtOnce", [](EngineFixture& f) { f.launch(); }, Result::ok(), 0, 0, State::recording},
        // The first check launches even a running recorder; later checks only look again.
        StartCase{"recordButtonLate",
                  [](EngineFixture& f) {
                      f.launch();
                      // The button appears only after 2 s, so the engine keeps looking and presses
                      // it at 2.0 s after its single launch.
                      f.recorder.setFaults({.recordButtonDelay = seconds(2)});
                  },
                  Result::ok(), 2.0, 1, State::recording},
        StartCase{"recordButtonNeverShown",
                  [](EngineFixture& f) {
                      f.launch();
                      f.recorder.setFaults({.recordButtonDelay = seconds(1000)});
                  },
                  neverReached, 10.0, 1, State::idle},
        StartCase{"quitsAfterTheLaunch",
                  [](EngineFixture& f) {
                      // The recorder starts unlaunched. At 0.1 s it quits and the delay is lifted,
                      // so a second launch is needed, and Record is pressed by 0.5 s.
                      f.recorder.setFaults({.recordButtonDelay = seconds(1000)});
                      f.after(0.1, [&f] {
                          f.recorder.quit();
                          f.recorder.setFaults({});
                      });
                  },
                  Result::ok(), 0.5, 2, State::recording},
        StartCase{"notInstalled", [](EngineFixture& f) { f.recorder.setFaults({.notInstalled = true}); },
                  neverReached, 10.0, 0, State::idle},
        StartCase{"noAnswer",
                  [](EngineFixture& f) {
                      // 7 × 1.75 = 12.25 s of virtual time before noAnswer is returned.
                      f.launch();
                      f.recorder.setFaults({.noAnswer = true});
                  },
                  // Each check waits out the 1.5 s messaging time-out; no check starts after the
                  // paced length of the wait and one time-out.
                  Result::noAnswer(), 7 * 1.75, 1, State::idle},
        StartCase{"alreadyRecording",
                  [](EngineFixture& f) {
                      f.launch();
                      // Already recording fails at once: no launch, no wait, and the recording
                      // goes on.
                      f.recorder.record();
                  },
                  Result::failed("Voice Memos is already recording."), 0, 0, State::recording},
        StartCase{"recordRefused",
                  [](EngineFixture& f) {
                      f.launch();
                      f.recorder.setFaults({.refusedPresses = {"RecordButton"}});
                  },
                  Result::failed("Voice Memos didn't accept the Record press."), 0, 0, State::idle}),
    [](const auto& info) { return std::string(info.param.name); });

// Which engine call a command case makes.
enum class Command { pause, resume, stop };

struct CommandCase {
    const char* name;
    void (*setup)(EngineFixture&);
    Command command;
    State after;
    bool stopped;
    QStringList notes;
};

class CommandTest : public EngineFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, PressesTheButtonShownAndNothingElse) {
    GetParam().setup(*this);
    const auto opensBefore = workspace.openCalls().size();
    switch (GetParam().command) {
        case Command::pause: run(engine.pause()); break;
        case Command::resume: run(engine.resume()); break;
        case Command::stop: EXPECT_EQ(run(engine.stopRecording()), GetParam().stopped); break;
    }
    // Lets any work the command scheduled finish before the state and notes are read.
    scheduler.runUntilIdle();
    EXPECT_EQ(recorder.state(), GetParam().after);
    EXPECT_EQ(notes(), GetParam().notes);
    EXPECT_EQ(workspace.openCalls().size(), opensBefore) << "never launches";
}

void recording(EngineFixture& f) {
    f.launch();
    f.recorder.record();
}
void paused(EngineFixture& f) {
    recording(f);
    f.recorder.pause();
}
void idle(EngineFixture& f) { f.launch(); }
// The note stop leaves whenever it finds no Done button: idle, not running, or unanswered.
const QStringList doneNotFound{"Stop: the Done button wasn't found"};

// Pressing for a state already shown changes nothing: pause while paused or idle, and resume while
// recording.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTest,
    ::testing::Values(CommandCase{"pauseWhileRecording", recording, Command::pause, State::paused, false, {}},
                      CommandCase{"pauseWhilePaused", paused, Command::pause, State::paused, false, {}},
                      CommandCase{"pauseWhenIdle", idle, Command::pause, State::idle, false, {}},
                      CommandCase{"resumeWhilePaused", paused, Command::resume, State::recording, false, {}},
                      CommandCase{"resumeWhileRecording", recording, Command::resume, State::recording, false, {}},
                      CommandCase{"stopWhileRecording", recording, Command::stop, State::idle, true, {}},
                      CommandCase{"stopWhilePaused", paused, Command::stop, State::idle, true, {}},
                      CommandCase{"stopWhenIdle", idle, Command::stop, State::idle, false, doneNotFound},
                      CommandCase{"stopNotRunning", [](EngineFixture&) {}, Command::stop, State::idle, false,
                                  doneNotFound},
                      CommandCase{"stopNoAnswer",
                                  [](EngineFixture& f) {
                                      recording(f);
                                      f.recorder.setFaults({.noAnswer = true});
                                  },
                                  Command::stop, State::recording, false, doneNotFound},
                      // A refused press is reported by the result alone.
                      CommandCase{"stopRefused",
                                  [](EngineFixture& f) {
                                      recording(f);
                                      f.recorder.setFaults({.refusedPresses = {"Done"}});
                                  },
                                  Command::stop, State::recording, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
