#include "panels/ReducedGlow.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace tellhaven {

// The glow's channels are kept blue, green, red, alpha, as a premultiplied pixel's bytes lie.
static_assert(std::endian::native == std::endian::little);

namespace {

// What a box of `factor` pixels adds to the blur's variance, and what drawing the picture grown
// back (linear between pixel centres) adds, both in full pixels squared.
double spreadOfScaling(int factor) {
    const double f = factor;
    return (f * f - 1) / 12 + f * f / 6;
}

// The kernel's taps weighed and summed for `count` pixels side by side: the first tap of the
// first pixel at `in`, the taps `step` floats apart. Several pixels at once keep the sums apart so
// that none waits for the one before.
template <int count>
void weighPixels(const float* __restrict in, std::ptrdiff_t step, const float* __restrict kernel, int taps,
                 float* __restrict out) {
    std::array<std::array<float, 4>, count> sums{};
    for (int t = 0; t < taps; ++t, in += step) {
        const float weight = kernel[t];
#pragma GCC unroll 4  // keeps the sums in registers
        for (int p = 0; p < count; ++p)
            for (int c = 0; c < 4; ++c) sums[std::size_t(p)][std::size_t(c)] += weight * in[4 * p + c];
    }
    for (int p = 0; p < count; ++p)
        for (int c = 0; c < 4; ++c) out[4 * p + c] = sums[std::size_t(p)][std::size_t(c)];
}

// Scales `count` pixels' channels by `scale` and rounds them to bytes, none above the alpha: a
// premultiplied pixel can show no more. The sums are never negative.
void roundPixels(const float* __restrict sums, int count, float scale, std::uint16_t* __restrict out) {
    for (int p = 0; p < count; ++p, sums += 4, out += 4) {
        float channels[4];
        for (int c = 0; c < 4; ++c) channels[c] = std::min(sums[c] * scale + 0.5f, 255.0f);
        for (int c = 0; c < 4; ++c) out[c] = std::uint16_t(int(std::min(channels[c], channels[3])));
    }
}

// Grows the reduced pixels of one row across, over the gaps [from, to) between their centres (gap
// k between pixels k - 1 and k). The full pixel k places into a gap lies (2k + 1) / (2 factor) of
// the way, and so takes the two pixels' channels in 1/(2 factor)ths. `rounded` starts at the copy
// left of the row, `widened` factor / 2 pixels left of it.
template <int factor>
void widenRow(const std::uint16_t* __restrict rounded, std::uint16_t* __restrict widened, int from, int to) {
    for (int gap = from; gap < to; ++gap) {
        const std::uint16_t* left = rounded + 4 * gap;
        const std::uint16_t* right = left + 4;
        std::uint16_t* out = widened + 4 * factor * gap;
        for (int k = 0; k < factor; ++k)
            for (int c = 0; c < 4; ++c)
                out[4 * k + c] = std::uint16_t((2 * factor - 2 * k - 1) * left[c] + (2 * k + 1) * right[c]);
    }
}

// Weighs two widened rows' channels into bytes, four pixels at a time so that the compiler does
// each four at once.
void blendRows(const std::uint16_t* __restrict upper, const std::uint16_t* __restrict lower,
               std::uint8_t* __restrict out, int channels, int upperWeight, int lowerWeight, int shift) {
    const int rounding = 1 << (shift - 1);
    auto blend = [=](int upperChannel, int lowerChannel) {
        return std::uint8_t(std::uint16_t(upperWeight * upperChannel + lowerWeight * lowerChannel + rounding) >> shift);
    };
    int left = channels;
    for (; left >= 16; left -= 16, upper += 16, lower += 16, out += 16)
        for (int i = 0; i < 16; ++i) out[i] = blend(upper[i], lower[i]);
    for (int i = 0; i < left; ++i) out[i] = blend(upper[i], lower[i]);
}

}  // namespace

bool ReducedGlow::wideEnough(double sigma, int factor) {
    // The reduced blur must keep a sigma of at least one reduced pixel for its kernel to be smooth.
    return sigma * sigma - spreadOfScaling(factor) >= double(factor * factor);
}

