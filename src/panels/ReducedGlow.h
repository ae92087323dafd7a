#pragma once

#include "panels/AreaCoverage.h"

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <vector>

namespace tellhaven {

// A glow made at a fraction of the full resolution, for a wide blur that cannot tell the
// difference: shapes are filled by outline straight at the reduced size, so that each reduced
// pixel holds the exact mean of the full pixels it stands for; the blur runs there, and the
// picture is grown back. The growing and the averaging spread it a little, and the blur leaves
// that much out. It grows the picture itself: the painter's smooth scaling hands a tall picture
// to other threads, which costs more than the scaling.
class ReducedGlow {
public:
    // Starts an empty glow over `fullSize` pixels, each side a multiple of `factor`, blurred with
    // a Gaussian of `sigma` full pixels, at `opacity`.
    void reset(QSize fullSize, int factor, double sigma, double opacity);
    // A shape in full pixels and its premultiplied colour.
    void addShape(const std::vector<QPointF>& outline, QRgb color);
    // Blurs the glow and writes it grown back to the full size into `layer`, a premultiplied image
    // of that size, linear between the reduced pixels' centres.
    void growInto(QImage& layer);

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
    std::vector<std::uint64_t> pixels_;  // the blurred glow, each channel in 16 bits
    std::vector<std::uint64_t> column_;  // one full row, grown down but not yet across
    // For each full column, the two reduced ones it lies between and their weights.
    struct Blend {
        int nearer, farther;
        std::uint64_t nearWeight, farWeight;
    };
    std::vector<Blend> across_;
    int acrossFactor_ = 0;
};

}  // namespace tellhaven
