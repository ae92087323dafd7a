/*
 * Tests the recorder panel from three sides. RecorderPanelController is checked as it ties the
 * panel to the model, preferences and frame clock. FrameAutosave is checked as it reads a saved
 * frame against screen areas. RecorderPanel is checked alone, with fake compositing and desktops,
 * for how it handles presses and for its window mask. The controller fixture adds a frame clock
 * and the fakes to ModelFixture, and launch hands them all to a new controller. Frames are stored
 * in preferences as "x y width height".
 */
#include "panels/FrameAutosave.h"
#include "panels/RecordButton.h"
#include "panels/RecorderPanel.h"
#include "panels/RecorderPanelController.h"

#include "FakeCompositing.h"
#include "FakeDesktops.h"
#include "app/ModelFixture.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// Derived from the controller's own frame name, so the tests read and write the key the controller
// uses.
const QString frameKey = FrameAutosave::key(RecorderPanelController::frameName);

QRect primaryArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

class RecorderPanelControllerTest : public ModelFixture {
protected:
    std::unique_ptr<RecorderPanelController> launch() {
        return std::make_unique<RecorderPanelController>(model, preferences, scheduler, frames, compositing, desktops);
    }

    FrameClock frames{scheduler};
    FakeCompositing compositing;
    FakeDesktops desktops;
};

TEST_F(RecorderPanelControllerTest, FirstLaunchPlacesThePanelAtTheTopRightAndShowsItWithoutTheKeyboard) {
    auto controller = launch();
    RecorderPanel& panel = controller->panel();
    const QRect area = primaryArea();
    // The panel is 300 by 320. It sits 20 in from the right of the available area (320 minus its
    // width of 300) and 40 below its top.
    EXPECT_EQ(panel.geometry(), QRect(area.x() + area.width() - 320, area.y() + 40, 300, 320));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.windowTitle(), "Tellhaven");
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    // WindowType_Mask strips the other flags, so the check is that the window type is exactly
    // Qt::Tool.
    EXPECT_EQ(panel.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_NE(QApplication::activeWindow(), &panel);
}

TEST_F(RecorderPanelControllerTest, ASavedFrameIsRestoredAndEveryMoveIsSaved) {
    const QRect area = primaryArea();
    const QRect saved(area.x() + 30, area.y() + 50, 300, 320);
    // Saved before launch so the controller restores it on start.
    preferences.setValue(frameKey, QString("%1 %2 300 320").arg(saved.x()).arg(saved.y()));
    auto controller = launch();
    EXPECT_EQ(controller->panel().geometry(), saved);
    // A plain move writes the new origin back with no further step.
    controller->panel().move(area.x() + 70, area.y() + 90);
    EXPECT_EQ(preferences.stringValue(frameKey), QString("%1 %2 300 320").arg(area.x() + 70).arg(area.y() + 90));
}

TEST_F(RecorderPanelControllerTest, HiddenWhenIdleTheModelShowsItOnceARecordingBegins) {
    preferences.setValue("hideWhenIdle", true);
    launchRecorder();
    auto controller = launch();
    // With hideWhenIdle the panel starts hidden, and only the model's move into recording shows
    // it.
    EXPECT_FALSE(controller->panel().isVisible());
    startThroughModel();
    EXPECT_TRUE(controller->panel().isVisible()) << "the model has the panel";
}

TEST_F(RecorderPanelControllerTest, AClickOnThePanelActivatesTheAppAndStillStartsARecording) {
    launchRecorder();
    auto controller = launch();
    RecorderPanel& panel = controller->panel();
    auto* button = panel.findChild<RecordButton*>("recordButton");
    ASSERT_NE(button, nullptr);
    // The click goes through the panel's window handle, so the panel's activation runs and the
    // press still reaches the button.
    const QPoint at = button->mapTo(&panel, button->rect().center());
    QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(activation.activations, 1);
    // Recording starts later, so it is waited for. Activation is counted exactly once.
    ASSERT_TRUE(waitUntil([&] { return phase().recording() != nullptr; }));
}

// Qt shows tool tips only over the active window unless told otherwise; the compact recording
// panel's tip gives the time while the user works in another application. Qt's own wake-up
// delay is waited out.
TEST_F(RecorderPanelControllerTest, TheCompactRecordingPanelShowsItsToolTipWhileAnotherWindowIsActive) {
    preferences.setValue("compactRecording", true);
    auto controller = launch();
    model.phase.set(AppModel::Phase::recording("Memo", scheduler.wallNow()));
    QWidget elsewhere;
    // Another window is made active first, so the tip has to appear over an inactive panel.
    elsewhere.show();
    elsewhere.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &elsewhere);

    RecorderPanel& panel = controller->panel();
    QTest::mouseMove(panel.windowHandle(), panel.rect().center());
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000)) << "no tip over an inactive panel";
    EXPECT_EQ(QToolTip::text(), "Recording 00:00. Right-click to pause or stop.");
    QToolTip::hideText();
}

