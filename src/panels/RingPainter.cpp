#include "panels/RingPainter.h"

#include "panels/GaussianBlur.h"
#include "panels/RingVisualizer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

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

// A pixel's channels sixteen bits apart, blue, green, red, alpha: room for a product with a cover.
std::uint64_t spread(QRgb pixel) { return (pixel & 0xff00ff) | (std::uint64_t(pixel & 0xff00ff00) << 24); }

// over(times(color, cover), pixel) for `spreadColor` = spread(color), rounded alike, with the four
// channels multiplied at once: the lines' edges blend thousands of pixels a frame.
QRgb coverOver(std::uint64_t spreadColor, int cover, QRgb pixel) {
    constexpr std::uint64_t low = 0x00ff00ff00ff00ff, half = 0x0080008000800080;
    auto divideBy255 = [](std::uint64_t v) { return (v + ((v >> 8) & low) + half) >> 8 & low; };
    const std::uint64_t source = divideBy255(spreadColor * std::uint64_t(cover));
    const std::uint64_t sum = source + divideBy255(spread(pixel) * (255 - (source >> 48)));
    return QRgb(sum & 0xff00ff) | QRgb(sum >> 24 & 0xff00ff00);
}

// `offset` turned a right angle anticlockwise on screen, exactly.
QPointF turnedBack(QPointF offset) { return {offset.y(), -offset.x()}; }

// The glow's shapes are coarse, an octagon for a dot and a rectangle for a line: at a quarter of
// the resolution a spoke is less than a pixel wide, and the blur sees only how much each covers.
// Each covers as much as its round shape drawn with 16 corners, which the glow's brightness is
// matched to; a unit circle so drawn covers this much.
const double roundArea = 8 * std::sin(std::numbers::pi / 8);

// A dot's outline around its centre, `radius` pixels wide, for the glow: an octagon.
void dotOutline(std::vector<QPointF>& outline, double radius) {
    static const std::array<QPointF, 8> corners = [] {
        const double octagonArea = 2 * std::numbers::sqrt2;  // of a unit radius
        const double scale = std::sqrt(roundArea / octagonArea);
        std::array<QPointF, 8> result;
        for (std::size_t i = 0; i < result.size(); ++i) {
            const double angle = std::numbers::pi * double(i) / 4;
            result[i] = QPointF(std::cos(angle), std::sin(angle)) * scale;
        }
        return result;
    }();
    outline.clear();
    for (const QPointF& corner : corners) outline.push_back(corner * radius);
}

// A line from the ring outwards, `length` long with round caps, `half` on each side, for the
// glow: a rectangle, each cap squared off.
void roughSpokeOutline(std::vector<QPointF>& outline, double length, QPointF direction, double half) {
    const QPointF across = QPointF(-direction.y(), direction.x()) * half;
    const double cap = roundArea / 4 * half;  // half the round area over the line's width
    outline.clear();
    outline.push_back(-direction * cap + across);
    outline.push_back(direction * (length + cap) + across);
    outline.push_back(direction * (length + cap) - across);
    outline.push_back(-direction * cap - across);
}

}  // namespace

