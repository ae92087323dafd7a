#include "support/EngineFixture.h"
#include "support/QtPrinters.h"
#include "support/TreeEngine.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using RowInfo = VoiceMemosAX::RowInfo;
using TranscriptResult = VoiceMemosAX::TranscriptResult;
using Attributes = std::map<QString, AXValue>;

// The list pieces on a hand-built tree; the recorder is not installed, so its labels are the
// English ones.
class ListTest : public ::testing::Test, public TreeEngine {
protected:
    ListTest() {
        workspace.running[VoiceMemosAX::bundleIdentifier] = {
            RunningApplication{FakeAXTree::pid, VoiceMemosAX::bundleIdentifier, "Voice Memos"}};
    }

    // Adds the element and sets children only when some are given.
    AXElement node(Attributes attributes, const std::vector<AXElement>& children = {}) {
        const AXElement e = tree.add(std::move(attributes));
        if (!children.empty()) tree.setChildren(e, children);
        return e;
    }
    AXElement list(const std::vector<AXElement>& rows) {
        // An outline with the RecordingsList identifier, holding the given rows.
        return node({{"AXRole", "AXOutline"}, {"AXIdentifier", "RecordingsList"}}, rows);
    }
    AXElement row(const QString& description, const QString& title, bool selected = false) {
        return node({{"AXDescription", description}, {"AXUserInputLabels", AXList{title}}, {"AXSelected", selected}});
    }
    void windowWith(const std::vector<AXElement>& children) {
        // Replaces all windows with one new window holding the children.
        tree.setWindows({node({{"AXRole", "AXWindow"}}, children)});
    }

    // Runs an engine operation to its end on virtual time; `took` is how long it ran.
    template <class T>
    T run(Task<T> task) {
        std::optional<T> result;
        const Instant start = runtime.now();
        spawn(runtime.main(), [](Task<T> t, std::optional<T>& r) -> Task<> { r = co_await std::move(t); }(std::move(task), result));
        runtime.runUntilIdle();
        // The clock moves 10 ms at a time, up to 10000 steps (100 s), until the task sets its
        // result, so paced waits can finish.
        for (int step = 0; step < 10000 && !result; ++step) runtime.advanceBy(seconds(0.01));
        took = runtime.now() - start;
        return std::move(*result);
    }
    std::optional<std::vector<RowInfo>> listRows(int limit = 80) { return run(engine.listRows(limit)); }

    Duration took{0};
};

// info is nullopt when the row must be dropped.
struct RowCase {
    const char* name;
    Attributes attributes;
    std::optional<RowInfo> info;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class RowParsing : public ListTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowParsing, ReadsTitleDateTextAndReadiness) {
    // The list holds one row built from the case's attributes. A dropped row leaves an empty but
    // present vector.
    windowWith({list({node(GetParam().attributes)})});
    const auto rows = listRows();
    ASSERT_TRUE(rows);
    const std::vector<RowInfo> expected = GetParam().info ? std::vector{*GetParam().info} : std::vector<RowInfo>{};
    EXPECT_EQ(*rows, expected);
}

Attributes rowOf(QString description, AXValue labels, bool selected = false) {
    return {{"AXDescription", std::move(description)}, {"AXUserInputLabels", std::move(labels)}, {"AXSelected", selected}};
}

