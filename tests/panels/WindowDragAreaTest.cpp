/*
 * Drives WindowDragArea with synthetic mouse, tool-tip and right-press events on a real, shown
 * window and records what reaches it. DragWindow logs the area's click and double-click callbacks,
 * plus any press the area passes up, into a QStringList owned by the fixture. Each test then
 * compares that log. The drag cases check the three-point threshold between a click and a window
 * move. Further tests cover double clicks, the right-press menu built from a provider plus a tail,
 * and tool tips fetched on each hover.
 */
#include "panels/WindowDragArea.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// A window whose whole content is the drag layer; presses the layer leaves pass up to the window.
class DragWindow : public QWidget {
public:
    // Only a reference to the log is kept; the fixture declares log before window, so the list
    // already exists here.
    explicit DragWindow(QStringList& log) : log_(log) {
        resize(300, 320);
        // The area is a child covering the whole window, so every press lands on it first.
        area = new WindowDragArea(this);
        area->setGeometry(rect());
        area->onClick = [this] { log_ << "click"; };
        area->onDoubleClick = [this] { log_ << "double click"; };
        move(400, 300);
        show();
        // Waiting until the window is exposed means global mapping and window moves act on a
        // mapped window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }

    WindowDragArea* area;

protected:
    // Reached only by presses the area passes up, so this entry shows the area left one to the
    // window.
    void mousePressEvent(QMouseEvent*) override { log_ << "window's own press"; }

private:
    QStringList& log_;
};

class WindowDragAreaTest : public ::testing::Test {
protected:
    QStringList log;
    // Built after log because members initialise in declaration order and the window binds to log.
    DragWindow window{log};
    // The middle of the 300 by 320 window.
    const QPoint start{150, 160};

    // Presses, goes `by` in a straight line, and lets go there.
    void pressAndMove(QPoint by) {
        QTest::mousePress(window.area, Qt::LeftButton, {}, start);
        QTest::mouseMove(window.area, start + by);
        // The window may have followed the pointer: the release is where the pointer now is.
        QTest::mouseRelease(window.area, Qt::LeftButton, {}, window.area->mapFromGlobal(window.mapToGlobal(start) + by));
    }
};

struct DragCase {
    const char* name;
    QPoint by;
    // The expected log: one click when the press stayed under the threshold, empty when it became
    // a drag.
    QStringList calls;
    // How far the window should have moved, equal to `by` for drags and zero for clicks.
    QPoint windowMoved;
};

class DragTest : public WindowDragAreaTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, APressThatGoesThreePointsMovesTheWindowAndIsNoClick) {
    const DragCase& c = GetParam();
    const QPoint before = window.pos();
    pressAndMove(c.by);
    EXPECT_EQ(log, c.calls);
    EXPECT_EQ(window.pos() - before, c.windowMoved);
}

// A 2,2 diagonal is about 2.83 away, under 3, and stays a click; summing the axes would give 4 and
// make it a drag.
INSTANTIATE_TEST_SUITE_P(Panels, DragTest,
                         ::testing::Values(DragCase{"still", {0, 0}, {"click"}, {0, 0}},
                                           DragCase{"2 points", {2, 0}, {"click"}, {0, 0}},
                                           DragCase{"3 points", {3, 0}, {}, {3, 0}},
                                           DragCase{"a diagonal under 3", {2, 2}, {"click"}, {0, 0}},
                                           DragCase{"far", {-40, 25}, {}, {-40, 25}}),
                         [](const auto& info) {
                             // Spaces are removed because gtest parameter names may hold only
                             // letters, digits and underscores; 'a diagonal under 3' becomes
                             // adiagonalunder3.
                             QString name = info.param.name;
                             return name.remove(' ').toStdString();
                         });

// Qt turns the second press of a double click into a double-click event, sent here as the window
// system's input would bring it.
TEST_F(WindowDragAreaTest, ADoubleClickIsAClickThenAClickAndADoubleClick) {
    // The first click logs a click. The hand-sent double-click press and its release then log a
    // second click followed by the double click, in that order.
    QTest::mouseClick(window.area, Qt::LeftButton, {}, start);
    QMouseEvent second(QEvent::MouseButtonDblClick, start, window.area->mapToGlobal(start), Qt::LeftButton,
                       Qt::LeftButton, {});
    QApplication::sendEvent(window.area, &second);
    QTest::mouseRelease(window.area, Qt::LeftButton, {}, start);
    EXPECT_EQ(log, QStringList({"click", "click", "double click"}));
}

TEST_F(WindowDragAreaTest, ARightPressOpensTheProvidersMenuAndItsTailWhoseEntriesRunOnceItCloses) {
    QStringList ran;
    window.area->menu = [&] {
        return std::vector<MenuAction>{{"Pause Recording", [&] { ran << "pause"; }},
                                       {"Show Voice Memos", [&] { ran << "show"; }}};
    };
    QMenu more("More");
    // The tail receives the built menu to append to; the submenu added here must come after the
    // provider's entries.
    window.area->menuTail = [&](QMenu& menu) { menu.addMenu(&more); };
    QTest::mousePress(window.area, Qt::RightButton, {}, start);
    // openMenu returns the menu it built, which lets the test read its entries and trigger one.
    QMenu* menu = window.area->openMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    EXPECT_EQ(titles, QStringList({"Pause Recording", "Show Voice Memos", "More"})) << "the tail last";
    // Triggers the second entry; its action must wait until the menu has closed and the event loop
    // runs.
    menu->actions().at(1)->trigger();
    menu->close();
    EXPECT_TRUE(ran.isEmpty()) << "not while the menu is being closed";
    // Processing events lets the postponed action run, so only the triggered entry is recorded.
    QApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"show"}));
    EXPECT_TRUE(log.isEmpty()) << "a right press is no click";
}

TEST_F(WindowDragAreaTest, AnEmptyMenuLeavesTheRightPressToTheWindow) {
    window.area->menu = [] { return std::vector<MenuAction>{}; };
    QTest::mousePress(window.area, Qt::RightButton, {}, start);
    // With no entries there is no menu, and the right press passes up to DragWindow's own press
    // handler.
    EXPECT_EQ(window.area->openMenu(), nullptr);
    EXPECT_EQ(log, QStringList({"window's own press"}));
}

TEST_F(WindowDragAreaTest, TheToolTipIsAskedForEachTimeAndNoTextShowsNone) {
    // An empty optional means there is no tip text.
    std::optional<QString> text;
    int asked = 0;
    window.area->toolTip = [&] {
        ++asked;
        return text;
    };
    auto hover = [&] {
        QHelpEvent event(QEvent::ToolTip, start, window.area->mapToGlobal(start));
        QApplication::sendEvent(window.area, &event);
    };
    hover();
    EXPECT_FALSE(QToolTip::isVisible()) << "no text, no tip";
    text = "Recording 00:12. Right-click to pause or stop.";
    hover();
    // Each hover calls the provider again, so changed text shows at once; asked counts all three
    // calls, including the empty one.
    EXPECT_EQ(QToolTip::text(), *text);
    text = "Recording 00:13. Right-click to pause or stop.";
    hover();
    EXPECT_EQ(QToolTip::text(), *text);
    EXPECT_EQ(asked, 3);
}

}  // namespace
