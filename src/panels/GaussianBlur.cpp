#include "panels/GaussianBlur.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tellhaven {

namespace {

// A pixel's four channels spread to 16 bits each, so that sums and small weighted sums of pixels
// (up to 257 of them at full strength) take one integer operation for all four channels.
std::uint64_t widePixel(QRgb pixel) {
    std::uint64_t v = pixel;
    v = (v | (v << 16)) & 0x0000ffff0000ffffu;
    return (v | (v << 8)) & 0x00ff00ff00ff00ffu;
}

// Back to a pixel; each channel must be below 256.
QRgb narrowPixel(std::uint64_t v) {
    v = (v | (v >> 8)) & 0x0000ffff0000ffffu;
    return QRgb((v | (v >> 16)) & 0xffffffffu);
}

// Each 16-bit channel shifted right by `bits`.
std::uint64_t shiftedChannels(std::uint64_t v, int bits) {
    const std::uint64_t keep = 0xffffu >> bits;
    return (v >> bits) & (keep | keep << 16 | keep << 32 | keep << 48);
}

// Three box blurs in a row approximate a Gaussian closely; these are their widths for `sigma`.
std::array<int, 3> boxWidths(double sigma) {
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 4.0 * 3 * lower - 3.0 * 3) /
                                (-4.0 * lower - 4));
    std::array<int, 3> widths{};
    for (int i = 0; i < 3; ++i) widths[i] = i < m ? lower : upper;
    return widths;
}

// An image being blurred: each pixel's channels spread to 16 bits for the whole run of passes,
// so that each pass adds and subtracts all four at once.
struct WideImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint64_t> pixels;

    std::uint64_t* row(int y) { return pixels.data() + std::ptrdiff_t(y) * width; }
};

// Each channel of a sum over `width` pixels divided by the width, truncated: a multiply by the
// reciprocal in 65536ths, two channels at a time in 32-bit halves. It is exact for boxes up to 16
// wide and at most one step high beyond.
class BoxMean {
public:
    explicit BoxMean(int width) : reciprocal_((65536u + std::uint32_t(width) - 1) / std::uint32_t(width)) {}

    std::uint64_t operator()(std::uint64_t sum) const {
        constexpr std::uint64_t halves = 0x0000ffff0000ffffu;
        const std::uint64_t even = (((sum & halves) * reciprocal_) >> 16) & halves;
        const std::uint64_t odd = ((((sum >> 16) & halves) * reciprocal_) >> 16) & halves;
        return even | (odd << 16);
    }

private:
    std::uint64_t reciprocal_;
};

// One running-sum box pass along each row; `scratch` holds the row between clear margins.
void boxPassAcross(WideImage& image, int radius, std::vector<std::uint64_t>& scratch) {
    const int w = image.width;
    const BoxMean mean(2 * radius + 1);
    scratch.assign(std::size_t(w + 2 * radius), 0);
    for (int y = 0; y < image.height; ++y) {
        std::uint64_t* line = image.row(y);
        std::copy(line, line + w, scratch.begin() + radius);
        std::uint64_t sum = 0;
        for (int i = 0; i < 2 * radius; ++i) sum += scratch[std::size_t(i)];
        for (int x = 0; x < w; ++x) {
            sum += scratch[std::size_t(x + 2 * radius)];
            line[x] = mean(sum);
            sum -= scratch[std::size_t(x)];
        }
    }
}

// The same down each column, a whole row at a time so that memory is read in order.
void boxPassDown(WideImage& image, int radius, std::vector<std::uint64_t>& source, std::vector<std::uint64_t>& sums) {
    const int w = image.width, h = image.height;
    const BoxMean mean(2 * radius + 1);
    source = image.pixels;
    auto row = [&](int y) { return source.data() + std::ptrdiff_t(y) * w; };
    sums.assign(std::size_t(w), 0);
    for (int y = 0; y < std::min(radius, h); ++y)
        for (int x = 0; x < w; ++x) sums[std::size_t(x)] += row(y)[x];
    for (int y = 0; y < h; ++y) {
        if (y + radius < h)
            for (int x = 0; x < w; ++x) sums[std::size_t(x)] += row(y + radius)[x];
        std::uint64_t* line = image.row(y);
        for (int x = 0; x < w; ++x) line[x] = mean(sums[std::size_t(x)]);
        if (y - radius >= 0)
            for (int x = 0; x < w; ++x) sums[std::size_t(x)] -= row(y - radius)[x];
    }
}

void blur(WideImage& image, double sigma) {
    if (sigma < 0.5) return;
    std::vector<std::uint64_t> scratch;
    std::vector<std::uint64_t> sums;
    for (int boxWidth : boxWidths(sigma)) {
        // No wider than the channels' 16 bits can sum.
        const int radius = (std::min(boxWidth, 257) - 1) / 2;
        boxPassAcross(image, radius, scratch);
        boxPassDown(image, radius, scratch, sums);
    }
}

// `image` at `opacity`, each channel times the opacity in 256ths.
WideImage widened(const QImage& image, double opacity) {
    WideImage wide{image.width(), image.height(), {}};
    wide.pixels.resize(std::size_t(wide.width) * std::size_t(wide.height));
    const std::uint64_t factor = std::uint64_t(std::lround(opacity * 256));
    const std::uint64_t rounding = widePixel(0x80808080u);
    for (int y = 0; y < wide.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint64_t* row = wide.row(y);
        for (int x = 0; x < wide.width; ++x) row[x] = shiftedChannels(widePixel(line[x]) * factor + rounding, 8);
    }
    return wide;
}

void narrowInto(WideImage& wide, QImage& image) {
    for (int y = 0; y < wide.height; ++y) {
        const std::uint64_t* line = wide.row(y);
        std::transform(line, line + wide.width, reinterpret_cast<QRgb*>(image.scanLine(y)), narrowPixel);
    }
}

}  // namespace

void gaussianBlur(QImage& image, double sigma) {
    if (image.isNull()) return;
    WideImage wide = widened(image, 1);
    blur(wide, sigma);
    narrowInto(wide, image);
}

void blurInto(const QImage& image, QImage& blurred, double sigma, double opacity) {
    if (blurred.size() != image.size()) blurred = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(image.devicePixelRatio());
    WideImage wide = widened(image, opacity);
    blur(wide, sigma);
    narrowInto(wide, blurred);
}

void paintBlurred(QPainter& painter, const QRectF& area, double radius, const std::function<void(QPainter&)>& draw) {
    const QTransform world = painter.worldTransform();
    const double scale = std::sqrt(std::abs(world.determinant()));
    if (scale <= 0) return;
    const double margin = 3 * radius;
    const QRect target = world.mapRect(area.adjusted(-margin, -margin, margin, margin)).toAlignedRect();
    if (target.isEmpty()) return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    QImage layer((QSizeF(target.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.setTransform(world * QTransform::fromTranslate(-target.x(), -target.y()));
        draw(layerPainter);
    }
    gaussianBlur(layer, radius * scale * ratio);
    painter.save();
    painter.resetTransform();
    painter.drawImage(target.topLeft(), layer);
    painter.restore();
}

}  // namespace tellhaven