void ReducedGlow::reset(QSize fullSize, int factor, double sigma, double opacity) {
    clearLastFrame();
    factor_ = factor;
    fullSize_ = fullSize;
    size_ = fullSize / factor;
    opacity_ = opacity;
    const double reducedSigma = std::sqrt(std::max(sigma * sigma - spreadOfScaling(factor), 0.0)) / factor;
    reach_ = std::max(1, int(std::ceil(3 * reducedSigma)));
    kernel_.assign(std::size_t(2 * reach_ + 1), 0.0f);
    double total = 0;
    for (int i = -reach_; i <= reach_; ++i) {
        kernel_[std::size_t(i + reach_)] = float(std::exp(-i * i / (2 * reducedSigma * reducedSigma)));
        total += kernel_[std::size_t(i + reach_)];
    }
    for (float& weight : kernel_) weight = float(weight / total);
    // All clear, the buffers can take any new shape without clearing it, in the memory they have.
    const int width = size_.width(), height = size_.height();
    sums_.resize(std::size_t((width + 2 * reach_) * height * 4));
    blurredAcross_.resize(std::size_t(width * height * 4));
    rounded_.resize(std::size_t((width + 2) * height * 4));
    widened_.resize(std::size_t((fullSize.width() + factor) * height * 4));
    for (auto* spans : {&filled_, &blurredSpans_, &glowSpans_, &widenedSpans_}) spans->resize(std::size_t(height));
}

// In the last frame's shape, before reset gives the buffers the next one.
void ReducedGlow::clearLastFrame() {
    const int width = size_.width(), widenedWidth = fullSize_.width() + factor_;
    for (int y = 0; y < size_.height(); ++y) {
        Span& filled = filled_[std::size_t(y)];
        filled.forEachStretch([&](int from, int to) { std::fill(sumsAt(from, y), sumsAt(to, y), 0.0f); });
        filled = {};
        Span& blurred = blurredSpans_[std::size_t(y)];
        float* blurredRow = blurredAcross_.data() + std::ptrdiff_t(y) * width * 4;
        blurred.forEachStretch([&](int from, int to) { std::fill(blurredRow + from * 4, blurredRow + to * 4, 0.0f); });
        blurred = {};
        Span& gaps = widenedSpans_[std::size_t(y)];
        std::uint16_t* widenedRow = widened_.data() + std::ptrdiff_t(y) * widenedWidth * 4;
        gaps.forEachStretch([&](int from, int to) {
            std::fill(widenedRow + factor_ * from * 4, widenedRow + factor_ * to * 4, std::uint16_t(0));
        });
        gaps = {};
    }
}

void ReducedGlow::addShape(const std::vector<QPointF>& outline, QRgb color) {
    reduced_.clear();
    double left = size_.width(), top = size_.height(), right = 0, bottom = 0;
    const double reduction = 1.0 / factor_;  // exact: the factor is a power of two
    for (const QPointF& point : outline) {
        const QPointF p = point * reduction;
        reduced_.push_back(p);
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    const QRect box = QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                            QPoint(int(std::ceil(right)), int(std::ceil(bottom))))
                          .intersected(QRect(QPoint(0, 0), size_));
    if (box.isEmpty()) return;
    // What it leaves clear round the middle: all on the side it is not on.
    const int middle = size_.width() / 2;
    Span columns{box.left(), box.right() + 1};
    if (columns.to <= middle)
        columns.clearFrom = columns.to, columns.clearTo = size_.width();
    else if (columns.from > middle)
        columns.clearTo = columns.from;
    for (int y = box.top(); y <= box.bottom(); ++y) filled_[std::size_t(y)] = filled_[std::size_t(y)].joined(columns);
    coverage_.reset(box);
    coverage_.addOutline(reduced_);
    static const std::array<float, 256> shares = [] {
        std::array<float, 256> result;
        for (std::size_t cover = 0; cover < result.size(); ++cover) result[cover] = float(cover) / 255;
        return result;
    }();
    const float channels[4] = {float(qBlue(color)), float(qGreen(color)), float(qRed(color)), float(qAlpha(color))};
    coverage_.forEachCovered([&](int x, int y, int cover) {
        float* pixel = sumsAt(x, y);
        for (int c = 0; c < 4; ++c) pixel[c] += channels[c] * shares[std::size_t(cover)];
    });
}

void ReducedGlow::growInto(QImage& layer) {
    Q_ASSERT(layer.size() == fullSize_ && layer.format() == QImage::Format_ARGB32_Premultiplied);
    blurAcross();
    blurDownAndRound();
    widenRows();
    growDown(layer);
}

void ReducedGlow::blurAcross() {
    const int width = size_.width(), taps = int(kernel_.size());
    for (int y = 0; y < size_.height(); ++y) {
        const float* firstTap = sumsAt(-reach_, y);
        float* row = blurredAcross_.data() + std::ptrdiff_t(y) * width * 4;
        Span& span = blurredSpans_[std::size_t(y)];
        span = filled_[std::size_t(y)].widened(reach_, width);
        span.forEachStretch([&](int from, int to) {
            int x = from;
            for (; x + 4 <= to; x += 4) weighPixels<4>(firstTap + x * 4, 4, kernel_.data(), taps, row + x * 4);
            for (; x < to; ++x) weighPixels<1>(firstTap + x * 4, 4, kernel_.data(), taps, row + x * 4);
        });
    }
}

