/*
 * Tests QtAppActivation with three top-level widgets, where the predicate handed to it counts
 * first and second as ours and foreign as not. giveKeyboard shows a window, activates it,
 * processes events and then asserts it really became active, so each check starts from a known
 * active window. The tests cover isActive, observers told only when activation flips, and
 * activate() returning the keyboard to our last window.
 */
#include "platform/linux/QtAppActivation.h"
#include "support/TestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// Two windows of ours and one that plays another application, as the stand-in recorder's does.
class QtAppActivationTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { ensureApplication(); }

protected:
    static void giveKeyboard(QWidget& window) {
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        // Records a fatal failure when activation did not take, since every check after it depends
        // on that window being active.
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }

    QWidget first;
    QWidget second;
    QWidget foreign;
    // The predicate returns true for any window other than foreign, a null pointer included.
    QtAppActivation activation{[this](const QWidget* window) { return window != &foreign; }};
};

TEST_F(QtAppActivationTest, ActiveOnlyWhileOneOfOurWindowsHasTheKeyboard) {
    giveKeyboard(foreign);
    EXPECT_FALSE(activation.isActive());
    giveKeyboard(first);
    EXPECT_TRUE(activation.isActive());
}

TEST_F(QtAppActivationTest, ObserversHearOfEachChangeOfActivation) {
    giveKeyboard(foreign);
    int told = 0;
    Subscription observation = activation.observe([&] { ++told; });

    giveKeyboard(first);
    EXPECT_EQ(told, 1);
    giveKeyboard(second);
    EXPECT_EQ(told, 1) << "still active";
    giveKeyboard(foreign);
    EXPECT_EQ(told, 2);
}

TEST_F(QtAppActivationTest, BringsBackTheWindowOfOursThatHadTheKeyboardLast) {
    giveKeyboard(first);
    giveKeyboard(second);
    giveKeyboard(foreign);

    activation.activate();
    QApplication::processEvents();

    // The expected window is second rather than first, because second had the keyboard most
    // recently among our windows.
    EXPECT_EQ(QApplication::activeWindow(), &second);
}

TEST_F(QtAppActivationTest, WithNoWindowOfOursOnScreenNothingChanges) {
    giveKeyboard(first);
    first.hide();
    giveKeyboard(foreign);

    activation.activate();
    QApplication::processEvents();

    // first was hidden, so no window of ours is on screen to bring back and foreign keeps the
    // keyboard.
    EXPECT_EQ(QApplication::activeWindow(), &foreign);
}

}  // namespace