// The title is the first input label and must begin the description. The rest is the date text,
// trimmed of spaces and tabs but not of line breaks. A trailing Transcription available is removed
// and sets the first flag. A decomposed title matches a composed label, and the label's form is
// kept. Rows with no description, no labels, empty or non-text labels, an empty title, or another
// title first are dropped.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowParsing,
    ::testing::Values(
        RowCase{"dayAndLabel", rowOf("Memo, Today, Transcription available", AXList{"Memo"}),
                RowInfo{{"Memo", "Today"}, true, false}},
        RowCase{"onlyTheTitle", rowOf("Memo", AXList{"Memo"}), RowInfo{{"Memo", ""}, false, false}},
        RowCase{"blanksBeforeTheLabel", rowOf("Memo,  , Transcription available", AXList{"Memo"}),
                RowInfo{{"Memo", ""}, true, false}},
        RowCase{"datePartsAndDuration", rowOf("Weekly sync, 14 March 2025 at 09:12, 3:05", AXList{"Weekly sync"}),
                RowInfo{{"Weekly sync", "14 March 2025 at 09:12, 3:05"}, false, false}},
        RowCase{"titleWithAComma", rowOf("Smith, John, Today, 0:30", AXList{"Smith, John"}),
                RowInfo{{"Smith, John", "Today, 0:30"}, false, false}},
        RowCase{"labelNotAtTheEnd", rowOf("Memo, Transcription available, 0:30", AXList{"Memo"}),
                RowInfo{{"Memo", "Transcription available, 0:30"}, false, false}},
        RowCase{"decomposedTitle", rowOf("Cafe\u0301, Today", AXList{"Caf\u00e9"}),
                RowInfo{{"Caf\u00e9", "Today"}, false, false}},
        RowCase{"tabsTrimmedLineBreaksKept", rowOf("Memo,\tToday\n", AXList{"Memo"}),
                RowInfo{{"Memo", "Today\n"}, false, false}},
        RowCase{"selected", rowOf("Memo, Today", AXList{"Memo"}, true), RowInfo{{"Memo", "Today"}, false, true}},
        RowCase{"beginsWithAnotherTitle", rowOf("Other, Today", AXList{"Memo"}), std::nullopt},
        RowCase{"noLabels", Attributes{{"AXDescription", "Memo, Today"}}, std::nullopt},
        RowCase{"emptyLabels", rowOf("Memo, Today", AXList{}), std::nullopt},
        RowCase{"labelsNotAllText", rowOf("Memo, Today", AXList{"Memo", 3.0}), std::nullopt},
        RowCase{"emptyTitle", rowOf(", Today", AXList{""}), std::nullopt},
        RowCase{"noDescription", Attributes{{"AXUserInputLabels", AXList{"Memo"}}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListTest, RowsThatDoNotParseCountAgainstTheLimit) {
    // Broken does not begin with its label Memo, so it is dropped but still uses one place of the
    // limit. With limit 2, only A is returned.
    windowWith({list({row("Broken", "Memo"), row("A, Today", "A"), row("B, Yesterday", "B", true)})});
    const std::vector<RowInfo> a{{{"A", "Today"}, false, false}};
    const std::vector<RowInfo> both{{{"A", "Today"}, false, false}, {{"B", "Yesterday"}, false, true}};
    EXPECT_EQ(listRows(2), a);
    EXPECT_EQ(listRows(80), both);
    EXPECT_EQ(listRows(0), std::vector<RowInfo>{});
    // A list found at once costs no virtual time.
    EXPECT_EQ(took, Duration::zero());

    windowWith({list({})});
    EXPECT_EQ(listRows(), std::vector<RowInfo>{}) << "an empty list is still a list";
}

TEST_F(ListTest, NoListAfterSixTriesAndSixPauses) {
    // A window without the list and no window at all both take 2.4 s, six pauses of 0.4 s, before
    // returning nullopt.
    windowWith({node({{"AXRole", "AXGroup"}})});
    EXPECT_EQ(listRows(), std::nullopt);
    EXPECT_EQ(took, seconds(2.4));

    tree.setWindows({});
    EXPECT_EQ(listRows(), std::nullopt);
    EXPECT_EQ(took, seconds(2.4));
}

// Elements at depth 31 are looked at, their children never.
TEST_F(ListTest, TheListIsFoundDownToTheDeepestLevel) {
    // Each group adds one level. For depth 31, thirty groups put the list at level 31 below the
    // window, and it is found; at depth 32 it is not.
    for (const int depth : {31, 32}) {
        AXElement inner = list({row("Memo, Today", "Memo")});
        for (int level = depth - 1; level >= 1; --level) inner = node({{"AXRole", "AXGroup"}}, {inner});
        windowWith({inner});
        EXPECT_EQ(listRows().has_value(), depth == 31) << depth;
    }
}

// The export's searches on a hand-built window: the rows, the title field and the transcript
// are told apart as the recorder's own are.
struct FieldCase {
    const char* name;
    std::vector<Attributes> elsewhere;  // beside the list
    Attributes inList;                  // inside the list, beside the row
    // Whether the row is selected. With it selected, the longer field title Memo (draft) still
    // counts.
    bool rowSelected;
    TranscriptResult::Kind kind;
    const char* text;
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class ExportSearch : public ListTest, public ::testing::WithParamInterface<FieldCase> {};

Attributes field(QString value, Attributes more = {}) {
    more["AXRole"] = "AXTextField";
    more["AXValue"] = std::move(value);
    return more;
}
// The transcript element, told apart by its static-text role and its description.
const Attributes transcript{{"AXRole", "AXStaticText"}, {"AXDescription", "Transcript View"}, {"AXValue", "Hello."}};

TEST_P(ExportSearch, OpensAndReadsOnlyWhatItShould) {
    const FieldCase& c = GetParam();
    // The list with its row and the case's in-list element comes first, then the elsewhere
    // elements, all in one window.
    std::vector<AXElement> beside{
        list({row("Memo, Today, Transcription available", "Memo", c.rowSelected), node(c.inList)})};
    for (const Attributes& attributes : c.elsewhere) beside.push_back(node(attributes));
    windowWith(beside);

    // One export of Memo by title and date text, so exactly one result is expected.
    const auto results = run(engine.exportTranscripts({{"Memo", "Today"}}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().kind, c.kind);
    EXPECT_EQ(results.front().text, c.text);
}

const char* notOpened = "Voice Memos didn't open the recording";
const char* notShown = "No transcript text was shown";

// A text field counts as the title field only outside the list, with no identifier or subrole, and
// with no description or an empty one. It must hold the exact title, or Memo (draft) when the row
// is selected; otherwise the recording reads as not opened. A transcript inside the list is not
// read.
INSTANTIATE_TEST_SUITE_P(
    Elements, ExportSearch,
    ::testing::Values(
        FieldCase{"titleFieldAndTranscript", {field("Memo", {{"AXDescription", ""}}), transcript}, {}, false,
                  TranscriptResult::Kind::saved, "Hello."},
        FieldCase{"fieldWithAnIdentifier", {field("Memo", {{"AXIdentifier", ""}}), transcript}, {}, true,
                  TranscriptResult::Kind::failed, notOpened},
        FieldCase{"fieldWithASubrole", {field("Memo", {{"AXSubrole", "AXSearchField"}}), transcript}, {}, true,
                  TranscriptResult::Kind::failed, notOpened},
        FieldCase{"fieldWithADescription", {field("Memo", {{"AXDescription", "Search"}}), transcript}, {}, true,
                  TranscriptResult::Kind::failed, notOpened},
        FieldCase{"fieldInsideTheList", {transcript}, field("Memo"), true, TranscriptResult::Kind::failed, notOpened},
        FieldCase{"longerTitleOnTheSelectedRow", {field("Memo (draft)"), transcript}, {}, true,
                  TranscriptResult::Kind::saved, "Hello."},
        FieldCase{"longerTitleOnAnotherRow", {field("Memo (draft)"), transcript}, {}, false,
                  TranscriptResult::Kind::failed, notOpened},
        FieldCase{"transcriptInsideTheList", {field("Memo")}, transcript, true, TranscriptResult::Kind::failed, notShown}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
