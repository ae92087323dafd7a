#include "panels/RingVisualizer.h"

#include "panels/PerceptualMix.h"
#include "panels/Theme.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tellhaven {

namespace {

constexpr double turnRate = 0.3;     // radians a second
constexpr double scrollRate = 6;     // levels a second
constexpr double warmthEase = 0.12;  // of the remaining way, each frame
// The longest spoke, its round cap and the glow's visible spread.
constexpr double extent = RingVisualizer::radius + 28 + RingPainter::lineWidth / 2 + 2 * RingPainter::glowRadius;

double lengthFor(double level) { return std::pow(level, 0.85) * 26 + 2; }

// A level the meter should never send (out of range or not a number) counts as the nearest valid one.
float validLevel(float level) { return std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f); }

// The level at spoke fraction `f`: the array spread once around the ring, scrolling with time.
double levelAt(const std::vector<float>& levels, double f, double t) {
    if (levels.empty()) return 0;
    const auto n = std::int64_t(levels.size());
    double p = std::fmod(f * double(n) + scrollRate * t, double(n));
    if (p < 0) p += double(n);  // a date before the reference date
    const auto k = std::int64_t(p);
    const auto a = std::size_t(k % n);
    const auto b = std::size_t((k + 1) % n);
    const float w = float(p - double(k));
    return double(w * validLevel(levels[b]) + (1 - w) * validLevel(levels[a]));
}

QColor lerp(double s, double r0, double g0, double b0, double r1, double g1, double b1) {
    return QColor::fromRgbF(float(r0 + (r1 - r0) * s), float(g0 + (g1 - g0) * s), float(b0 + (b1 - b0) * s));
}

// Violet at the ring's left edge, blue at top and bottom, turquoise at the right, whatever the turn.
QColor gradientColor(double angle) {
    const double x = (std::cos(angle) + 1) / 2;
    if (x < 0.5) return lerp(2 * x, 0.74, 0.42, 1.0, 0.31, 0.49, 1.0);
    return lerp(2 * (x - 0.5), 0.31, 0.49, 1.0, 0.13, 0.83, 0.93);
}

}  // namespace

RingVisualizer::RingVisualizer(FrameClock& frames, QWidget* parent) : QWidget(parent), frames_(frames) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLevels({});
}

// Drawn on the next frame. Every level a spoke samples lies between two of these, so none reaches
// past the longest.
void RingVisualizer::setLevels(std::vector<float> levels) {
    levels_ = std::move(levels);
    float highest = 0;
    for (float level : levels_) highest = std::max(highest, validLevel(level));
    spokeReach_ = radius + lengthFor(highest) + RingPainter::lineWidth / 2;
}

// The colours follow through the frames' easing, not at once.
void RingVisualizer::setSilent(bool silent) { silent_ = silent; }

void RingVisualizer::setScale(double scale) {
    if (scale_ == scale) return;
    scale_ = scale;
    updateGeometry();
    update();
}

void RingVisualizer::setOpacity(double opacity) {
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    update();
}

std::vector<RingVisualizer::Spoke> RingVisualizer::spokes(const std::vector<float>& levels, double t,
                                                          double warmth) {
    const QColor warm = Theme::ringWarm.resolved(Theme::Appearance::light);  // the same in every appearance
    std::vector<Spoke> result;
    result.reserve(spokeCount);
    // Within one turn: the sines and cosines of a date's hundreds of millions of radians cost
    // many times more.
    const double turn = std::fmod(turnRate * t, 2 * std::numbers::pi);
    for (int i = 0; i < spokeCount; ++i) {
        const double f = double(i) / spokeCount;
        const double angle = 2 * std::numbers::pi * f + turn;
        const double length = lengthFor(levelAt(levels, f, t));
        QColor color = gradientColor(angle);
        if (warmth > 0) color = perceptualMix(color, warm, warmth);
        result.push_back({angle, length, color});
    }
    return result;
}

QSize RingVisualizer::sizeHint() const {
    const int side = int(std::ceil(2 * extent * scale_));
    return {side, side};
}

QRect RingVisualizer::reachRect() const {
    // One more pixel for antialiasing.
    const double reach = (spokeReach_ + RingPainter::glowReach) * scale_ + 1;
    return QRectF(QRectF(rect()).center() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)).toAlignedRect();
}

// Once per frame, so the speed follows the frame rate. Only the square that the spokes reach now
// or reached when last drawn needs drawing again, and at once: a deferred update would take the
// event loop round once more every frame.
void RingVisualizer::onFrame() {
    warmth_ += ((silent_ ? 1.0 : 0.0) - warmth_) * warmthEase;
    repaint(reachRect().united(drawnReach_));
}

void RingVisualizer::paintEvent(QPaintEvent* event) {
    const auto frame = spokes(levels_, FrameClock::referenceSeconds(frames_.frameDate()), warmth_);
    QPainter painter(this);
    painter.setOpacity(opacity_);
    // A repaint of part of the ring, for a neighbour's sake, leaves the rest of the last frame on
    // screen: the next frame must clear it as well.
    const QRect reach = reachRect();
    drawnReach_ = QRegion(drawnReach_).subtracted(event->region()).isEmpty() ? reach : drawnReach_.united(reach);
    painter_.paint(painter, QRectF(rect()).center(), scale_, spokeReach_, frame);
}

}  // namespace tellhaven
