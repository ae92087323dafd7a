/*
 * Draws each panel symbol as vector paths in a unit square, in one colour. Every drawing function
 * opens a UnitPainter, which saves the painter's state, turns on antialiasing and maps the largest
 * square centred in the box onto 0..1 until it goes out of scope. Small helpers build open or
 * closed paths that are handed to fill, stroke or fillRounded. Because pen widths are given in
 * those units, lines thicken with the box. Cut-outs come from path subtraction, which needs filled
 * outlines rather than pen strokes.
 */
#include "panels/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace tellhaven::Glyphs {

namespace {

// Paints in the box's own units: (0, 0) is its top-left corner and 1 its side.
class UnitPainter {
public:
    // Example: a box at (0, 0) sized 40 by 20 gives side 20 and centre (20, 10), so the origin
    // moves to (10, 0) and unit (1, 1) lands at (30, 20); a non-square box leaves the symbol
    // square.
    UnitPainter(QPainter& painter, const QRectF& box) : painter_(painter) {
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(box.width(), box.height());
        painter_.translate(box.center() - QPointF(side, side) / 2);
        painter_.scale(side, side);
    }
    // The restore undoes the transform, pen, brush and render hint set here, so the caller's
    // painter comes back as it was.
    ~UnitPainter() { painter_.restore(); }
    // With no copies, each save is matched by exactly one restore.
    UnitPainter(const UnitPainter&) = delete;
    UnitPainter& operator=(const UnitPainter&) = delete;

