#pragma once

#include <QPointF>

#include <vector>

namespace tellhaven {

// Appends the ends of the straight pieces that stand for the cubic Bézier curve from `start`
// (already in `points`) through `control1` and `control2` to `end`. The curve is halved until each
// piece is flat within `tolerance`, the way the raster engine flattens a curve before it fills a
// shape, so that a shape filled from these pieces covers the pixels as the engine's would.
void appendFlattenedCubic(QPointF start, QPointF control1, QPointF control2, QPointF end, double tolerance,
                          std::vector<QPointF>& points);

}  // namespace tellhaven
