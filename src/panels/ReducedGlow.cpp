#include "panels/ReducedGlow.h"

#include <algorithm>
#include <cmath>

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

const QImage& ReducedGlow::blurred() {
    const int width = size_.width(), height = size_.height();
    scratch_.resize(sums_.size());
    blurAlong(sums_.data(), scratch_.data(), height, width, width * 4, 4);  // across each row
    blurAlong(scratch_.data(), sums_.data(), width, height, 4, width * 4);  // down each column
    if (image_.size() != size_) image_ = QImage(size_, QImage::Format_ARGB32_Premultiplied);
    const float scale = float(opacity_);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const float* pixel = sums_.data() + std::ptrdiff_t(y) * width * 4;
        for (int x = 0; x < width; ++x, pixel += 4) {
            auto channel = [&](int c) { return std::clamp(int(pixel[c] * scale + 0.5f), 0, 255); };
            const int alpha = channel(3);
            line[x] = qRgba(std::min(channel(2), alpha), std::min(channel(1), alpha), std::min(channel(0), alpha), alpha);
        }
    }
    return image_;
}

}  // namespace tellhaven
