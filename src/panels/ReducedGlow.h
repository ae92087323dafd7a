#pragma once

#include "panels/AreaCoverage.h"

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSize>

#include <vector>

namespace tellhaven {

// A glow made at a fraction of the full resolution, for a wide blur that cannot tell the
// difference: shapes are filled by outline straight at the reduced size, so that each reduced
// pixel holds the exact mean of the full pixels it stands for; the blur runs there, and the
// picture is drawn grown back with smooth scaling. The growing and the averaging spread it a
// little, and the blur leaves that much out.
class ReducedGlow {
public:
    // Starts an empty glow over `fullSize` pixels, each side a multiple of `factor`, blurred with
    // a Gaussian of `sigma` full pixels, at `opacity`.
    void reset(QSize fullSize, int factor, double sigma, double opacity);
    // A shape in full pixels and its premultiplied colour.
    void addShape(const std::vector<QPointF>& outline, QRgb color);
    // The glow at the reduced size, to be drawn over the full size with smooth scaling.
    const QImage& blurred();

    // Whether a blur of `sigma` full pixels is wide enough to be made at `factor` times less.
    static bool wideEnough(double sigma, int factor);

private:
    void blurAlong(const float* source, float* target, int lines, int length, int step, int lineStep) const;

    int factor_ = 1;
    double opacity_ = 1;
    QSize size_;
    std::vector<float> kernel_;
    std::vector<float> sums_;  // premultiplied channels in 0...255, four to a pixel
    std::vector<float> scratch_;
    std::vector<QPointF> reduced_;
    AreaCoverage coverage_;
    QImage image_;
};

}  // namespace tellhaven