struct SavedFrameCase {
    const char* name;
    std::optional<QString> saved;
    std::optional<QRect> restored;
};

TEST(FrameAutosave, RestoresOnlyAFrameThatShowsOnAScreen) {
    // Two areas side by side. The first starts 25 down, leaving a top bar, and ends at y 900. The
    // second starts at x 1440.
    const QList<QRect> areas{QRect(0, 25, 1440, 875), QRect(1440, 0, 1920, 1080)};
    // A frame at y 700 with height 320 would end at 1020, past the first area's bottom at 900, so
    // it is raised to 900 - 320 = 580. A frame under the top bar is lowered to 25. No area, zero
    // size or an unparsable string gives none.
    const SavedFrameCase cases[] = {
        {"nothing saved", std::nullopt, std::nullopt},
        {"on the first screen", "1100 65 300 320", QRect(1100, 65, 300, 320)},
        {"on the second screen", "3000 700 300 320", QRect(3000, 700, 300, 320)},
        {"on a screen that is gone", "-2000 100 300 320", std::nullopt},
        {"half below the bottom", "100 700 300 320", QRect(100, 580, 300, 320)},
        {"under the top bar", "100 0 300 320", QRect(100, 25, 300, 320)},
        {"no size", "100 100 0 0", std::nullopt},
        {"not a frame", "100 100 wide", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case gets its own scheduler and preferences, so no saved value carries into the
        // next case.
        VirtualScheduler scheduler;
        MemoryPreferences preferences{scheduler.main()};
        if (c.saved) preferences.setValue(FrameAutosave::key("Panel"), *c.saved);
        EXPECT_EQ(FrameAutosave::savedFrame(preferences, "Panel", areas), c.restored) << c.name;
    }
}

// A view in the panel that notes when it sees a press.
class PressRecorder : public QWidget {
public:
    PressRecorder(QStringList& log, QWidget* parent) : QWidget(parent), log_(log) { resize(300, 320); }

protected:
    // The button is logged as its integer value, the same way the expected strings are built.
    void mousePressEvent(QMouseEvent* event) override { log_ << QString("view %1").arg(event->button()); }

private:
    QStringList& log_;
};

TEST(RecorderPanel, EveryLeftOrRightPressActivatesBeforeTheViewsSeeIt) {
    QStringList log;
    FakeCompositing compositing;
    FakeDesktops desktops;
    // The third argument is the activation hook. Here it only logs, so the log shows whether it
    // ran before the view.
    RecorderPanel panel(compositing, desktops, [&] { log << "hook"; });
    panel.setContent(new PressRecorder(log, nullptr));
    panel.orderFrontRegardless();
    struct Press {
        Qt::MouseButton button;
        QStringList expected;
    };
    // Left and right presses run the hook first and then reach the view. A middle press reaches
    // only the view.
    for (const Press& press : {Press{Qt::LeftButton, {"hook", QString("view %1").arg(Qt::LeftButton)}},
                               Press{Qt::RightButton, {"hook", QString("view %1").arg(Qt::RightButton)}},
                               Press{Qt::MiddleButton, {QString("view %1").arg(Qt::MiddleButton)}}}) {
        log.clear();
        QTest::mouseClick(panel.windowHandle(), press.button, {}, QPoint(150, 160));
        EXPECT_EQ(log, press.expected) << press.button;
    }
}

struct ShapeCase {
    const char* where;
    QPoint point;
    bool inside;
};

// Without a compositing manager the window's clear corners would show black wedges.
TEST(RecorderPanel, WithoutCompositingTheWindowIsCutToTheRoundedPanelAndWithItIsNot) {
    FakeCompositing compositing;
    FakeDesktops desktops;
    // Compositing starts off, so the panel has to cut itself to a rounded mask.
    compositing.active = false;
    RecorderPanel panel(compositing, desktops, [] {});
    panel.resize(320, 340);
    auto* content = new QWidget;
    content->resize(300, 320);
    panel.setContent(content);
    panel.orderFrontRegardless();
    // The 300 by 320 content sits 10 in from the edges of the 320 by 340 panel. So (10, 10) is its
    // square corner, which the rounding cuts off, (309, 329) is its last pixel, and (5, 170) lies
    // in the margin.
    const ShapeCase cases[] = {
        {"the content's top-left corner", {10, 10}, false},
        {"just inside its rounded corner", {17, 17}, true},
        {"the middle of its top edge", {160, 10}, true},
        {"its bottom-right corner", {309, 329}, false},
        {"the middle", {160, 170}, true},
        {"the margin round the content", {5, 170}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(panel.mask().contains(c.point), c.inside) << c.where;

    compositing.active = true;
    // After compositing turns on, ordering the panel out and back in leaves it with an empty mask.
    panel.orderOut();
    panel.orderFrontRegardless();
    EXPECT_TRUE(panel.mask().isEmpty()) << "a compositing manager that started since shows the corners clear";
}

}  // namespace