void RingPainter::paint(QPainter& painter, QPointF centre, double scale, double reach,
                        const std::vector<RingSpoke>& spokes) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    const double unit = scale * ratio;
    const double sigma = glowRadius * unit;
    const int glowFactor = ReducedGlow::wideEnough(sigma, 4) ? 4 : ReducedGlow::wideEnough(sigma, 2) ? 2 : 1;
    const bool drawnAlready = drawn_ && drawn_->centre == centre && drawn_->scale == scale && drawn_->reach == reach &&
                              drawn_->ratio == ratio && drawn_->spokes == spokes;
    // The layers: a square of whole device pixels round the centre, an even number wide and a
    // whole number of the glow's pixels.
    const QPointF middle = centre * ratio;
    int half = int(std::ceil((reach + glowReach) * unit)) + 1;
    while ((2 * half + 2) % std::max(2, glowFactor)) ++half;
    const QPoint origin(int(std::floor(middle.x())) - half, int(std::floor(middle.y())) - half);
    const QSize side(2 * half + 2, 2 * half + 2);
    if (spokes_.size() != side) {
        // The size follows the levels from frame to frame: the memory is kept at the largest yet.
        layerPixels_.resize(std::max(layerPixels_.size(), std::size_t(side.width() * side.height())));
        spokes_ = QImage(reinterpret_cast<uchar*>(layerPixels_.data()), side.width(), side.height(),
                         side.width() * 4, QImage::Format_ARGB32_Premultiplied);
    }
    spokes_.setDevicePixelRatio(ratio);
    const QPointF inLayer = middle - QPointF(origin);
    const QPointF topLeft = QPointF(origin) / ratio;
    if (drawnAlready) {
        if (glowFactor == 1) painter.drawImage(topLeft, glow_);
        painter.drawImage(topLeft, spokes_);
        return;
    }
    if (!drawn_) drawn_.emplace();
    drawn_->centre = centre, drawn_->scale = scale, drawn_->reach = reach, drawn_->ratio = ratio;
    drawn_->spokes.assign(spokes.begin(), spokes.end());
    if (glowFactor > 1) {
        // One layer, the sharp spokes over their glow, drawn in one blend.
        reducedGlow_.reset(side, glowFactor, sigma, glowOpacity);
        addToGlow(inLayer, unit, spokes);
        reducedGlow_.growInto(spokes_);
        drawLines(inLayer, unit, spokes);
        stampDots(inLayer, unit, spokes);
        painter.drawImage(topLeft, spokes_);
        return;
    }
    spokes_.fill(Qt::transparent);
    drawLines(inLayer, unit, spokes);
    stampDots(inLayer, unit, spokes);
    blurInto(spokes_, glow_, sigma, glowOpacity);
    painter.drawImage(topLeft, glow_);
    painter.drawImage(topLeft, spokes_);
}

// The glow takes the spokes' shapes coarsely: the blur cannot tell.
void RingPainter::addToGlow(QPointF centre, double unit, const std::vector<RingSpoke>& spokes) {
    for (const RingSpoke& spoke : spokes) {
        const QPointF direction(std::cos(spoke.angle), std::sin(spoke.angle));
        if (spoke.isDot())
            dotOutline(outline_, lineWidth / 2);
        else
            roughSpokeOutline(outline_, spoke.length, direction, lineWidth / 2);
        const QPointF inner = centre + direction * RingVisualizer::radius * unit;
        for (QPointF& point : outline_) point = inner + point * unit;
        reducedGlow_.addShape(outline_, qPremultiply(spoke.color.rgba()));
    }
}

