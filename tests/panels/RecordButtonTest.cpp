/*
 * Drives a RecordButton with mouse events sent straight to it, and checks three things: which
 * clicks reach its action, when busy and recording states make the frame clock tick, and its
 * accessible name. The fixture members are built in declaration order because the clock takes the
 * scheduler and the button takes the clock. The button is sized to 180 by 180, and each call of
 * its action counts one click.
 */
#include "panels/RecordButton.h"

#include "support/QtPrinters.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

class RecordButtonTest : public ::testing::Test {
protected:
    RecordButtonTest() {
        button.resize(180, 180);
        button.setAction([this] { ++clicks; });
        button.show();
    }

    // A click `offset` away from the button's centre.
    void click(QPointF offset) {
        // The offset is taken from the centre of the 180 by 180 rect, so an offset of {60, 0}
        // lands at (150, 90).
        const QPointF at = QRectF(button.rect()).center() + offset;
        QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the event synchronously, so clicks already holds the result when
        // click returns.
        QApplication::sendEvent(&button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&button, &release);
    }

    VirtualScheduler scheduler;
    FrameClock clock{scheduler};
    RecordButton button{clock};
    int clicks = 0;
};

struct HitCase {
    bool recording;
    double scale;
    QPointF offset;
    bool hits;
};

TEST_F(RecordButtonTest, OnlyTheCircleOfItsHaloTakesClicks) {
    // The rows trace the hit radius. At scale 1 the start form takes 60 and (46, 46), about 65
    // away, but not (50, 50), about 71, or 70. The stop form takes 50 but not 60. At scale 0.46
    // the start form takes 25 but not 35.
    const HitCase cases[] = {
        {false, 1, {0, 0}, true},
        {false, 1, {60, 0}, true},
        {false, 1, {46, 46}, true},
        {false, 1, {50, 50}, false},  // a corner of the halo's square
        {false, 1, {70, 0}, false},
        {true, 1, {50, 0}, true},
        {true, 1, {60, 0}, false},    // the stop form's halo is smaller
        {false, 0.46, {25, 0}, true},
        {false, 0.46, {35, 0}, false},
    };
    for (const auto& c : cases) {
        button.setRecording(c.recording);
        button.setScale(c.scale);
        clicks = 0;
        click(c.offset);
        EXPECT_EQ(clicks, c.hits ? 1 : 0) << "recording " << c.recording << " scale " << c.scale << " at "
                                          << c.offset.x() << ',' << c.offset.y();
    }
}

TEST_F(RecordButtonTest, WhileBusyItTakesNoClicksAndOnlyTheStartFormSpins) {
    button.setBusy(true);
    click({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(clock.isTicking()) << "the spinner turns";

    button.setRecording(true);
    click({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(clock.isTicking()) << "the stop form shows its square, which does not move";

    button.setRecording(false);
    // Hiding the busy start form must stop the clock as well, just as switching to the stop form
    // does.
    button.hide();
    EXPECT_FALSE(clock.isTicking());
    button.show();
    button.setBusy(false);
    EXPECT_FALSE(clock.isTicking());
    click({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RecordButtonTest, ItsAccessibilityLabelFollowsRecordingAlone) {
    // Both busy values are tried, which shows that the name depends on recording alone.
    for (bool busy : {false, true}) {
        button.setBusy(busy);
        button.setRecording(true);
        EXPECT_EQ(button.accessibleName(), "Stop recording");
        button.setRecording(false);
        EXPECT_EQ(button.accessibleName(), "Start recording");
    }
}

}  // namespace
