#include "StandInFixture.h"

#include <QSet>

using namespace tellhaven;

namespace {

using State = StandInRecorder::State;

// What the engine looks for, one token per control found: identifiers of the identified buttons,
// the labels of the others, and the title field with its value.
QStringList controls(StandInFixture& f) {
    QStringList found;
    for (const auto& e : f.all()) {
        const QString identifier = f.text(e, "AXIdentifier"), description = f.text(e, "AXDescription");
        // Identifier takes precedence: an element with one of these three identifiers is never
        // counted by its description.
        if (identifier == "RecordButton" || identifier == "PauseButton" || identifier == "ResumeButton")
            found << identifier;
        else if (QStringList{"Done", "Delete", "Transcription", "Transcript View"}.contains(description))
            found << description;
    }
    // The field is counted once, with its current text, so the shown recording's title is part of
    // the comparison.
    if (auto field = f.titleField()) found << "field:" + f.text(*field, "AXValue");
    // Sorting makes the result independent of the order the walk meets controls in; the expected
    // lists are sorted the same way before comparing.
    found.sort();
    return found;
}

struct ShapeCase {
    const char* name;
    // A plain function pointer: the captureless lambdas in the cases below convert to it.
    void (*setup)(StandInFixture&);
    QStringList controls;
    QString windowTitle;
};

class StandInRecorderTest : public StandInFixture {};

class StandInTreeShape : public StandInFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(StandInTreeShape, ShowsTheControlsOfItsState) {
    launch();
    GetParam().setup(*this);
    QStringList expected = GetParam().controls;
    expected.sort();
    EXPECT_EQ(controls(*this), expected);
    const auto shown = windows();
    // With no window the title is compared as an empty string, which matches the noWindow case's
    // empty title.
    EXPECT_EQ(shown.empty() ? QString() : text(shown.front(), "AXTitle"), GetParam().windowTitle);
}

INSTANTIATE_TEST_SUITE_P(
    States, StandInTreeShape,
    ::testing::Values(
        ShapeCase{"idleNothingShown", [](StandInFixture&) {}, {"RecordButton"}, "Voice Memos"},
        ShapeCase{"idleShowingARecording",
                  [](StandInFixture& f) {
                      // Selecting a recording brings Delete, Transcription and the title field
                      // holding the recording's title.
                      f.recorder.select(f.recorder.addRecording("Memo", "1 Mar 2026 at 10:00", "0:42"));
                  },
                  {"RecordButton", "Delete", "Transcription", "field:Memo"}, "Voice Memos"},
        ShapeCase{"transcriptOpen",
                  [](StandInFixture& f) {
                      f.recorder.select(f.recorder.addRecording("Memo", "1 Mar 2026 at 10:00", "0:42"));
                      // Pressing Transcription adds the transcript view even though this recording
                      // has no transcript.
                      f.press(f.button("Transcription"));
                  },
                  {"RecordButton", "Delete", "Transcription", "Transcript View", "field:Memo"}, "Voice Memos"},
        ShapeCase{"recording", [](StandInFixture& f) { f.recorder.record(); },
                  {"PauseButton", "Done", "field:New Recording"}, "New Recording"},
        ShapeCase{"paused",
                  [](StandInFixture& f) {
                      f.recorder.record();
                      f.recorder.pause();
                  },
                  {"ResumeButton", "Done", "field:New Recording"}, "New Recording"},
        ShapeCase{"noWindow", [](StandInFixture& f) { f.recorder.closeWindow(); }, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInRecorderTest, RecordAndDoneAddTheNewestRowWithItsStartAndRecordedTime) {
    // Every stage is delayed so the test can stop the clock just before and after each one: the
    // launch ends at 1 s and the window opens at 1.5 s.
    recorder.setDelays(
        {.launch = seconds(1), .windowOpen = seconds(0.5), .record = seconds(0.5), .done = seconds(0.3)});
    bool opened = false;
    // The callback marks success only when it gets no error.
    workspace.openApplication(recorder.bundlePath(), false, [&](auto error) { opened = !error; });
    scheduler.advanceBy(seconds(0.9));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(recorder.isRunning());
    // At exactly 1 s the launch completes: the app runs and the callback fires, but the window
    // needs another 0.5 s.
    scheduler.advanceBy(seconds(0.1));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(windows().empty());
    scheduler.advanceBy(seconds(0.5));
    ASSERT_EQ(windows().size(), 1u);

    recorder.addRecording("Older", "13 Mar 2026 at 18:00", "1:00");
    ASSERT_EQ(press(button("RecordButton")), AXError::success);
    // The press is accepted at once, but the state only changes once the record delay has passed.
    EXPECT_EQ(recorder.state(), State::idle);
    scheduler.advanceBy(seconds(0.5));  // the recording starts at 09:12:02
    ASSERT_EQ(recorder.state(), State::recording);
    EXPECT_EQ(text(windows().front(), "AXTitle"), "New Recording");

    // Paused time is not recorded time: 3 s, a 10 s pause, 2 s, and the 0.3 s Done takes.
    scheduler.advanceBy(seconds(3));
    press(button("PauseButton"));
    scheduler.advanceBy(seconds(10));
    press(button("ResumeButton"));
    scheduler.advanceBy(seconds(2));
    ASSERT_EQ(press(button("Done")), AXError::success);
    EXPECT_EQ(recorder.state(), State::recording);
    scheduler.advanceBy(seconds(0.3));

    EXPECT_EQ(recorder.state(), State::idle);
    // The sum of 3, 2 and 0.3 s is 5.3 s, which the row shows as 0:05; its date is the start
    // minute, 09:12, and the new row goes above the older one.
    EXPECT_EQ(recorder.rowDescriptions(),
              (QStringList{"New Recording, 14 Mar 2026 at 09:12, 0:05", "Older, 13 Mar 2026 at 18:00, 1:00"}));
    const auto top = rows().front();
    // The finished recording is left selected and shown, so its title is in the field and the
    // window title returns to the app's.
    EXPECT_EQ(read(top, "AXSelected"), AXValue(true));
    EXPECT_EQ(read(top, "AXUserInputLabels"), AXValue(AXList{"New Recording"}));
    EXPECT_EQ(text(*titleField(), "AXValue"), "New Recording");
    EXPECT_EQ(text(windows().front(), "AXTitle"), "Voice Memos");

    // With the delays reset, record and Done take effect without advancing the clock; the second
    // untitled recording is numbered because New Recording is taken.
    recorder.setDelays({});
    press(button("RecordButton"));
    press(button("Done"));
    EXPECT_EQ(recorder.recordings().front().title, "New Recording 2");
}

struct RenameCase {
    const char* name;
    void (*keys)(StandInFixture&);
    QString title;
};

class StandInRename : public StandInFixture, public ::testing::WithParamInterface<RenameCase> {};

// In front, so that no key is lost.
TEST_P(StandInRename, ReturnCommitsTheFieldToTheShownRecording) {
    launch();
    recorder.setFrontmost(true);
    recorder.addRecording("Other", "13 Mar 2026 at 18:00", "1:00");
    recorder.select(recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05"));
    // Each case runs its key sequence against Memo, the shown recording; Other keeps its title in
    // every case.
    GetParam().keys(*this);
    EXPECT_EQ(text(*titleField(), "AXValue"), GetParam().title);
    EXPECT_EQ(read(rows().front(), "AXUserInputLabels"), AXValue(AXList{GetParam().title}));
    EXPECT_EQ(recorder.rowDescriptions(),
              (QStringList{GetParam().title + ", 14 Mar 2026 at 09:00, 0:05", "Other, 13 Mar 2026 at 18:00, 1:00"}));
}

// Each case is named in the test output by its name field; in blankTitleIsNotTaken a title of
// spaces alone is refused and Memo stays.
INSTANTIATE_TEST_SUITE_P(
    Keys, StandInRename,
    ::testing::Values(
        RenameCase{"selectAllReplaces", [](StandInFixture& f) { f.retitle("Weekly sync"); }, "Weekly sync"},
        RenameCase{"typingAppendsWithoutSelectAll",
                   [](StandInFixture& f) {
                       // Pressing the field without Select All leaves its text in place, so the
                       // typed characters go after it: Memo becomes Memo 2.
                       f.press(f.titleField());
                       f.type(" 2");
                       f.enter();
                   },
                   "Memo 2"},
        RenameCase{"blankTitleIsNotTaken", [](StandInFixture& f) { f.retitle("  "); }, "Memo"},
        RenameCase{"unfocusedFieldIgnoresKeys",
                   [](StandInFixture& f) {
                       // No press on the field first, so it has no focus and none of these keys
                       // change it.
                       f.selectAll();
                       f.type("Lost");
                       f.enter();
                   },
                   "Memo"},
        RenameCase{"keysToAnotherProcessAreLost",
                   [](StandInFixture& f) {
                       // The typed characters go, as key-down events only, to a process id one
                       // above the recorder's, so the field still holds Memo when Return commits
                       // it.
                       f.press(f.titleField());
                       f.selectAll();
                       for (QChar c : QString("Lost"))
                           f.keys.postToPid(f.recorder.pid() + 1, KeyEvent{keyCodeA, true, keyFlagNone, QString(c)});
                       f.enter();
                   },
                   "Memo"},
        RenameCase{"showingAnotherRowEndsTheEditing",
                   [](StandInFixture& f) {
                       // Showing another row and coming back drops the half-typed text, so Return
                       // afterwards commits nothing new.
                       f.press(f.titleField());
                       f.selectAll();
                       f.type("Lost");
                       f.press(f.rows()[1]);
                       f.press(f.rows()[0]);
                       f.enter();
                   },
                   "Memo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInRecorderTest, RenamingWhileRecordingRetitlesTheWindowAndTheRowItBecomes) {
    launch();
    recorder.setFrontmost(true);
    recorder.record();
    // Renaming during recording goes to the recording in progress, so the window title follows at
    // once and the row done() makes keeps the new title.
    retitle("Standup");
    EXPECT_EQ(text(windows().front(), "AXTitle"), "Standup");
    recorder.done();
    EXPECT_EQ(recorder.recordings().front().title, "Standup");
}

TEST_F(StandInRecorderTest, TheTitleChangesOnlyOnceTheCommitDelayHasPassed) {
    // Only the commit is delayed; every other delay is left at its default.
    recorder.setDelays({.renameCommit = seconds(1)});
    launch();
    recorder.setFrontmost(true);
    recorder.select(recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05"));
    retitle("Later");
    scheduler.advanceBy(seconds(0.9));
    EXPECT_EQ(recorder.recordings().front().title, "Memo");
    // Before the commit the field already holds the typed text while the stored title is still the
    // old one.
    EXPECT_EQ(recorder.titleFieldValue(), "Later");
    scheduler.advanceBy(seconds(0.1));
    EXPECT_EQ(recorder.recordings().front().title, "Later");
    // The commit also takes focus away from the field.
    EXPECT_FALSE(recorder.titleFieldFocused());
}

TEST_F(StandInRecorderTest, RowsAreSelectedByPressOrByTheListAndDeleteRemovesTheShownOne) {
    launch();
    recorder.addRecording("A", "12 Mar 2026 at 08:00", "0:10");
    recorder.addRecording("B", "13 Mar 2026 at 08:00", "0:20");
    recorder.addRecording("C", "14 Mar 2026 at 08:00", "0:30");
    auto selected = [&] {
        QString flags;
        // One mark per row, top first: x for a selected row, - otherwise.
        for (const auto& row : rows()) flags += read(row, "AXSelected") == AXValue(true) ? "x" : "-";
        return flags;
    };
    EXPECT_EQ(selected(), "---");
    // With no row shown there is no title field.
    EXPECT_FALSE(titleField());

    const auto b = rows()[1];
    ASSERT_EQ(press(b), AXError::success);
    EXPECT_EQ(selected(), "-x-");
    EXPECT_EQ(text(*titleField(), "AXValue"), "B");

    // The last added row is on top, so C is first and A last.
    const auto c = rows()[0], a = rows()[2];
    // Selecting through the list's attribute can mark several rows at once; the field then shows
    // C.
    ASSERT_EQ(ax.setAttributeValue(*list(), "AXSelectedChildren", AXList{a, c}), AXError::success);
    EXPECT_EQ(selected(), "x-x");
    EXPECT_EQ(text(*titleField(), "AXValue"), "C");
    // A list holding an element that is not a row is refused as a whole, and the selection stays
    // as it was.
    EXPECT_EQ(ax.setAttributeValue(*list(), "AXSelectedChildren", AXList{c, *titleField()}), AXError::failure);
    EXPECT_EQ(selected(), "x-x");

    // Delete removes the shown recording, C; B and A remain in their order.
    ASSERT_EQ(press(button("Delete")), AXError::success);
    EXPECT_EQ(recorder.rowDescriptions(),
              (QStringList{"B, 13 Mar 2026 at 08:00, 0:20", "A, 12 Mar 2026 at 08:00, 0:10"}));
    // After the delete no recording is shown, so the field and the Delete button are gone.
    EXPECT_FALSE(titleField());
    EXPECT_FALSE(button("Delete"));
    AXValue value;
    // The deleted row's element now fails every call, while B's element, taken earlier, still
    // answers with its own row.
    EXPECT_EQ(ax.copyAttributeValue(c, "AXDescription", value), AXError::invalidElement);
    EXPECT_EQ(press(c), AXError::invalidElement);
    EXPECT_EQ(text(b, "AXDescription"), "B, 13 Mar 2026 at 08:00, 0:20");
}

// Elements read before a change answer for the state after it, and the running time moves on
// with the clock alone.
TEST_F(StandInRecorderTest, ReadsFollowEveryChangeAndTheRunningTime) {
    launch();
    const auto memo = recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05");
    const auto row = rows().front();
    EXPECT_EQ(text(row, "AXDescription"), "Memo, 14 Mar 2026 at 09:00, 0:05");
    recorder.retitle(memo, "Weekly sync");
    EXPECT_EQ(text(row, "AXDescription"), "Weekly sync, 14 Mar 2026 at 09:00, 0:05");
    EXPECT_EQ(read(row, "AXSelected"), AXValue(false));
    recorder.select(memo);
    EXPECT_EQ(read(row, "AXSelected"), AXValue(true));
    // The list reports that same row element as its only selected child.
    EXPECT_EQ(read(*list(), "AXSelectedChildren"), AXValue(AXList{row}));

    recorder.record();
    // In recording state the first static text found is the running time.
    const auto elapsed = find([&](const AXElement& e) { return text(e, "AXRole") == "AXStaticText"; });
    ASSERT_TRUE(elapsed);
    scheduler.advanceBy(seconds(3));
    EXPECT_EQ(text(*elapsed, "AXValue"), "0:03");
    scheduler.advanceBy(seconds(62));
    // 3 s and then 62 s more make 65 s, which reads as 1:05; only the clock moved between the
    // reads.
    EXPECT_EQ(text(*elapsed, "AXValue"), "1:05");
}

TEST_F(StandInRecorderTest, TheTranscriptionButtonTogglesTheTranscriptOnceOneExists) {
    launch();
    const auto memo = recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05");
    recorder.select(memo);
    auto view = [&] {
        return find([&](const AXElement& e) { return text(e, "AXDescription") == "Transcript View"; });
    };

    // The view opens even before a transcript exists, with an empty value, and the row makes no
    // mention of a transcript.
    press(button("Transcription"));
    ASSERT_TRUE(view());
    EXPECT_EQ(text(*view(), "AXRole"), "AXStaticText");
    EXPECT_EQ(read(*view(), "AXValue"), AXValue(""));
    EXPECT_EQ(recorder.rowDescriptions().front(), "Memo, 14 Mar 2026 at 09:00, 0:05");

    // Setting the transcript reaches the open view and the row description without any further
    // press.
    recorder.setTranscript(memo, "Hello there.");
    EXPECT_EQ(text(*view(), "AXValue"), "Hello there.");
    EXPECT_EQ(text(rows().front(), "AXDescription"), "Memo, 14 Mar 2026 at 09:00, 0:05, Transcription available");

    // A second press closes the view again.
    press(button("Transcription"));
    EXPECT_FALSE(view());
}

}  // namespace
