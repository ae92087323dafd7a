#pragma once

#include "panels/AreaCoverage.h"
#include "panels/CapQuarterFlattening.h"
#include "panels/ReducedGlow.h"
#include "panels/RingSpoke.h"

#include <QImage>
#include <QPointF>

#include <optional>
#include <vector>

class QPainter;

namespace tellhaven {

// Paints one frame of the level ring: its spokes, sharp, over a blurred copy of them as a glow.
// It runs on every frame while recording, so it keeps what one frame can hand to the next: the
// coverage of a dot at each sub-pixel place, which makes the quiet ring's 72 dots copies rather
// than shapes, and the memory of its layers. The lines are filled from their outlines as the
// raster engine would stroke them, without its general stroker. A wide glow is filled and
// blurred at a quarter or half of the resolution, a narrow one blurred from the sharp spokes.
class RingPainter {
public:
    static constexpr double lineWidth = 3.4;
    static constexpr double glowRadius = 5;
    static constexpr double glowOpacity = 0.75;
    // How far past the spokes their glow shows.
    static constexpr double glowReach = 3 * glowRadius;

    // Paints `spokes`, none reaching more than `reach` points from `centre`, at `scale` times their
    // size and the painter's opacity.
    void paint(QPainter& painter, QPointF centre, double scale, double reach, const std::vector<RingSpoke>& spokes);

private:
    // In device pixels, `unit` of them to a point.
    void drawLines(QPointF centre, double unit, const std::vector<RingSpoke>& spokes);
    // In device pixels, `unit` of them to a point.
    void addToGlow(QPointF centre, double unit, const std::vector<RingSpoke>& spokes);
    // In device pixels, `unit` of them to a point.
    void stampDots(QPointF centre, double unit, const std::vector<RingSpoke>& spokes);
    struct DotStamp {
        QPoint corner;  // of the dot's square, in layer pixels
        const uchar* coverage;
        QRgb color;
    };
    DotStamp placeDot(QPointF centre, QRgb color);
    void stampDot(const DotStamp& dot);
    void forgetDots(double unit);
    const uchar* dotCoverage(int across, int down);

    // A dot's coverage, a square `dotSide_` bytes wide, for each sub-pixel place of its centre
    // (across, then down), drawn the first time a dot lands there.
    std::vector<uchar> dotCoverage_;
    std::vector<bool> dotDrawn_;
    double dotUnit_ = 0;  // device pixels to a point, of the kept dots
    int dotSide_ = 0;
    std::vector<DotStamp> dotStamps_;
    AreaCoverage lineCoverage_;
    std::vector<QPointF> outline_;
    CapQuarterFlattening capFlattening_;
    std::vector<QPointF> capQuarter_;  // a line's first quarter of a cap, in pixels from its centre
    std::vector<QRgb> layerPixels_;
    QImage spokes_;  // on layerPixels_
    // The glow: made at a fraction of the resolution when it is wide enough, else blurred from
    // the sharp layer.
    ReducedGlow reducedGlow_;
    QImage glow_;
    // What the layers hold: a repaint within the same frame, for a neighbour's sake, draws them again.
    struct Drawn {
        QPointF centre;
        double scale, reach;
        qreal ratio;
        std::vector<RingSpoke> spokes;
    };
    std::optional<Drawn> drawn_;
};

}  // namespace tellhaven
