#include "panels/RingVisualizer.h"

#include "ReferenceDate.h"
#include "panels/Theme.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

using namespace tellhaven;

namespace {

// A date at which the level array has scrolled a whole number of times round the ring.
constexpr double t0 = 800'000'000;

double lengthFor(double level) { return std::pow(level, 0.85) * 26 + 2; }

void expectColor(const QColor& actual, double r, double g, double b, const std::string& where) {
    EXPECT_NEAR(actual.redF(), r, 0.01) << where;
    EXPECT_NEAR(actual.greenF(), g, 0.01) << where;
    EXPECT_NEAR(actual.blueF(), b, 0.01) << where;
}

TEST(RingSpokes, WithoutLevels72DotsSitOnTheRing) {
    const auto spokes = RingVisualizer::spokes({}, t0, 0);
    ASSERT_EQ(spokes.size(), 72u);
    for (const auto& spoke : spokes) {
        EXPECT_TRUE(spoke.isDot());
        EXPECT_DOUBLE_EQ(spoke.length, 2);
    }
    EXPECT_NEAR(std::remainder(spokes[1].angle - spokes[0].angle, 2 * std::numbers::pi), std::numbers::pi / 36, 1e-6);
}

struct LevelCase {
    float level;
    double length;
    bool dot;
};

TEST(RingSpokes, LengthFollowsTheLevelAndAnOutOfRangeLevelIsClamped) {
    const LevelCase cases[] = {
        {0.0f, 2, true},
        {0.07f, 4.71, true},
        {0.09f, 5.36, false},
        {1.0f, 28, false},
        {1.7f, 28, false},
        {-0.3f, 2, true},
        {std::numeric_limits<float>::quiet_NaN(), 2, true},
    };
    for (const auto& c : cases) {
        const auto spokes = RingVisualizer::spokes(std::vector<float>(48, c.level), t0, 0);
        for (const auto& spoke : spokes) {
            ASSERT_NEAR(spoke.length, c.length, 0.01) << c.level;
            ASSERT_EQ(spoke.isDot(), c.dot) << c.level;
        }
    }
}

struct SampleCase {
    double t;
    int spoke;
    double level;
};

TEST(RingSpokes, LevelsAreSpreadRoundTheRingAndScrollSixBarsASecond) {
    std::vector<float> ramp(48);
    for (int k = 0; k < 48; ++k) ramp[k] = float(k) / 47;
    const SampleCase cases[] = {
        {t0, 3, 2.0 / 47},                      // neighbouring spokes 2/3 of a bar apart
        {t0, 1, (2.0 / 3) / 47},                // between bars 0 and 1
        {t0, 71, 2.0 / 3},                      // between the newest bar and the oldest, wrapping
        {t0 + 0.5, 3, 5.0 / 47},                // three bars on after half a second
        {t0 + 8, 3, 2.0 / 47},                  // the whole array scrolled past once
    };
    for (const auto& c : cases) {
        const auto spokes = RingVisualizer::spokes(ramp, c.t, 0);
        EXPECT_NEAR(spokes[c.spoke].length, lengthFor(c.level), 1e-4) << "t " << c.t << " spoke " << c.spoke;
    }
}

struct PlaceCase {
    double t;
    int spoke;
    double r, g, b;
};

TEST(RingSpokes, ColourDependsOnTheSpokesPlaceNotItsIndex) {
    const double halfTurn = std::numbers::pi / 0.3;  // seconds for the ring to turn by half
    const PlaceCase cases[] = {
        {0, 0, 0.13, 0.83, 0.93},         // right edge: turquoise
        {0, 36, 0.74, 0.42, 1.0},         // left edge: violet
        {0, 18, 0.31, 0.49, 1.0},         // bottom: blue
        {halfTurn, 0, 0.74, 0.42, 1.0},   // spoke 0 turned to the left edge
        {halfTurn, 36, 0.13, 0.83, 0.93},
    };
    for (const auto& c : cases)
        expectColor(RingVisualizer::spokes({}, c.t, 0)[c.spoke].color, c.r, c.g, c.b,
                    "t " + std::to_string(c.t) + " spoke " + std::to_string(c.spoke));
}

TEST(RingSpokes, FullWarmthTurnsEverySpokeTheWarmColour) {
    const QColor warm = Theme::ringWarm.resolved(Theme::Appearance::light);
    for (const auto& spoke : RingVisualizer::spokes({}, t0, 1))
        expectColor(spoke.color, warm.redF(), warm.greenF(), warm.blueF(), "warm");
}

class RingWidget : public ::testing::Test {
protected:
    RingWidget() { ring.resize(240, 240); }
    void frame() { scheduler.advanceBy(FrameClock::interval); }

