#include "panels/GaussianBlur.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tellhaven {

namespace {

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

// One running-sum box pass over `count` premultiplied pixels, `stride` apart; edges read as clear.
void boxPass(QRgb* line, int count, int stride, int radius, std::vector<QRgb>& scratch) {
    scratch.resize(count);
    for (int i = 0; i < count; ++i) scratch[i] = line[i * stride];
    const int width = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](int index, int sign) {
        if (index < 0 || index >= count) return;
        const QRgb p = scratch[index];
        sum[0] += sign * qAlpha(p);
        sum[1] += sign * qRed(p);
        sum[2] += sign * qGreen(p);
        sum[3] += sign * qBlue(p);
    };
    for (int i = -radius; i < radius; ++i) add(i, 1);
    for (int i = 0; i < count; ++i) {
        add(i + radius, 1);
        line[i * stride] = qRgba(sum[1] / width, sum[2] / width, sum[3] / width, sum[0] / width);
        add(i - radius, -1);
    }
}

void blur(QImage& image, double sigma) {
    if (sigma < 0.5) return;
    std::vector<QRgb> scratch;
    const int w = image.width(), h = image.height();
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    const int stride = int(image.bytesPerLine() / sizeof(QRgb));
    for (int boxWidth : boxWidths(sigma)) {
        const int radius = (boxWidth - 1) / 2;
        for (int y = 0; y < h; ++y) boxPass(pixels + y * stride, w, 1, radius, scratch);
        for (int x = 0; x < w; ++x) boxPass(pixels + x, h, stride, radius, scratch);
    }
}

}  // namespace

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
    blur(layer, radius * scale * ratio);
    painter.save();
    painter.resetTransform();
    painter.drawImage(target.topLeft(), layer);
    painter.restore();
}

}  // namespace tellhaven
