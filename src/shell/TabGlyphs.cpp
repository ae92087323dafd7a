/*
 * Draws the tab symbols in unit-square coordinates, which UnitSquare maps onto the target box and
 * undoes when it goes out of scope. Shapes are built as QPainterPaths, and the line width is in
 * unit units, so it scales with the box. gear unites its teeth into one outline. bellBadge turns
 * its lines into filled outlines so that a ring around the badge can be cut out of them.
 */
#include "shell/TabGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace tellhaven::TabGlyphs {

namespace {

// A fraction of the box side: in a 16-point box, lines about 1.4 points wide.
constexpr double lineWidth = 0.085;

// Draws in a unit square laid over `box`.
class UnitSquare {
public:
    // Saving here and restoring in the destructor ties every transform and pen change to the
    // object's scope.
    UnitSquare(QPainter& painter, const QRectF& box) : painter_(painter) {
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.translate(box.topLeft());
        // Pen widths are scaled too, so lineWidth is relative; in a box that is not square,
        // horizontal and vertical lines differ in width.
        painter_.scale(box.width(), box.height());
    }
    ~UnitSquare() { painter_.restore(); }

    void stroke(const QPainterPath& path, const QColor& color) {
        painter_.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path);
    }
    void fill(const QPainterPath& path, const QColor& color) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(color);
        painter_.drawPath(path);
    }

private:
    QPainter& painter_;
};

QPainterPath circle(QPointF centre, double radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

}  // namespace

void gear(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitSquare unit(painter, box);
    const QPointF centre(0.5, 0.5);
    constexpr int teeth = 8;
    QPainterPath outline = circle(centre, 0.31);
    for (int k = 0; k < teeth; ++k) {
        QPainterPath tooth;
        // Built around the origin, the tooth spans -0.43 to -0.23, so once centred it crosses the
        // 0.31 rim, 0.08 inside and 0.12 outside.
        tooth.addRoundedRect(QRectF(-0.075, -0.43, 0.15, 0.2), 0.03, 0.03);
        // 360 / 8 = 45° per tooth. Translating and then rotating turns each tooth about the
        // centre.
        outline = outline.united(QTransform().translate(centre.x(), centre.y()).rotate(360.0 * k / teeth).map(tooth));
    }
    // Simplifying merges the united shapes, so only the outer edge is stroked and not the circle
    // inside the teeth.
    unit.stroke(outline.simplified(), color);
    unit.stroke(circle(centre, 0.12), color);
}

void recordCircle(QPainter& painter, const QRectF& box, const QColor& color) {
    UnitSquare unit(painter, box);
    unit.stroke(circle({0.5, 0.5}, 0.4), color);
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
    // In unit coordinates, like the paths; the stroke is filled later under UnitSquare's scale.
    stroker.setWidth(lineWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Strokes become areas here because subtracting the badge's clearance works on areas, not on
    // pen lines.
    const QPainterPath lines = stroker.createStroke(bell).united(stroker.createStroke(clapper));
    UnitSquare unit(painter, box);
    // Removes every part of the lines within 0.13 + 0.08 = 0.21 of the badge centre (0.78, 0.2).
    unit.fill(lines.subtracted(circle(badge, badgeRadius + gap)), color);
    unit.fill(circle(badge, badgeRadius), color);
}

}  // namespace tellhaven::TabGlyphs