    void fill(const QPainterPath& path, const QColor& color) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(color);
        painter_.drawPath(path);
    }
    // Round caps and joins; `width` is in unit coordinates, so 0.1 is a tenth of the side.
    void stroke(const QPainterPath& path, const QColor& color, double width) {
        painter_.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path);
    }
    // A filled shape whose corners are rounded by stroking its outline too.
    void fillRounded(const QPainterPath& path, const QColor& color, double rounding) {
        // The pen straddles the outline, so the shape grows by half of `rounding` on every side
        // and its corners take that radius.
        painter_.setPen(QPen(color, rounding, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(color);
        painter_.drawPath(path);
    }

private:
    QPainter& painter_;
};

// Closed, so a stroke in fillRounded also rounds the corner where the last point meets the first.
QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Left open, so a stroke ends in round caps instead of joining back to its start.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    return path;
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The settings tabs' symbols are drawn in outline, with this line.
constexpr double tabLineWidth = 0.085;

QPainterPath circle(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

}  // namespace

void microphone(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    // A radius of half the body's width makes its ends semicircles.
    unit.fill(roundedRect(QRectF(0.32, 0.04, 0.36, 0.58), 0.18), color);
    QPainterPath stand;
    stand.moveTo(0.22, 0.40);
    // Starting at 9 o'clock and sweeping 180 degrees round the bottom gives a U under the body;
    // its lowest point, y 0.72, is where the stem begins. arcTo also joins the current point to
    // the arc's start with a short line.
    stand.arcTo(QRectF(0.22, 0.14, 0.56, 0.58), 180, 180);
    // Each moveTo starts a separate subpath, so the stem and base are not joined to the U.
    stand.moveTo(0.5, 0.72);
    stand.lineTo(0.5, 0.9);
    stand.moveTo(0.36, 0.92);
    stand.lineTo(0.64, 0.92);
    unit.stroke(stand, color, 0.075);
}

void stop(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    unit.fill(roundedRect(QRectF(0, 0, 1, 1), 7.0 / 27.0), color);
}

void pause(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    // Bars span 0.2 to 0.42 and 0.58 to 0.8, mirror images about x 0.5 with a 0.16 gap.
    QPainterPath bars = roundedRect(QRectF(0.2, 0.14, 0.22, 0.72), 0.06);
    bars.addPath(roundedRect(QRectF(0.58, 0.14, 0.22, 0.72), 0.06));
    unit.fill(bars, color);
}

void play(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    unit.fillRounded(polygon({{0.26, 0.16}, {0.84, 0.5}, {0.26, 0.84}}), color, 0.1);
}

void forwardEnd(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    // The triangle ends at x 0.62 and the bar starts at 0.68.
    unit.fillRounded(polygon({{0.16, 0.22}, {0.62, 0.5}, {0.16, 0.78}}), color, 0.08);
    unit.fill(roundedRect(QRectF(0.68, 0.18, 0.14, 0.64), 0.05), color);
}

void checkmark(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    unit.stroke(polyline({{0.2, 0.54}, {0.42, 0.76}, {0.82, 0.26}}), color, 0.13);
}

void xmark(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    QPainterPath cross = polyline({{0.24, 0.24}, {0.76, 0.76}});
    // addPath keeps the two strokes as separate subpaths, so they cross without a join.
    cross.addPath(polyline({{0.76, 0.24}, {0.24, 0.76}}));
    unit.stroke(cross, color, 0.15);
}

void warning(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    QPainterPath triangle = polygon({{0.5, 0.12}, {0.92, 0.86}, {0.08, 0.86}});
    QPainterPath mark;
    mark.addRoundedRect(QRectF(0.455, 0.36, 0.09, 0.28), 0.04, 0.04);
    mark.addEllipse(QPointF(0.5, 0.74), 0.055, 0.055);
    // The subtraction leaves holes through which whatever lies below shows.
    unit.fill(triangle.subtracted(mark), color);
}

void calendar(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    unit.stroke(roundedRect(QRectF(0.1, 0.18, 0.8, 0.7), 0.12), color, 0.08);
    // The header band is filled over the top of the stroked page.
    unit.fill(roundedRect(QRectF(0.1, 0.18, 0.8, 0.2), 0.08), color);
    QPainterPath rings = polyline({{0.32, 0.08}, {0.32, 0.24}});
    rings.addPath(polyline({{0.68, 0.08}, {0.68, 0.24}}));
    unit.stroke(rings, color, 0.09);
    QPainterPath days;
    // A grid of three days by two rows.
    for (double y : {0.54, 0.72})
        for (double x : {0.3, 0.5, 0.7}) days.addEllipse(QPointF(x, y), 0.055, 0.055);
    unit.fill(days, color);
}

void exclamationCircle(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    QPainterPath disc;
    disc.addEllipse(QPointF(0.5, 0.5), 0.46, 0.46);
    QPainterPath mark;
    mark.addRoundedRect(QRectF(0.445, 0.2, 0.11, 0.39), 0.055, 0.055);
    mark.addEllipse(QPointF(0.5, 0.735), 0.068, 0.068);
    unit.fill(disc.subtracted(mark), color);
}

void heart(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    QPainterPath path;
    // Starts at the bottom point, runs up the left lobe to the dip at (0.5, 0.25), then down the
    // right lobe; the control points mirror about x 0.5.
    path.moveTo(0.5, 0.88);
    path.cubicTo(0.22, 0.68, 0.05, 0.52, 0.05, 0.34);
    path.cubicTo(0.05, 0.2, 0.16, 0.1, 0.3, 0.1);
    path.cubicTo(0.4, 0.1, 0.47, 0.16, 0.5, 0.25);
    path.cubicTo(0.53, 0.16, 0.6, 0.1, 0.7, 0.1);
    path.cubicTo(0.84, 0.1, 0.95, 0.2, 0.95, 0.34);
    path.cubicTo(0.95, 0.52, 0.78, 0.68, 0.5, 0.88);
    unit.fill(path, color);
}

void hand(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    QPainterPath palm = roundedRect(QRectF(0.24, 0.42, 0.56, 0.5), 0.2);
    // Fingers 0.12 wide start 0.14 apart, leaving gaps of 0.02; each is 0.5 tall, so it overlaps
    // the palm.
    for (auto [x, top] : {std::pair{0.26, 0.2}, std::pair{0.4, 0.08}, std::pair{0.54, 0.1}, std::pair{0.68, 0.2}})
        palm.addPath(roundedRect(QRectF(x, top, 0.12, 0.5), 0.06));
    // The thumb, out to the side.
    QPainterPath thumb = polyline({{0.3, 0.72}, {0.14, 0.5}});
    // simplified merges the overlapping fingers and palm into one outline; with the path's default
    // odd-even fill, the overlaps would otherwise be left unfilled.
    unit.fill(palm.simplified(), color);
    unit.stroke(thumb, color, 0.13);
}

void bell(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    QPainterPath body;
    body.moveTo(0.14, 0.76);
    body.cubicTo(0.24, 0.64, 0.24, 0.56, 0.24, 0.44);
    body.cubicTo(0.24, 0.24, 0.36, 0.14, 0.5, 0.14);
    body.cubicTo(0.64, 0.14, 0.76, 0.24, 0.76, 0.44);
    body.cubicTo(0.76, 0.56, 0.76, 0.64, 0.86, 0.76);
    body.closeSubpath();
    // The clapper and the knob are further subpaths filled in the same call.
    body.addEllipse(QPointF(0.5, 0.84), 0.1, 0.08);
    body.addEllipse(QPointF(0.5, 0.12), 0.05, 0.05);
    unit.fill(body, color);
}

void phone(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    QPainterPath handset;
    handset.moveTo(0.22, 0.12);
    handset.cubicTo(0.08, 0.22, 0.1, 0.46, 0.3, 0.68);
    handset.cubicTo(0.52, 0.9, 0.76, 0.92, 0.88, 0.78);
    unit.stroke(handset, color, 0.14);
    // The ear and mouth pieces cover the curve's two ends, (0.22, 0.12) and (0.88, 0.78).
    unit.fill(roundedRect(QRectF(0.14, 0.06, 0.2, 0.26), 0.07), color);
    unit.fill(roundedRect(QRectF(0.7, 0.66, 0.26, 0.2), 0.07), color);
}

void lock(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    QPainterPath shackle;
    shackle.moveTo(0.3, 0.46);
    shackle.lineTo(0.3, 0.32);
    // A negative sweep from 9 o'clock runs over the top, so the shackle arches up to y 0.1.
    shackle.arcTo(QRectF(0.3, 0.1, 0.4, 0.4), 180, -180);
    shackle.lineTo(0.7, 0.46);
    unit.stroke(shackle, color, 0.1);
    // The body is drawn last and hides the shackle's feet below y 0.44.
    unit.fill(roundedRect(QRectF(0.18, 0.44, 0.64, 0.48), 0.1), color);
}

void spinner(QPainter& painter, const QRectF& box, const QColor& color, double t) {
    constexpr int spokes = 12;
    UnitPainter unit(painter, box);
    // Twelve steps a second. fmod keeps the sign of t, so adding spokes before the last modulo
    // makes the index non-negative: t = 1.25 gives 15, then 3, then 3; t = -0.1 gives -2, then 10.
    const int lead = int(std::fmod(std::floor(t * spokes), spokes) + spokes) % spokes;
    for (int i = 0; i < spokes; ++i) {
        // Clockwise on screen from 12 o'clock; the spokes behind the leading one fade out.
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / spokes;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // How many steps spoke i trails the leading one; 0 for the leading spoke itself.
        const int behind = (lead - i + spokes) % spokes;
        QColor shade = color;
        // The alpha falls linearly from the colour's own alpha to 0.2 of it: behind 0 keeps 1,
        // behind 11 gives 1 - 0.8 = 0.2, and behind 3 gives about 0.78.
        shade.setAlphaF(float(color.alphaF() * (1 - 0.8 * behind / (spokes - 1.0))));
        const QPointF centre(0.5, 0.5);
        unit.stroke(polyline({centre + direction * 0.24, centre + direction * 0.44}), shade, 0.09);
    }
}

void gear(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    const QPointF centre(0.5, 0.5);
    constexpr int teeth = 8;
    QPainterPath outline = circle(centre, 0.31);
    for (int k = 0; k < teeth; ++k) {
        QPainterPath tooth;
        // Each tooth runs from radius 0.23 to 0.43, so it overlaps the ring of radius 0.31 and
        // unites with it.
        tooth.addRoundedRect(QRectF(-0.075, -0.43, 0.15, 0.2), 0.03, 0.03);
        // The rotation applies first and the translation second, so tooth k turns 45k degrees
        // about the origin before moving to the centre.
        outline = outline.united(QTransform().translate(centre.x(), centre.y()).rotate(360.0 * k / teeth).map(tooth));
    }
    // Stroking the merged outline gives an outlined gear, with the hub circle inside.
    unit.stroke(outline.simplified(), color, tabLineWidth);
    unit.stroke(circle(centre, 0.12), color, tabLineWidth);
}

void recordCircle(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitPainter unit(painter, box);
    unit.stroke(circle({0.5, 0.5}, 0.4), color, tabLineWidth);
    unit.fill(circle({0.5, 0.5}, 0.22), color);
}

void bellBadge(QPainter& painter, const QRectF& box, const QColor& color) {
    const QPointF badge(0.78, 0.2);
    constexpr double badgeRadius = 0.13, gap = 0.08;
    QPainterPath bell;
    bell.moveTo(0.12, 0.78);
    bell.cubicTo(0.22, 0.66, 0.22, 0.58, 0.22, 0.46);
    bell.cubicTo(0.22, 0.26, 0.34, 0.14, 0.5, 0.14);
    bell.cubicTo(0.66, 0.14, 0.78, 0.26, 0.78, 0.46);
    bell.cubicTo(0.78, 0.58, 0.78, 0.66, 0.88, 0.78);
    bell.closeSubpath();
    QPainterPath clapper;
    clapper.moveTo(0.4, 0.88);
    clapper.quadTo(0.5, 0.96, 0.6, 0.88);
    // The bell's line stops short of the badge, as the symbol's does.
    QPainterPathStroker stroker;
    // The stroker turns the lines into filled outlines of the tab line width; a pen stroke could
    // not be cut by path subtraction.
    stroker.setWidth(tabLineWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath lines = stroker.createStroke(bell).united(stroker.createStroke(clapper));
    // The paths above are already in unit coordinates and need no painter until here.
    UnitPainter unit(painter, box);
    // Cutting a circle of radius 0.21 leaves a clear ring 0.08 wide between the badge and the
    // bell's lines.
    unit.fill(lines.subtracted(circle(badge, badgeRadius + gap)), color);
    unit.fill(circle(badge, badgeRadius), color);
}

}  // namespace tellhaven::Glyphs
