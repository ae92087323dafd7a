/*
 * Checks VoiceMemosAX::exportTranscripts against the fixture's scripted recorder. Each test sets
 * up selection, pane state, delays or faults on the recorder, then runs the export through
 * `logged`, whose accessibility calls pass through ActionsLog. It then compares the per-key
 * results, the elapsed scheduler time, the ordered log of presses and selections, and the
 * recorder's selection, shown recording and transcript pane with what they were before. Two
 * parameterized suites cover the outcome kinds for one key and the ways the earlier selection and
 * pane are put back.
 */
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Faults = StandInRecorder::Faults;
using Kind = VoiceMemosAX::TranscriptResult::Kind;
using RowKey = VoiceMemosAX::RowKey;
using TranscriptResult = VoiceMemosAX::TranscriptResult;

// Hands every call on and keeps the presses and selections, each named by what the element shows.
class ActionsLog final : public Accessibility {
public:
    // next_ is held by reference and must outlive the log; in the fixture it is the base class's
    // ax, built before any member of the derived class.
    explicit ActionsLog(Accessibility& next) : next_(next) {}

    bool isProcessTrusted(bool prompt) override { return next_.isProcessTrusted(prompt); }
    AXElement applicationElement(std::int64_t pid) override { return next_.applicationElement(pid); }
    void setMessagingTimeout(const AXElement& e, double s) override { next_.setMessagingTimeout(e, s); }
    // Reads pass through unlogged, so the log holds only the changes the engine makes.
    AXError copyAttributeValue(const AXElement& e, const QString& attribute, AXValue& value) override {
        return next_.copyAttributeValue(e, attribute, value);
    }
    AXError setAttributeValue(const AXElement& e, const QString& attribute, const AXValue& value) override {
        // Logs "select" and the listed elements' names joined by " + " in the list's order, with
        // "?" for an item that is no element; the entry is added before forwarding, so a call that
        // fails is logged too.
        QStringList rows;
        if (const AXList* list = value.list())
            for (const AXValue& item : *list) rows << (item.element() ? name(*item.element()) : QString("?"));
        actions << "select " + rows.join(" + ");
        return next_.setAttributeValue(e, attribute, value);
    }
    AXError performAction(const AXElement& e, const QString& action) override {
        // Logged before forwarding, like selections, so the log keeps call order even when a press
        // fails.
        actions << "press " + name(e);
        return next_.performAction(e, action);
    }

    // Public so tests compare it whole; an empty list means the engine pressed and selected
    // nothing.
    QStringList actions;

private:
    // A row by its title, a button by its label.
    QString name(const AXElement& e) {
        // Reads through next_ rather than through this object, so naming an element is never
        // itself logged; the returned error is ignored, and a missing or non-string description
        // yields "?".
        AXValue description;
        next_.copyAttributeValue(e, "AXDescription", description);
        // The part before the first comma: a row described as "Older, <date>, 0:30" gives "Older",
        // while a label with no comma is kept whole.
        return description.string() ? description.string()->section(',', 0, 0) : QString("?");
    }
    Accessibility& next_;
};

// Exports from the stand-in: "Older" and "Memo", the newer one selected and shown, and a
// transcript for "Older".
class TranscriptExportTest : public EngineFixture {
public:
    TranscriptExportTest() {
        // Serials come back in the order of the titles, so index 0 is Older and index 1 is Memo;
        // only Older gets a transcript, which makes Memo the not-ready row.
        const auto serials = showRecordings({"Older", "Memo"});
        older = serials[0];
        memo = serials[1];
        recorder.setTranscript(older, olderText);
    }

