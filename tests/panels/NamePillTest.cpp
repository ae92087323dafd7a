/*
 * Tests the name pill in the fixture's view. The field and model.nameText follow each other, and
 * the confirm button and the field follow the name and the naming status. Return or a click
 * submits the name. The field takes its window's focus when shown, once more 150 ms later, and
 * whenever one of the app's windows becomes key, without activating a window itself.
 */
#include "panels/NameConfirmButton.h"
#include "panels/NamePill.h"

#include "ViewFixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Status = AppModel::NamingStatus;

class NamePillTest : public ViewFixture {
protected:
    // The helpers reach the pill found in the view, then its field and confirm button through it.
    NamePill& pill() { return *view.findChild<NamePill*>(); }
    QLineEdit& field() { return pill().field(); }
    NameConfirmButton& confirm() { return pill().confirmButton(); }
    // The field holds its window's focus, whether or not that window has the keyboard.
    bool fieldHoldsFocus() { return view.focusWidget() == &field(); }
};

TEST_F(NamePillTest, TypingWritesTheModelAndTheModelFillsTheField) {
    beginNaming();
    QTest::keyClicks(&field(), "Standup");
    EXPECT_EQ(model.nameText(), "Standup");
    model.nameText.set("Planning");
    EXPECT_EQ(field().text(), "Planning");
}

TEST_F(NamePillTest, TheConfirmButtonFollowsTheNameAndTheStatus) {
    struct Case {
        const char* name;
        QString text;
        Status status;
        bool enabled;
        bool dimmed;
        bool spinner;
        bool fieldEnabled;
    };
    // Only spaces and tabs count as blank, so a line break alone enables the button. Saving
    // disables the field and button and shows the spinner; deleting disables both without it.
    const Case cases[] = {
        {"empty", "", Status::editing(), false, true, false, true},
        {"spaces and tabs", " \t ", Status::editing(), false, true, false, true},
        {"a line break counts", "\n", Status::editing(), true, false, false, true},
        {"a name", "Standup", Status::editing(), true, false, false, true},
        {"after a failure", "Standup", Status::failed("Rename didn't work"), true, false, false, true},
        {"saving", "Standup", Status::saving(), false, false, true, false},
        {"saving an empty name shows at full strength", "", Status::saving(), false, true, true, false},
        {"deleting", "Standup", Status::deleting(), false, false, false, false},
    };
    beginNaming();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.nameText.set(c.text);
        model.namingStatus.set(c.status);
        EXPECT_EQ(confirm().isEnabled(), c.enabled);
        EXPECT_EQ(confirm().isDimmed(), c.dimmed);
        EXPECT_EQ(confirm().isSaving(), c.spinner);
        EXPECT_EQ(field().isEnabled(), c.fieldEnabled);
    }
}

TEST_F(NamePillTest, ReturnAndTheButtonSubmitTheName) {
    launchRecorder();
    beginNaming();
    model.nameText.set("   ");
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_EQ(model.namingStatus(), Status::editing()) << "a blank name is the model's to ignore";
    EXPECT_EQ(model.nameText(), "   ");

    // Typed text is appended, giving "   Standup", which is not blank, so Return moves the status
    // to saving.
    QTest::keyClicks(&field(), "Standup");
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_EQ(model.namingStatus(), Status::saving());

    // The status goes back to editing so that the button's own submission can be seen.
    model.namingStatus.set(Status::editing());
    QTest::mouseClick(&confirm(), Qt::LeftButton);
    EXPECT_EQ(model.namingStatus(), Status::saving());
}

TEST_F(NamePillTest, TakesTheFocusWhenShownAndAgainAfterAMoment) {
    beginNaming();
    EXPECT_TRUE(fieldHoldsFocus());
    field().clearFocus();
    // Focus is not taken back until 0.150 s after naming began: it is still away at 0.149 s and
    // back at 0.150 s.
    advance(0.149);
    EXPECT_FALSE(fieldHoldsFocus());
    advance(0.001);
    EXPECT_TRUE(fieldHoldsFocus());
    field().clearFocus();
    advance(5);
    EXPECT_FALSE(fieldHoldsFocus()) << "only once";
}

TEST_F(NamePillTest, TakesTheFocusAgainWhenOneOfOurWindowsBecomesKey) {
    QWidget other;
    QLineEdit otherField(&other);
    other.show();
    makeKey();
    beginNaming();
    advance(0.2);
    EXPECT_TRUE(field().hasFocus());

    activate(other);
    otherField.setFocus();
    field().clearFocus();
    // After the delay, the panel sets focus only within its own window, so the other window keeps
    // the keyboard.
    advance(0.2);
    EXPECT_EQ(QApplication::activeWindow(), &other) << "the panel never takes the keyboard itself";
    EXPECT_TRUE(otherField.hasFocus());

    // Making the panel key again returns the focus to the field.
    makeKey();
    EXPECT_TRUE(field().hasFocus());

    // Another window of ours becoming key sets the panel's field again, without taking the keyboard.
    field().clearFocus();
    activate(other);
    EXPECT_TRUE(fieldHoldsFocus());
    EXPECT_TRUE(otherField.hasFocus());
}

}  // namespace
