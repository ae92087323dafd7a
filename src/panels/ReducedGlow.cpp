#include "panels/ReducedGlow.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tellhaven {

namespace {

// What a box of `factor` pixels adds to the blur's variance, and what drawing the picture grown
// back (linear between pixel centres) adds, both in full pixels squared.
double spreadOfScaling(int factor) {
    const double f = factor;
    return (f * f - 1) / 12 + f * f / 6;
}

}  // namespace

bool ReducedGlow::wideEnough(double sigma, int factor) {
    // The reduced blur must keep a sigma of at least one reduced pixel for its kernel to be smooth.
    return sigma * sigma - spreadOfScaling(factor) >= double(factor * factor);
}

void ReducedGlow::reset(QSize fullSize, int factor, double sigma, double opacity) {
    factor_ = factor;
    opacity_ = opacity;
    size_ = fullSize / factor;
    sums_.assign(std::size_t(size_.width() * size_.height() * 4), 0.0f);
    const double reducedSigma = std::sqrt(std::max(sigma * sigma - spreadOfScaling(factor), 0.0)) / factor;
    const int reach = std::max(1, int(std::ceil(3 * reducedSigma)));
    kernel_.assign(std::size_t(2 * reach + 1), 0.0f);
    double total = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel_[std::size_t(i + reach)] = float(std::exp(-i * i / (2 * reducedSigma * reducedSigma)));
        total += kernel_[std::size_t(i + reach)];
    }
    for (float& weight : kernel_) weight = float(weight / total);
}

void ReducedGlow::addShape(const std::vector<QPointF>& outline, QRgb color) {
    reduced_.clear();
    double left = size_.width(), top = size_.height(), right = 0, bottom = 0;
    for (const QPointF& point : outline) {
        const QPointF p = point / factor_;
        reduced_.push_back(p);
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    const QRect box = QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                            QPoint(int(std::ceil(right)), int(std::ceil(bottom))))
                          .intersected(QRect(QPoint(0, 0), size_));
    if (box.isEmpty()) return;
    coverage_.reset(box);
    coverage_.addOutline(reduced_);
    const float channels[4] = {float(qBlue(color)), float(qGreen(color)), float(qRed(color)), float(qAlpha(color))};
    coverage_.forEachCovered([&](int x, int y, int cover) {
        float* pixel = sums_.data() + std::ptrdiff_t(y * size_.width() + x) * 4;
        const float share = float(cover) / 255;
        for (int c = 0; c < 4; ++c) pixel[c] += channels[c] * share;
    });
}

// One pass of the kernel along `lines` lines of `length` pixels, lines `step` floats apart and
// pixels `lineStep` apart in a line; beyond the edges it is clear.
void ReducedGlow::blurAlong(const float* source, float* target, int lines, int length, int step, int lineStep) const {
    const int reach = int(kernel_.size() / 2);
    for (int line = 0; line < lines; ++line) {
        const float* in = source + std::ptrdiff_t(line) * step;
        float* out = target + std::ptrdiff_t(line) * step;
        for (int i = 0; i < length; ++i) {
            float sum[4] = {0, 0, 0, 0};
            const int from = std::max(0, i - reach), to = std::min(length - 1, i + reach);
            for (int j = from; j <= to; ++j) {
                const float weight = kernel_[std::size_t(j - i + reach)];
                const float* pixel = in + std::ptrdiff_t(j) * lineStep;
                for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
            }
            float* pixel = out + std::ptrdiff_t(i) * lineStep;
            for (int c = 0; c < 4; ++c) pixel[c] = sum[c];
        }
    }
}

void ReducedGlow::growInto(QImage& layer) {
    const int width = size_.width(), height = size_.height();
    scratch_.resize(sums_.size());
    blurAlong(sums_.data(), scratch_.data(), height, width, width * 4, 4);  // across each row
    blurAlong(scratch_.data(), sums_.data(), width, height, 4, width * 4);  // down each column
    const float scale = float(opacity_);
    pixels_.resize(std::size_t(width * height));
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        auto channel = [&](int c) { return std::uint64_t(std::clamp(int(sums_[i * 4 + c] * scale + 0.5f), 0, 255)); };
        const std::uint64_t alpha = channel(3);
        // Blue, green, red and alpha, each in 16 bits, as a premultiplied pixel's bytes lie.
        pixels_[i] = std::min(channel(0), alpha) | std::min(channel(1), alpha) << 16 |
                     std::min(channel(2), alpha) << 32 | alpha << 48;
    }
    // A full pixel's centre lies between two reduced ones: `nearer` is the one its pixel belongs to
    // or its neighbour, with weights in 1/(2 factor)ths: (2k + 1) for the far one.
    const int f = factor_, steps = 2 * f;
    auto sources = [f](int i, int count) {
        const int reduced = i / f, phase = i % f;
        // The centre of full pixel i lies at (i + 0.5) / f - 0.5 reduced pixels.
        const int offset = 2 * phase + 1 - f;  // in 1/(2f)ths from the reduced centre
        const int other = std::clamp(offset < 0 ? reduced - 1 : reduced + 1, 0, count - 1);
        return std::tuple{reduced, other, std::abs(offset)};
    };
    column_.resize(std::size_t(width));
    if (int(across_.size()) != layer.width() || acrossFactor_ != factor_) {
        acrossFactor_ = factor_;
        across_.clear();
        for (int x = 0; x < layer.width(); ++x) {
            const auto [column, otherColumn, weight] = sources(x, width);
            across_.push_back({column, otherColumn, std::uint64_t(steps - weight), std::uint64_t(weight)});
        }
    }
    const int shift = 2 * int(std::log2(steps));  // both weights' denominators
    const std::uint64_t rounding = (std::uint64_t(1) << (shift - 1)) * 0x0001000100010001u;
    for (int y = 0; y < layer.height(); ++y) {
        const auto [row, otherRow, rowWeight] = sources(y, height);
        const std::uint64_t* nearLine = pixels_.data() + std::ptrdiff_t(row) * width;
        const std::uint64_t* farLine = pixels_.data() + std::ptrdiff_t(otherRow) * width;
        for (int x = 0; x < width; ++x)
            column_[std::size_t(x)] = std::uint64_t(steps - rowWeight) * nearLine[x] + std::uint64_t(rowWeight) * farLine[x];
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const Blend& blend = across_[std::size_t(x)];
            const std::uint64_t sum = blend.nearWeight * column_[std::size_t(blend.nearer)] +
                                      blend.farWeight * column_[std::size_t(blend.farther)] + rounding;
            const std::uint64_t v = (sum >> shift) & 0x00ff00ff00ff00ffu;
            line[x] = QRgb((v & 0xff) | (v >> 8 & 0xff00) | (v >> 16 & 0xff0000) | (v >> 24 & 0xff000000));
        }
    }
}

}  // namespace tellhaven
