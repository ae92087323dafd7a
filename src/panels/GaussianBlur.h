#pragma once

#include <QRectF>

#include <functional>

class QPainter;

namespace tellhaven {

// Draws what `draw` paints inside `area` as one layer blurred with a Gaussian of `radius`
// (its standard deviation, in the painter's units). The layer is painted with the painter's
// current transform and opacity, so glows and shadows follow scaled and faded views.
void paintBlurred(QPainter& painter, const QRectF& area, double radius, const std::function<void(QPainter&)>& draw);

}  // namespace tellhaven