    // A row's key is its title plus the date and duration parts of its description, built from the
    // same index the row had in showRecordings.
    static RowKey key(const QString& title, int i) { return {title, dateText(i) + ", 0:30"}; }
    std::vector<TranscriptResult> exportKeys(std::vector<RowKey> keys) {
        // Runs through `logged`, not the fixture's own engine, so every press and selection it
        // makes lands in actionsLog.
        return run(logged.exportTranscripts(std::move(keys)));
    }
    // The titles of the selected rows, newest first.
    QStringList selectedTitles() {
        // A row counts when its AXSelected equals true; its title is the description's part before
        // the first comma.
        QStringList found;
        for (const auto& row : rows())
            if (read(row, "AXSelected") == AXValue(true)) found << text(row, "AXDescription").section(',', 0, 0);
        return found;
    }
    // Selects these rows in the recorder as a user would, the first of them shown.
    void selectRows(const QStringList& titles) {
        // Sets the selection through ax directly, so the setup itself never shows in actionsLog;
        // rows join in rows() order, not in the order of titles, and an empty list clears the
        // selection.
        AXList selection;
        for (const auto& row : rows())
            if (titles.contains(text(row, "AXDescription").section(',', 0, 0))) selection.emplace_back(row);
        // A failed ASSERT here returns from this helper only; the calling test goes on with the
        // failure already recorded.
        ASSERT_EQ(ax.setAttributeValue(*list(), "AXSelectedChildren", selection), AXError::success);
    }
    // Older's transcript is made afresh and fills in over `reads` reads.
    void fillsIn(int reads) {
        // Only transcriptFillReads is named; the designated initializer leaves every other delay
        // at its default.
        recorder.setDelays({.transcriptFillReads = reads});
        recorder.transcribe(older);
    }

    const QString olderText = "We agreed to ship on Friday and to write the notes together.";
    const RowKey olderKey = key("Older", 0);
    const RowKey memoKey = key("Memo", 1);
    // Export target for the outcome cases, which may replace it before the export runs.
    RowKey requested = olderKey;
    std::uint64_t older = 0, memo = 0;
    // Declared before `logged`, and members are built in declaration order, so the log exists when
    // `logged` takes a reference to it in place of ax.
    ActionsLog actionsLog{ax};
    VoiceMemosAX logged{{scheduler, actionsLog, postedKeys, workspace, labels, log, diagnostics}};
};

TEST_F(TranscriptExportTest, ReadsTheTextOnceItHoldsAndPutsTheRecorderBack) {
    const Instant start = scheduler.now();
    EXPECT_EQ(exportKeys({olderKey}), std::vector{TranscriptResult::saved(olderKey, olderText)});
    // Opened at the first check, 0.25 s after the press; the text read alike at the second poll.
    EXPECT_EQ(returnedAt - start, seconds(0.75));
    // The first Transcription press opens the pane and the second closes it again; the final press
    // on Memo puts back the row that was selected before.
    EXPECT_EQ(actionsLog.actions,
              (QStringList{"press Older", "press Transcription", "press Transcription", "press Memo"}));
    EXPECT_EQ(recorder.shownSerial(), memo);
    EXPECT_FALSE(recorder.transcriptOpen());
    EXPECT_EQ(notes(), QStringList{});
}

// One export of `requested` after arrange has changed the fixture; message is compared only for
// kinds other than saved, and rowPressed says whether "press <title>" must appear in the log.
struct OutcomeCase {
    const char* name;
    std::function<void(TranscriptExportTest&)> arrange;
    Kind kind;
    const char* message;
    bool rowPressed;
};

// Google Test prints a parameter through PrintTo in test names and failure output; printing only
// the name keeps the std::function out.
void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class TranscriptOutcomes : public TranscriptExportTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(TranscriptOutcomes, OneResultForTheKey) {
    const OutcomeCase& c = GetParam();
    c.arrange(*this);
    const auto results = exportKeys({requested});
    // For saved cases the expected text is the transcript of the recorder's last recording, not
    // olderText, so cases that make the transcript afresh compare against the text the recorder
    // now holds; the optional is dereferenced, so a saved case needs a transcript there.
    const TranscriptResult expected =
        c.kind == Kind::saved ? TranscriptResult::saved(requested, *recorder.recordings().back().transcript)
                              : TranscriptResult{c.kind, requested, c.message};
    EXPECT_EQ(results, std::vector{expected});
    // The joined log is added to the failure message to show what was pressed.
    EXPECT_EQ(actionsLog.actions.contains("press " + requested.title), c.rowPressed)
        << actionsLog.actions.join("; ").toStdString();
}