void ReducedGlow::blurDownAndRound() {
    const int width = size_.width(), height = size_.height(), middle = width / 2;
    const float scale = float(opacity_);
    for (int y = 0; y < height; ++y) {
        // Beyond the top and bottom the glow is clear.
        const int top = std::max(0, y - reach_), bottom = std::min(height - 1, y + reach_);
        Span band;
        for (int j = top; j <= bottom; ++j) band = band.joined(blurredSpans_[std::size_t(j)]);
        std::uint16_t* row = rounded_.data() + std::ptrdiff_t(y) * (width + 2) * 4 + 4;
        std::fill(row - 4, row + (width + 1) * 4, std::uint16_t(0));
        Span glow{0, 0, 0, width};  // all clear until a pixel shows
        auto round = [&](int x, int count, const float* sums) {
            roundPixels(sums, count, scale, row + x * 4);
            Span seen = glow;
            for (int end = x + count; x < end; ++x) {
                if (row[x * 4 + 3] == 0) continue;  // premultiplied: all clear
                if (seen.isEmpty()) seen.from = x;
                seen.to = x + 1;
                if (x < middle)
                    seen.clearFrom = x + 1;
                else
                    seen.clearTo = std::min(seen.clearTo, x);
            }
            glow = seen;
        };
        const float* firstTap = blurredAcross_.data() + std::ptrdiff_t(top) * width * 4;
        const float* kernel = kernel_.data() + (top - y + reach_);
        const int taps = bottom - top + 1;
        band.forEachStretch([&](int from, int to) {
            float sums[16];
            int x = from;
            for (; x + 4 <= to; x += 4) {
                weighPixels<4>(firstTap + x * 4, width * 4, kernel, taps, sums);
                round(x, 4, sums);
            }
            for (; x < to; ++x) {
                weighPixels<1>(firstTap + x * 4, width * 4, kernel, taps, sums);
                round(x, 1, sums);
            }
        });
        std::copy(row, row + 4, row - 4);
        std::copy(row + (width - 1) * 4, row + width * 4, row + width * 4);
        glowSpans_[std::size_t(y)] = glow;
    }
}

void ReducedGlow::widenRows() {
    const int f = factor_, width = size_.width();
    for (int y = 0; y < size_.height(); ++y) {
        const std::uint16_t* rounded = rounded_.data() + std::ptrdiff_t(y) * (width + 2) * 4;
        std::uint16_t* widened = widened_.data() + std::ptrdiff_t(y) * (fullSize_.width() + f) * 4;
        Span& gaps = widenedSpans_[std::size_t(y)];
        gaps = glowSpans_[std::size_t(y)].gapsReached();
        gaps.forEachStretch([&](int from, int to) {
            if (f == 4)
                widenRow<4>(rounded, widened, from, to);
            else
                widenRow<2>(rounded, widened, from, to);
        });
    }
}

void ReducedGlow::growDown(QImage& layer) const {
    const int f = factor_, half = f / 2, width = fullSize_.width(), lastRow = size_.height() - 1;
    const int shift = 2 * std::countr_zero(unsigned(2 * f));  // both weights' denominators
    const std::ptrdiff_t widenedRow = (width + f) * 4;
    uchar* const bits = layer.bits();
    const qsizetype stride = layer.bytesPerLine();
    for (int y = 0; y < fullSize_.height(); ++y) {
        // Between the centres of reduced rows `above` and `above + 1`, `phase` full rows past the middle.
        const int above = (y + half) / f - 1, phase = (y + half) % f;
        const int upper = std::max(above, 0), lower = std::min(above + 1, lastRow);
        const Span gaps = widenedSpans_[std::size_t(upper)].joined(widenedSpans_[std::size_t(lower)]);
        // The full pixels of gap k lie from k factor - half on.
        Span pixels;
        if (!gaps.isEmpty()) {
            pixels = {std::max(0, f * gaps.from - half), std::min(width, f * gaps.to - half),
                      f * gaps.clearFrom - half, f * gaps.clearTo - half};
        }
        const std::uint16_t* upperRow = widened_.data() + upper * widenedRow + half * 4;
        const std::uint16_t* lowerRow = widened_.data() + lower * widenedRow + half * 4;
        uchar* line = bits + y * stride;
        int cleared = 0;
        pixels.forEachStretch([&](int from, int to) {
            std::memset(line + cleared * 4, 0, std::size_t(from - cleared) * 4);
            blendRows(upperRow + from * 4, lowerRow + from * 4, line + from * 4, (to - from) * 4, 2 * f - 2 * phase - 1,
                      2 * phase + 1, shift);
            cleared = to;
        });
        std::memset(line + cleared * 4, 0, std::size_t(width - cleared) * 4);
    }
}

}  // namespace tellhaven
