#pragma once

#include <QRectF>

#include <functional>

class QImage;
class QPainter;

namespace tellhaven {

// Draws what `draw` paints inside `area` as one layer blurred with a Gaussian of `radius`
// (its standard deviation, in the painter's units). The layer is painted with the painter's
// current transform and opacity, so glows and shadows follow scaled and faded views.
void paintBlurred(QPainter& painter, const QRectF& area, double radius, const std::function<void(QPainter&)>& draw);

// Blurs a premultiplied `image` in place with a Gaussian of `sigma` pixels; what lies beyond its
// edges counts as clear.
void gaussianBlur(QImage& image, double sigma);

// Makes `blurred` a copy of a premultiplied `image` at `opacity`, blurred with a Gaussian of
// `sigma` pixels. A wide glow is cheaper made at a reduced size (ReducedGlow).
void blurInto(const QImage& image, QImage& blurred, double sigma, double opacity);

}  // namespace tellhaven
