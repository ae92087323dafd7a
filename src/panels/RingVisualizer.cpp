#include "panels/RingVisualizer.h"

#include "panels/GaussianBlur.h"
#include "panels/PerceptualMix.h"
#include "panels/Theme.h"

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
constexpr double lineWidth = 3.4;
constexpr double glowRadius = 5;
constexpr double glowOpacity = 0.75;
// The longest spoke, its round cap and the glow's visible spread.
constexpr double extent = RingVisualizer::radius + 28 + lineWidth / 2 + 2 * glowRadius;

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

void paintSpokes(QPainter& painter, const std::vector<RingVisualizer::Spoke>& spokes, double opacity) {
    for (const auto& spoke : spokes) {
        QColor color = spoke.color;
        color.setAlphaF(float(color.alphaF() * opacity));
        const QPointF direction(std::cos(spoke.angle), std::sin(spoke.angle));
        const QPointF inner = direction * RingVisualizer::radius;
        if (spoke.isDot()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(inner, lineWidth / 2, lineWidth / 2);
        } else {
            QPen pen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            painter.setPen(pen);
            painter.drawLine(inner, direction * (RingVisualizer::radius + spoke.length));
        }
    }
}

}  // namespace

RingVisualizer::RingVisualizer(FrameClock& frames, QWidget* parent) : QWidget(parent), frames_(frames) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RingVisualizer::setLevels(std::vector<float> levels) {
    levels_ = std::move(levels);
    update();
}

// The colours follow through the frames' easing, not at once.
void RingVisualizer::setSilent(bool silent) { silent_ = silent; }

void RingVisualizer::setScale(double scale) {
    scale_ = scale;
    updateGeometry();
    update();
}

void RingVisualizer::setOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

std::vector<RingVisualizer::Spoke> RingVisualizer::spokes(const std::vector<float>& levels, double t,
                                                          double warmth) {
    const QColor warm = Theme::ringWarm.resolved(Theme::Appearance::light);  // the same in every appearance
    std::vector<Spoke> result;
    result.reserve(spokeCount);
    for (int i = 0; i < spokeCount; ++i) {
        const double f = double(i) / spokeCount;
        const double angle = 2 * std::numbers::pi * f + turnRate * t;
        const double length = std::pow(levelAt(levels, f, t), 0.85) * 26 + 2;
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

// Once per frame, so the speed follows the frame rate.
void RingVisualizer::onFrame() {
    warmth_ += ((silent_ ? 1.0 : 0.0) - warmth_) * warmthEase;
    update();
}

void RingVisualizer::paintEvent(QPaintEvent*) {
    const auto frame = spokes(levels_, FrameClock::referenceSeconds(frames_.frameDate()), warmth_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.translate(QRectF(rect()).center());
    painter.scale(scale_, scale_);
    const double reach = radius + 28 + lineWidth;
    paintBlurred(painter, QRectF(-reach, -reach, 2 * reach, 2 * reach), glowRadius,
                 [&](QPainter& layer) { paintSpokes(layer, frame, glowOpacity); });
    paintSpokes(painter, frame, 1);
}

}  // namespace tellhaven
