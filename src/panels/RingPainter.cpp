#include "panels/RingPainter.h"

#include "panels/GaussianBlur.h"
#include "panels/RingVisualizer.h"

#include <QPainter>

#include <cmath>
#include <cstdint>

namespace tellhaven {

namespace {

// Places a dot is kept at within a pixel, across and down: as fine as the raster engine places
// an edge, so a kept dot covers the same as a drawn one.
constexpr int subpixels = 64;

// Each channel of a premultiplied `color` times `alpha` / 255, rounded as the raster engine does.
QRgb times(QRgb color, int alpha) {
    std::uint32_t redBlue = (color & 0xff00ff) * std::uint32_t(alpha);
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t alphaGreen = ((color >> 8) & 0xff00ff) * std::uint32_t(alpha);
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return redBlue | alphaGreen;
}

QRgb over(QRgb source, QRgb destination) { return source + times(destination, 255 - qAlpha(source)); }

}  // namespace

void RingPainter::paint(QPainter& painter, QPointF centre, double scale, double reach,
                        const std::vector<RingSpoke>& spokes) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    // The layers: a square of whole device pixels round the centre, an even number wide.
    const QPointF middle = centre * ratio;
    const int half = int(std::ceil((reach + glowReach) * scale * ratio)) + 1;
    const QPoint origin(int(std::floor(middle.x())) - half, int(std::floor(middle.y())) - half);
    const QSize side(2 * half + 2, 2 * half + 2);
    if (spokes_.size() != side) spokes_ = QImage(side, QImage::Format_ARGB32_Premultiplied);
    spokes_.setDevicePixelRatio(ratio);
    spokes_.fill(Qt::transparent);

    const QPointF inLayer = middle - QPointF(origin);
    drawLines(inLayer / ratio, scale, spokes);
    stampDots(inLayer, scale * ratio, spokes);
    blurInto(spokes_, glow_, glowRadius * scale * ratio, glowOpacity);

    const QPointF topLeft = QPointF(origin) / ratio;
    painter.drawImage(topLeft, glow_);
    painter.drawImage(topLeft, spokes_);
}

void RingPainter::drawLines(QPointF centre, double scale, const std::vector<RingSpoke>& spokes) {
    QPainter painter(&spokes_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.scale(scale, scale);
    for (const RingSpoke& spoke : spokes) {
        if (spoke.isDot()) continue;
        const QPointF direction(std::cos(spoke.angle), std::sin(spoke.angle));
        QPen pen(spoke.color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawLine(direction * RingVisualizer::radius, direction * (RingVisualizer::radius + spoke.length));
    }
}

void RingPainter::stampDots(QPointF centre, double unit, const std::vector<RingSpoke>& spokes) {
    if (dotUnit_ != unit) forgetDots(unit);
    for (const RingSpoke& spoke : spokes) {
        if (!spoke.isDot()) continue;
        const QPointF direction(std::cos(spoke.angle), std::sin(spoke.angle));
        stampDot(centre + direction * RingVisualizer::radius * unit, qPremultiply(spoke.color.rgba()));
    }
}

void RingPainter::forgetDots(double unit) {
    dotUnit_ = unit;
    dotSide_ = int(std::ceil(lineWidth * unit)) + 3;
    dotCoverage_.assign(std::size_t(subpixels * subpixels * dotSide_ * dotSide_), 0);
    dotDrawn_.assign(std::size_t(subpixels * subpixels), false);
}

const uchar* RingPainter::dotCoverage(int across, int down) {
    const std::size_t index = std::size_t(across + down * subpixels);
    uchar* coverage = dotCoverage_.data() + index * std::size_t(dotSide_ * dotSide_);
    if (!dotDrawn_[index]) {
        dotDrawn_[index] = true;
        QImage dot(coverage, dotSide_, dotSide_, dotSide_, QImage::Format_Alpha8);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const double middle = dotSide_ / 2;
        // Drawn at the scale of the ring, as the raster engine would draw the dot itself: it
        // flattens a curve finer the more it is enlarged.
        painter.translate(middle + double(across) / subpixels, middle + double(down) / subpixels);
        painter.scale(dotUnit_, dotUnit_);
        painter.drawEllipse(QPointF(0, 0), lineWidth / 2, lineWidth / 2);
    }
    return coverage;
}

void RingPainter::stampDot(QPointF centre, QRgb color) {
    int x = int(std::floor(centre.x())), y = int(std::floor(centre.y()));
    int across = int(std::lround((centre.x() - x) * subpixels)), down = int(std::lround((centre.y() - y) * subpixels));
    if (across == subpixels) across = 0, ++x;
    if (down == subpixels) down = 0, ++y;
    const uchar* coverage = dotCoverage(across, down);
    const QPoint corner(x - dotSide_ / 2, y - dotSide_ / 2);
    const QRect place = QRect(corner, QSize(dotSide_, dotSide_)).intersected(spokes_.rect());
    for (int row = place.top(); row <= place.bottom(); ++row) {
        const uchar* cover = coverage + (row - corner.y()) * dotSide_ + (place.left() - corner.x());
        auto* line = reinterpret_cast<QRgb*>(spokes_.scanLine(row)) + place.left();
        for (int column = 0; column < place.width(); ++column)
            if (cover[column]) line[column] = over(times(color, cover[column]), line[column]);
    }
}

}  // namespace tellhaven