    VirtualScheduler scheduler{referenceDate(t0)};
    FrameClock clock{scheduler};
    RingVisualizer ring{clock};
};

TEST_F(RingWidget, WarmthEasesOncePerFrameTowardsSilenceAndBack) {
    ring.show();
    ring.setSilent(true);
    EXPECT_EQ(ring.warmth(), 0) << "a change of silence fades, it does not switch";
    for (double expected : {0.12, 0.2256, 0.318528, 0.40030464}) {
        frame();
        EXPECT_NEAR(ring.warmth(), expected, 1e-9);
    }
    scheduler.advanceBy(seconds(2));
    EXPECT_GT(ring.warmth(), 0.999);
    const double warm = ring.warmth();
    ring.setSilent(false);
    frame();
    EXPECT_NEAR(ring.warmth(), warm * 0.88, 1e-9);
}

TEST_F(RingWidget, AHiddenRingStopsTheClockAndKeepsItsWarmth) {
    ring.show();
    ring.setSilent(true);
    frame();
    ring.hide();
    EXPECT_FALSE(clock.isTicking());
    scheduler.advanceBy(seconds(1));
    EXPECT_NEAR(ring.warmth(), 0.12, 1e-9);
    ring.show();
    frame();
    EXPECT_NEAR(ring.warmth(), 0.2256, 1e-9);
}

TEST_F(RingWidget, InstancesDrawTheSameFrameAtTheSameDateHoweverLongTheyHaveRun) {
    const std::vector<float> levels{0.2f, 0.9f, 0.5f, 0.05f, 0.7f, 0.3f};
    ring.setLevels(levels);
    ring.show();
    scheduler.advanceBy(seconds(0.5));
    RingVisualizer newcomer(clock);
    newcomer.resize(ring.size());
    newcomer.setLevels(levels);
    newcomer.show();
    const QImage first = ring.grab().toImage();
    EXPECT_EQ(first, newcomer.grab().toImage());
    scheduler.advanceBy(seconds(0.25));
    EXPECT_NE(first, ring.grab().toImage()) << "the ring turns and its levels scroll";
}

// What the window shows, as its repaints left it; a fresh picture would hide what they missed.
QImage onScreen(QWidget& window) {
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// A repaint of part of the ring for a neighbour's sake (the caption under it changes as a
// recording pauses) comes between the loud ring's last frame and the quiet ring's first: the
// next frame still clears every spoke tip and all the glow the loud ring left.
TEST_F(RingWidget, AFrameClearsAllTheLastFullFrameDrewAfterAPartialRepaint) {
    ring.setLevels(std::vector<float>(48, 1.0f));
    ring.show();
    frame();
    onScreen(ring);
    ring.setLevels(std::vector<float>(48, 0.0f));
    ring.repaint(0, ring.height() - 12, ring.width(), 12);
    frame();
    EXPECT_EQ(onScreen(ring), ring.grab().toImage());
}

// Notes the region of every paint event its widget receives.
class PaintWatcher : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

struct LevelChange {
    const char* name;
    std::vector<float> before;
    std::vector<float> after;
};

// Each frame repaints only the square that the spokes and their glow reach now or reached when
// last drawn: every pixel that changes lies inside it, and a quiet ring repaints less than a loud one.
TEST_F(RingWidget, AFrameRepaintsAllThatChangedAndNoMore) {
    const std::vector<float> quiet(48, 0.02f), loud(48, 0.9f);
    PaintWatcher watcher;
    ring.installEventFilter(&watcher);
    std::map<std::string, int> widths;
    ring.show();
    for (const LevelChange& c : {LevelChange{"louder", quiet, loud}, LevelChange{"quieter", loud, quiet},
                                 LevelChange{"as quiet", quiet, quiet}}) {
        ring.setLevels(c.before);
        frame();
        QApplication::processEvents();
        const QImage before = ring.grab().toImage();
        watcher.painted = QRegion();
        ring.setLevels(c.after);
        frame();
        QApplication::processEvents();
        const QRegion painted = watcher.painted;
        const QImage after = ring.grab().toImage();
        ASSERT_FALSE(painted.isEmpty()) << c.name;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ASSERT_TRUE(painted.contains(QPoint(x, y))) << c.name << ": " << x << ',' << y << " changed unseen";
                }
            }
        }
        widths[c.name] = painted.boundingRect().width();
    }
    EXPECT_LT(widths["as quiet"], widths["louder"]);
}

}  // namespace
