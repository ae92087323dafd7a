/*
 * Checks how the engine's scan walks an accessibility tree and turns what it finds into a Scan.
 * The fixture marks the recorder as running, and its helpers add windows, buttons and recording
 * lists to the fake tree. Each test installs the top-level windows with setWindows, calls scanAll,
 * and checks the controls, title field and row texts it reports. Together the tests fix the rules
 * for unreadable windows, which rows are read, how deep the walk goes, and which of several
 * matches is kept.
 */
#include "support/TreeEngine.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// The walk over a hand-built tree; the recorder is not installed, so its labels are the English ones.
class ScanTest : public ::testing::Test, public TreeEngine {
protected:
    ScanTest() {
        // Registers a running recorder under the fake tree's pid. Without this entry the scan
        // gives nothing, as the first test shows once it clears the map.
        workspace.running[VoiceMemosAX::bundleIdentifier] = {RunningApplication{FakeAXTree::pid, "com.apple.VoiceMemos", "Voice Memos"}};
    }

    AXElement window(std::vector<AXElement> kids) {
        auto w = tree.add({{"AXRole", "AXWindow"}});
        tree.setChildren(w, kids);
        return w;
    }
    AXElement button(const char* identifier, const char* description = nullptr) {
        std::map<QString, AXValue> attributes{{"AXRole", "AXButton"}};
        if (identifier) attributes["AXIdentifier"] = identifier;
        if (description) attributes["AXDescription"] = description;
        return tree.add(attributes);
    }
    // The role can be overridden. With AXButton the scan still reads the element as the list, so
    // the list is not recognised by its role.
    AXElement list(int rows, const char* role = "AXOutline") {
        auto l = tree.add({{"AXRole", role}, {"AXIdentifier", "RecordingsList"}});
        std::vector<AXElement> kids;
        for (int i = 1; i <= rows; ++i)
            kids.push_back(tree.add({{"AXRole", "AXRow"}, {"AXDescription", QString("Memo %1, Today, 0:0%1").arg(i)}}));
        tree.setChildren(l, kids);
        return l;
    }
    std::optional<VoiceMemosAX::Scan> scan() { return engine.scanAll(); }

};

TEST_F(ScanTest, NotRunningOrUnreadableWindowsGiveNoScan) {
    EXPECT_TRUE(scan().has_value() == false);  // no AXWindows at all
    tree.setWindows({});
    EXPECT_TRUE(scan().has_value());
    // A string in place of a list, or a list holding a non-element, makes the whole scan fail
    // rather than skipping the bad entry.
    for (AXValue bad : {AXValue("windows"), AXValue(AXList{AXValue("not an element")})}) {
        tree.set(AXElement{FakeAXTree::pid, 0}, "AXWindows", bad);
        EXPECT_FALSE(scan().has_value());
    }
    tree.setWindows({});
    workspace.running.clear();
    EXPECT_FALSE(scan().has_value());
}

TEST_F(ScanTest, RunningWithoutWindowsIsAnEmptyScan) {
    tree.setWindows({});
    auto s = scan();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowCount, 0);
    EXPECT_FALSE(s->recordButton || s->done || s->titleField || s->topRowElement || s->topRow);
    EXPECT_TRUE(s->rows.isEmpty());
}

TEST_F(ScanTest, TheListGivesItsFirstEightDescribedRowsAndIsNeverWalkedInto) {
    auto l = list(12, "AXButton");
    AXValue rows;
    // Reads back the row elements the helper created, so single rows can be changed after the list
    // is built.
    tree.copyAttributeValue(l, "AXChildren", rows);
    auto first = *(*rows.list())[0].element();
    tree.set(first, "AXDescription", 3.0);                           // not a string
    tree.set(*(*rows.list())[2].element(), "AXIdentifier", "RecordButton");  // a row is never a control
    tree.setWindows({window({l})});

    auto s = scan();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->topRowElement, first);
    EXPECT_FALSE(s->topRow);
    // Of the 12 rows only the first eight are read. The first has a numeric description, which
    // leaves 7, Memo 2 through Memo 8, while topRowElement still names it.
    EXPECT_EQ(s->rows.size(), 7);
    EXPECT_EQ(s->rows.front(), "Memo 2, Today, 0:02");
    EXPECT_EQ(s->rows.back(), "Memo 8, Today, 0:08");
    // Neither the AXButton-role list nor its third row with the RecordButton identifier counts,
    // because the walk does not enter the list.
    EXPECT_FALSE(s->recordButton);
}

