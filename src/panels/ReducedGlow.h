#pragma once

#include "panels/AreaCoverage.h"

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tellhaven {

// A glow made at a fraction of the full resolution, for a wide blur that cannot tell the
// difference: shapes are filled by outline straight at the reduced size, so that each reduced
// pixel holds the exact mean of the full pixels it stands for; the blur runs there, and the
// picture is grown back. The growing and the averaging spread it a little, and the blur leaves
// that much out. It grows the picture itself: the painter's smooth scaling hands a tall picture
// to other threads, which costs more than the scaling. A ring's glow leaves most of its square
// clear, so each row is worked only where something can show, and its memory is kept from one
// frame to the next.
class ReducedGlow {
public:
    // Starts an empty glow over `fullSize` pixels, each side a multiple of `factor` (2 or 4),
    // blurred with a Gaussian of `sigma` full pixels, at `opacity`.
    void reset(QSize fullSize, int factor, double sigma, double opacity);
    // A shape in full pixels and its premultiplied colour.
    void addShape(const std::vector<QPointF>& outline, QRgb color);
    // Blurs the glow and writes it grown back to the full size into every pixel of `layer`, a
    // premultiplied image of that size, linear between the reduced pixels' centres.
    void growInto(QImage& layer);

    // Whether a blur of `sigma` full pixels is wide enough to be made at `factor` times less.
    static bool wideEnough(double sigma, int factor);

private:
    // The columns of a row outside which it is clear, [from, to), and a stretch [clearFrom,
    // clearTo) known to be clear round the middle, where a ring leaves its hole; that stretch may
    // reach past [from, to), or be empty.
    struct Span {
        int from = 0, to = 0;
        int clearFrom = 0, clearTo = 0;

        bool isEmpty() const { return from >= to; }
        // The columns either may hold, and what both leave clear.
        Span joined(Span other) const {
            if (isEmpty()) return other;
            if (other.isEmpty()) return *this;
            return {std::min(from, other.from), std::max(to, other.to), std::max(clearFrom, other.clearFrom),
                    std::min(clearTo, other.clearTo)};
        }
        // Wider by `by` on each side within [0, limit), the clear stretch narrower.
        Span widened(int by, int limit) const {
            if (isEmpty()) return {};
            return {std::max(0, from - by), std::min(limit, to + by), clearFrom + by, clearTo - by};
        }
        // The gaps between reduced pixels' centres (gap k between pixels k - 1 and k) that its
        // pixels reach.
        Span gapsReached() const {
            if (isEmpty()) return {};
            return {from, to + 1, clearFrom + 1, clearTo};
        }
        // Hands each stretch [from, to) that may hold anything to `visit`, left to right.
        template <typename Visit>
        void forEachStretch(Visit visit) const {
            if (isEmpty()) return;
            if (clearFrom >= clearTo) return visit(from, to);
            if (from < std::min(to, clearFrom)) visit(from, std::min(to, clearFrom));
            if (std::max(from, clearTo) < to) visit(std::max(from, clearTo), to);
        }
    };

    // Row `y`'s pixel `x`, or one of the kernel's reach of clear pixels either side of it.
    float* sumsAt(int x, int y) {
        return sums_.data() + (std::ptrdiff_t(y) * (size_.width() + 2 * reach_) + reach_ + x) * 4;
    }
    // Clears what the last frame wrote, so that every buffer is clear.
    void clearLastFrame();
    void blurAcross();
    void blurDownAndRound();
    void widenRows();
    void growDown(QImage& layer) const;

    int factor_ = 1;
    int reach_ = 0;  // of the kernel, in reduced pixels
    double opacity_ = 1;
    QSize fullSize_, size_;
    std::vector<float> kernel_;
    // Each stage's rows are kept clear outside their spans, so that only those need clearing for
    // the next frame, whatever its size. Premultiplied channels in 0...255, four to a pixel: the
    // shapes, then blurred across.
    std::vector<float> sums_, blurredAcross_;
    std::vector<Span> filled_, blurredSpans_;
    std::vector<QPointF> reduced_;
    AreaCoverage coverage_;
    // The blurred glow, four 16-bit channels to a pixel, a copy of the edge pixel on either side
    // of each row so that the edges need no case of their own; written whole every frame.
    std::vector<std::uint16_t> rounded_;
    std::vector<Span> glowSpans_;
    // Each reduced row grown across to the full width and factor / 2 pixels more on either side,
    // its channels in 1/(2 factor)ths; spans of gaps.
    std::vector<std::uint16_t> widened_;
    std::vector<Span> widenedSpans_;
};

}  // namespace tellhaven