void RingPainter::drawLines(QPointF centre, double unit, const std::vector<RingSpoke>& spokes) {
    uchar* const layer = spokes_.bits();
    const qsizetype stride = spokes_.bytesPerLine();
    const double half = lineWidth / 2;
    // Flattened as the raster engine flattens a pen's caps: finer the more pixels to a point.
    const double tolerance = 0.25 / unit;
    for (const RingSpoke& spoke : spokes) {
        if (spoke.isDot()) continue;
        const QPointF direction(std::cos(spoke.angle), std::sin(spoke.angle));
        const QPointF along = direction * half, across(-along.y(), along.x());
        // The engine's flatness check keeps its verdicts when a curve turns by right angles, so
        // the four quarters of the caps share one quarter's corners, turned.
        capQuarter_.clear();
        capFlattening_.append(across, along, tolerance, capQuarter_);
        for (QPointF& corner : capQuarter_) corner *= unit;
        const QPointF inner = centre + direction * (RingVisualizer::radius * unit);
        const QPointF outer = centre + direction * ((RingVisualizer::radius + spoke.length) * unit);
        // The caps' corners lie on their circles, which so bound the outline.
        const double radius = half * unit;
        const QRect box = QRect(QPoint(int(std::floor(std::min(inner.x(), outer.x()) - radius)),
                                       int(std::floor(std::min(inner.y(), outer.y()) - radius))),
                                QPoint(int(std::ceil(std::max(inner.x(), outer.x()) + radius)),
                                       int(std::ceil(std::max(inner.y(), outer.y()) + radius))))
                              .intersected(spokes_.rect());
        lineCoverage_.reset(box);
        outline_.clear();
        outline_.push_back(inner + across * unit);
        outline_.push_back(outer + across * unit);
        for (const QPointF& corner : capQuarter_) outline_.push_back(outer + corner);
        for (const QPointF& corner : capQuarter_) outline_.push_back(outer + turnedBack(corner));
        outline_.push_back(inner - across * unit);
        for (const QPointF& corner : capQuarter_) outline_.push_back(inner - corner);
        for (const QPointF& corner : capQuarter_) outline_.push_back(inner - turnedBack(corner));
        lineCoverage_.addOutline(outline_);
        const QRgb color = qPremultiply(spoke.color.rgba());
        const std::uint64_t spreadColor = spread(color);
        // Inside the line an opaque colour replaces the pixel; no cover reaches 256.
        const int whole = qAlpha(color) == 255 ? 255 : 256;
        lineCoverage_.forEachCovered([=](int x, int y, int cover) {
            auto* pixel = reinterpret_cast<QRgb*>(layer + y * stride) + x;
            *pixel = cover == whole ? color : coverOver(spreadColor, cover, *pixel);
        });
    }
}

// The kept dots lie far apart in memory and are seldom still cached by the next frame: all of a
// frame's are fetched at once before any is stamped, rather than waited for one by one.
void RingPainter::stampDots(QPointF centre, double unit, const std::vector<RingSpoke>& spokes) {
    if (dotUnit_ != unit) forgetDots(unit);
    dotStamps_.clear();
    const std::size_t dotBytes = std::size_t(dotSide_ * dotSide_);
    for (const RingSpoke& spoke : spokes) {
        if (!spoke.isDot()) continue;
        const QPointF direction(std::cos(spoke.angle), std::sin(spoke.angle));
        const QPointF place = centre + direction * RingVisualizer::radius * unit;
        const DotStamp& dot = dotStamps_.emplace_back(placeDot(place, qPremultiply(spoke.color.rgba())));
        for (std::size_t offset = 0; offset < dotBytes; offset += 64) __builtin_prefetch(dot.coverage + offset);
        __builtin_prefetch(dot.coverage + dotBytes - 1);
    }
    for (const DotStamp& dot : dotStamps_) stampDot(dot);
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

RingPainter::DotStamp RingPainter::placeDot(QPointF centre, QRgb color) {
    int x = int(std::floor(centre.x())), y = int(std::floor(centre.y()));
    int across = int(std::lround((centre.x() - x) * subpixels)), down = int(std::lround((centre.y() - y) * subpixels));
    if (across == subpixels) across = 0, ++x;
    if (down == subpixels) down = 0, ++y;
    return {QPoint(x - dotSide_ / 2, y - dotSide_ / 2), dotCoverage(across, down), color};
}

// No cover leaves a pixel as it was, so the blend needs no test per pixel.
void RingPainter::stampDot(const DotStamp& dot) {
    const QRect place = QRect(dot.corner, QSize(dotSide_, dotSide_)).intersected(spokes_.rect());
    auto* const layer = reinterpret_cast<QRgb*>(layerPixels_.data());
    const int stride = spokes_.width();
    for (int row = place.top(); row <= place.bottom(); ++row) {
        const uchar* cover = dot.coverage + (row - dot.corner.y()) * dotSide_ + (place.left() - dot.corner.x());
        QRgb* line = layer + std::size_t(row) * stride + place.left();
        for (int column = 0; column < place.width(); ++column)
            line[column] = over(times(dot.color, cover[column]), line[column]);
    }
}

}  // namespace tellhaven