// Memo has no transcript, so notReady ends before any press; missing asks for Older with a date
// text no row shows. fillsIn(15) still saves while fillsIn(16) fails, so text that settles over
// the fifteenth and sixteenth polls is read, and one poll later it is not.
INSTANTIATE_TEST_SUITE_P(
    Recorder, TranscriptOutcomes,
    ::testing::Values(
        OutcomeCase{"notReady", [](TranscriptExportTest& t) { t.requested = t.memoKey; }, Kind::notReady, "", false},
        OutcomeCase{"missing", [](TranscriptExportTest& t) { t.requested = RowKey{"Older", "Yesterday, 0:30"}; },
                    Kind::missing, "", false},
        OutcomeCase{"noList", [](TranscriptExportTest& t) { t.recorder.setFaults({.noList = true}); }, Kind::failed,
                    "Voice Memos has no recordings list on screen", false},
        OutcomeCase{"rowPressOpensNothing",
                    [](TranscriptExportTest& t) { t.recorder.setFaults({.rowPressOpensNothing = true}); },
                    Kind::failed, "Voice Memos didn't open the recording", true},
        // A field may show more than the title only while the row is the selected one.
        OutcomeCase{"fieldShowsMoreOnTheOpenedRow",
                    [](TranscriptExportTest& t) { t.recorder.setFaults({.fieldShowsTitle = "Older (edited)"}); },
                    Kind::saved, "", true},
        OutcomeCase{"fieldShowsMoreOnAnotherRow",
                    [](TranscriptExportTest& t) {
                        // The field shows more than the title, but the press opens nothing, so the
                        // row never becomes the selected one and the result is the same failure as
                        // rowPressOpensNothing.
                        t.recorder.setFaults({.fieldShowsTitle = "Older (edited)", .rowPressOpensNothing = true});
                    },
                    Kind::failed, "Voice Memos didn't open the recording", true},
        OutcomeCase{"textKeepsChanging",
                    [](TranscriptExportTest& t) { t.recorder.setFaults({.transcriptNeverSettles = true}); },
                    Kind::failed, "No transcript text was shown", true},
        OutcomeCase{"textAlwaysEmpty", [](TranscriptExportTest& t) { t.recorder.setFaults({.emptyTranscript = true}); },
                    Kind::failed, "No transcript text was shown", true},
        OutcomeCase{"settlesAtTheFifteenthAndSixteenthPolls", [](TranscriptExportTest& t) { t.fillsIn(15); },
                    Kind::saved, "", true},
        OutcomeCase{"stillFillingAtTheSixteenthPoll", [](TranscriptExportTest& t) { t.fillsIn(16); }, Kind::failed,
                    "No transcript text was shown", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TranscriptExportTest, WithoutAListEveryKeyFailsAndNothingIsPressed) {
    recorder.setFaults({.noList = true});
    const Instant start = scheduler.now();
    const auto results = exportKeys({olderKey, memoKey});
    const QString message = "Voice Memos has no recordings list on screen";
    // Every key gets the same failure message; the empty log below means no row was pressed and no
    // selection was written back.
    EXPECT_EQ(results, (std::vector{TranscriptResult::failed(olderKey, message), TranscriptResult::failed(memoKey, message)}));
    EXPECT_EQ(returnedAt - start, seconds(2.4));
    EXPECT_EQ(actionsLog.actions, QStringList{});
}

TEST_F(TranscriptExportTest, ARecorderThatIsNotRunningIsOpenedInTheBackgroundFirst) {
    // The export must open the recorder again before it can read any row.
    recorder.quit();
    // Counted before the export, so only the opening it causes is checked.
    const std::size_t opens = workspace.openCalls().size();
    const Instant start = scheduler.now();
    EXPECT_EQ(exportKeys({olderKey}), std::vector{TranscriptResult::saved(olderKey, olderText)});
    ASSERT_EQ(workspace.openCalls().size(), opens + 1);
    // activates false means the recorder was opened without being brought to the front.
    EXPECT_FALSE(workspace.openCalls().back().activates);
    // Two seconds more than the 0.75 s the same export takes with the recorder already running.
    EXPECT_EQ(returnedAt - start, seconds(2.75));
}

TEST_F(TranscriptExportTest, TheSameRowTwiceIsOpenedTwice) {
    // Duplicate keys are not merged: each gets its own result and its own press on the row.
    EXPECT_EQ(exportKeys({olderKey, olderKey}),
              (std::vector{TranscriptResult::saved(olderKey, olderText), TranscriptResult::saved(olderKey, olderText)}));
    EXPECT_EQ(actionsLog.actions.filter("press Older").size(), 2);
}

struct RestoreCase {
    // selectedBefore and paneOpenBefore set the recorder up, requested lists titles to export in
    // order, actions is the exact expected log, and selectedAfter the titles selected at the end.
    const char* name;
    QStringList selectedBefore;
    bool paneOpenBefore;
    QStringList requested;
    QStringList actions;
    QStringList selectedAfter;
};

void PrintTo(const RestoreCase& c, std::ostream* out) { *out << c.name; }

class Restore : public TranscriptExportTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, PutsSelectionAndPaneBack) {
    const RestoreCase& c = GetParam();
    // Memo gets a transcript here so that either title exports as saved.
    recorder.setTranscript(memo, "Memo's words.");
    selectRows(c.selectedBefore);
    // The pane starts closed, so it is toggled only when the case wants it open; the ASSERT stops
    // the test if the setup did not take.
    if (c.paneOpenBefore) recorder.toggleTranscript();
    ASSERT_EQ(recorder.transcriptOpen(), c.paneOpenBefore);

    std::vector<RowKey> keys;
    // Any title other than "Older" maps to memoKey.
    for (const QString& title : c.requested) keys.push_back(title == "Older" ? olderKey : memoKey);
    for (const auto& result : exportKeys(keys)) EXPECT_EQ(result.kind, Kind::saved);

    EXPECT_EQ(actionsLog.actions, c.actions);
    EXPECT_EQ(selectedTitles(), c.selectedAfter);
    // The pane ends as it began, whichever rows were exported.
    EXPECT_EQ(recorder.transcriptOpen(), c.paneOpenBefore);
}

const QString toggle = "press Transcription";

// The pane is opened once before the first read and closed once after the last, so with two keys
// it stays open between them, and a pane open beforehand is never toggled. A single earlier
// selection is put back by pressing that row unless it was the last row pressed, but after two
// keys it is written with one select, as is any multiple selection, even with no keys; with
// nothing selected before, the last pressed row stays selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, Restore,
    ::testing::Values(
        RestoreCase{"sameRowSelected", {"Memo"}, false, {"Memo"}, {"press Memo", toggle, toggle}, {"Memo"}},
        RestoreCase{"otherRowSelected", {"Memo"}, false, {"Older"}, {"press Older", toggle, toggle, "press Memo"}, {"Memo"}},
        RestoreCase{"nothingSelected", {}, false, {"Older"}, {"press Older", toggle, toggle}, {"Older"}},
        RestoreCase{"twoSelected", {"Memo", "Older"}, false, {"Older"},
                    {"press Older", toggle, toggle, "select Memo + Older"}, {"Memo", "Older"}},
        RestoreCase{"oneSelectedTwoKeys", {"Memo"}, false, {"Memo", "Older"},
                    {"press Memo", toggle, "press Older", toggle, "select Memo"}, {"Memo"}},
        RestoreCase{"paneOpenStaysOpen", {"Memo"}, true, {"Older"}, {"press Older", "press Memo"}, {"Memo"}},
        RestoreCase{"noKeysTwoSelected", {"Memo", "Older"}, false, {}, {"select Memo + Older"}, {"Memo", "Older"}},
        RestoreCase{"noKeysOneSelected", {"Memo"}, false, {}, {}, {"Memo"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