TEST_F(ScanTest, AnEmptyListLeavesWhatAnEarlierListFound) {
    tree.setWindows({window({list(2), list(0)})});
    auto s = scan();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->topRow, "Memo 1, Today, 0:01");
    EXPECT_EQ(s->rows.size(), 2);
}

TEST_F(ScanTest, ButtonsAreKnownByIdentifierAndByLabelAtOnce) {
    auto pause = button("PauseButton", "Done");
    auto del = button(nullptr, "Delete");
    tree.setWindows({window({pause, del})});
    auto s = scan();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->hasPause);
    // One element can fill several fields: PauseButton by identifier, and done by its "Done"
    // label.
    EXPECT_EQ(s->pauseButton, pause);
    EXPECT_EQ(s->done, pause);
    EXPECT_EQ(s->deleteButton, del);
    EXPECT_FALSE(s->hasResume);
}

TEST_F(ScanTest, OnlyABareTextFieldIsTheTitleField) {
    struct Case {
        const char* name;
        std::map<QString, AXValue> extra;
        bool isTitleField;
    } cases[] = {
        {"bare", {}, true},
        {"empty description", {{"AXDescription", ""}}, true},
        {"description of another type", {{"AXDescription", 1.0}}, true},
        {"empty identifier", {{"AXIdentifier", ""}}, false},
        {"described", {{"AXDescription", "Search"}}, false},
        {"with a subrole", {{"AXSubrole", "AXSearchField"}}, false},
    };
    for (auto& c : cases) {
        auto attributes = c.extra;
        attributes["AXRole"] = "AXTextField";
        auto field = tree.add(attributes);
        tree.setWindows({window({field})});
        auto s = scan();
        ASSERT_TRUE(s);
        // An empty or non-string description still leaves the field bare. Any identifier, even an
        // empty one, a string description or a subrole disqualifies it.
        EXPECT_EQ(s->titleField.has_value(), c.isTitleField) << c.name;
    }
}

TEST_F(ScanTest, TheWalkExaminesLevelThirtyButNotBelow) {
    auto w = window({});
    AXElement parent = w;
    std::vector<AXElement> chain;
    // chain[i] sits i + 1 levels below the window, so chain[29] is level thirty.
    for (int level = 1; level <= 31; ++level) {
        auto group = tree.add({{"AXRole", "AXGroup"}});
        tree.setChildren(parent, {group});
        chain.push_back(group);
        parent = group;
    }
    tree.setWindows({w});
    auto at30 = chain[29];
    tree.set(at30, "AXRole", "AXButton");
    tree.set(at30, "AXIdentifier", "RecordButton");
    EXPECT_EQ(scan()->recordButton, at30);

    // Level thirty is reset to a group so that only level thirty-one could match.
    tree.set(at30, "AXRole", "AXGroup");
    auto at31 = chain[30];
    tree.set(at31, "AXRole", "AXButton");
    tree.set(at31, "AXIdentifier", "RecordButton");
    EXPECT_FALSE(scan()->recordButton);
}

TEST_F(ScanTest, TheLastMatchInWalkOrderWins) {
    auto first = button("RecordButton");
    auto nested = button("RecordButton");
    auto group = tree.add({{"AXRole", "AXGroup"}});
    tree.setChildren(group, {nested});
    auto second = button("RecordButton");
    // The nested button comes after first in the walk, and the second window comes after both. The
    // later find replaces the earlier one.
    tree.setWindows({window({first, group}), window({second})});
    auto s = scan();
    EXPECT_EQ(s->windowCount, 2);
    EXPECT_EQ(s->recordButton, second);
    tree.setWindows({window({first, group})});
    EXPECT_EQ(scan()->recordButton, nested);
}

TEST_F(ScanTest, AStaleElementIsSkippedNotFatal) {
    // Element 9999 was never added to the tree.
    tree.setWindows({window({AXElement{FakeAXTree::pid, 9999}, button("RecordButton")})});
    auto s = scan();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->recordButton);
}

}  // namespace
