#include "panels/RingPainter.h"

#include "panels/GaussianBlur.h"
#include "panels/RingVisualizer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tellhaven;

namespace {

constexpr double t0 = 800'000'000;

// The ring as Qt draws it shape by shape: the glow blurred at full resolution, then the spokes.
void drawShapeByShape(QPainter& painter, QPointF centre, double scale, const std::vector<RingSpoke>& spokes) {
    auto paintSpokes = [&](QPainter& target, double opacity) {
        for (const RingSpoke& spoke : spokes) {
            QColor color = spoke.color;
            color.setAlphaF(float(opacity));
            const QPointF direction(std::cos(spoke.angle), std::sin(spoke.angle));
            const QPointF inner = direction * RingVisualizer::radius;
            if (spoke.isDot()) {
                target.setPen(Qt::NoPen);
                target.setBrush(color);
                target.drawEllipse(inner, RingPainter::lineWidth / 2, RingPainter::lineWidth / 2);
            } else {
                target.setPen(QPen(color, RingPainter::lineWidth, Qt::SolidLine, Qt::RoundCap));
                target.drawLine(inner, direction * (RingVisualizer::radius + spoke.length));
            }
        }
    };
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.scale(scale, scale);
    const double reach = RingVisualizer::radius + 28 + RingPainter::lineWidth;
    paintBlurred(painter, QRectF(-reach, -reach, 2 * reach, 2 * reach), RingPainter::glowRadius,
                 [&](QPainter& layer) { paintSpokes(layer, RingPainter::glowOpacity); });
    paintSpokes(painter, 1);
}

QImage canvas(qreal ratio) {
    QImage image(QSize(240, 240) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor::fromRgbF(0.04f, 0.06f, 0.12f));
    return image;
}

int worstDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

struct RingCase {
    const char* name;
    double scale;
    qreal ratio;
    double t;
};

// Stamped dots and a glow blurred at half resolution look the same as every shape drawn and
// blurred in full, at the panel's sizes and on a screen with twice the pixels.
TEST(RingPainter, PaintsTheRingAsQtDrawsItShapeByShape) {
    std::vector<float> levels(48);
    for (int k = 0; k < 48; ++k) levels[k] = float(std::pow(std::abs(std::sin(k * 0.37)), 3));
    const RingCase cases[] = {
        {"full size", 1, 1, t0},
        {"full size, turned on", 1, 1, t0 + 0.37},
        {"compact", 0.42, 1, t0},
        {"twice the pixels", 1, 2, t0 + 0.11},
        {"compact, twice the pixels", 0.42, 2, t0},
    };
    RingPainter ringPainter;
    for (const RingCase& c : cases) {
        const auto spokes = RingVisualizer::spokes(levels, c.t, 0);
        ASSERT_TRUE(std::any_of(spokes.begin(), spokes.end(), [](const RingSpoke& s) { return s.isDot(); }));
        ASSERT_TRUE(std::any_of(spokes.begin(), spokes.end(), [](const RingSpoke& s) { return !s.isDot(); }));
        QImage painted = canvas(c.ratio), drawn = canvas(c.ratio);
        {
            QPainter painter(&painted);
            ringPainter.paint(painter, {120, 120}, c.scale, RingVisualizer::radius + 28 + RingPainter::lineWidth / 2,
                              spokes);
        }
        {
            QPainter painter(&drawn);
            drawShapeByShape(painter, {120, 120}, c.scale, spokes);
        }
        EXPECT_LE(worstDifference(painted, drawn), 6) << c.name;
    }
}

// A frame as the panel paints it, on a canvas of its own.
struct Frame {
    double scale = 1;
    qreal ratio = 1;
    bool loud = false;  // every spoke as long as it gets, else some dots and some lines
    double t = t0;
    double reach = 28 + RingPainter::lineWidth / 2;  // past the ring, as the painter is told
};

QImage paintFrame(RingPainter& ringPainter, const Frame& frame) {
    std::vector<float> levels(48, 1.0f);
    if (!frame.loud) {
        for (int k = 0; k < 48; ++k) levels[k] = float(std::pow(std::abs(std::sin(k * 0.37)), 3));
    }
    QImage image = canvas(frame.ratio);
    {
        QPainter painter(&image);
        ringPainter.paint(painter, {120, 120}, frame.scale, RingVisualizer::radius + frame.reach,
                          RingVisualizer::spokes(levels, frame.t, 0));
    }
    return image;
}

// The painter keeps its layers from frame to frame and clears only where the last frame drew:
// nothing of an earlier frame shows, whatever its size, resolution or spokes.
TEST(RingPainter, AFrameLooksTheSameWhateverCameBefore) {
    struct Case {
        const char* name;
        Frame before, frame;
    };
    const Case cases[] = {
        {"the same frame again", {}, {}},
        {"after longer spokes", {.loud = true}, {}},
        {"after the ring turned", {.t = t0 + 0.5}, {}},
        {"after twice the pixels", {.ratio = 2}, {}},
        {"after a compact ring", {.scale = 0.42}, {}},
        {"after a compact ring with twice the pixels", {.scale = 0.42, .ratio = 2}, {}},
        {"after a glow cut at the layer's edges", {.loud = true, .reach = 0}, {}},
        {"cut at the layer's edges after longer spokes", {.loud = true}, {.loud = true, .reach = 0}},
    };
    for (const Case& c : cases) {
        RingPainter ringPainter, fresh;
        paintFrame(ringPainter, c.before);
        const QImage painted = paintFrame(ringPainter, c.frame), expected = paintFrame(fresh, c.frame);
        EXPECT_TRUE(painted == expected) << c.name << ": " << worstDifference(painted, expected) << " apart";
    }
}

}  // namespace
