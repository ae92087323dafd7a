#include "shell/TrayGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace tellhaven::TrayGlyphs {

namespace {

QImage canvas(int scale) {
    QImage image(side * scale, side * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

QPen line(const QColor& color, double width, Qt::PenCapStyle cap = Qt::RoundCap) {
    return QPen(color, width, Qt::SolidLine, cap, Qt::RoundJoin);
}

// The face's own drawing is 19 x 17 points; every line and shape is widened by `widen` on each side.
void drawRobot(QPainter& p, const QColor& color, double widen) {
    p.setPen(line(color, 1.5 + 2 * widen));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.6, 5.0, 13.8, 10.4), 4.2, 4.2);
    p.setPen(line(color, 1.3 + 2 * widen));
    p.drawLine(QPointF(9.5, 5.0), QPointF(9.5, 2.6));

    p.setPen(widen > 0 ? line(color, 2 * widen) : QPen(Qt::NoPen));
    p.setBrush(color);
    p.drawEllipse(QRectF(8.2, 0.4, 2.6, 2.6));
    p.drawRoundedRect(QRectF(0.6, 8.2, 1.4, 4.0), 0.7, 0.7);
    p.drawRoundedRect(QRectF(17.0, 8.2, 1.4, 4.0), 0.7, 0.7);

    p.setBrush(Qt::NoBrush);
    QPainterPath eyes;
    eyes.moveTo(5.1, 9.4);
    eyes.cubicTo(5.8, 7.5, 7.4, 7.5, 8.1, 9.4);
    eyes.moveTo(10.9, 9.4);
    eyes.cubicTo(11.6, 7.5, 13.2, 7.5, 13.9, 9.4);
    p.setPen(line(color, 1.2 + 2 * widen));
    p.drawPath(eyes);
    QPainterPath smile;
    smile.moveTo(8.2, 12.4);
    smile.cubicTo(8.9, 13.6, 10.1, 13.6, 10.8, 12.4);
    p.setPen(line(color, 1.1 + 2 * widen));
    p.drawPath(smile);
}

}  // namespace

// A tray's background is not told to its icons: the outline in the opposite tone keeps the face
// visible on a dark panel and on a light one alike.
QImage robot(const QColor& color, int scale) {
    QImage image = canvas(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate((side - 19) / 2.0, (side - 17) / 2.0);
    drawRobot(p, color.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black), outline);
    drawRobot(p, color, 0);
    return image;
}

QImage symbol(Symbol symbol, const QColor& color, int scale) {
    QImage image = canvas(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    constexpr double radius = 8.5;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(centre, radius, radius);

    // The sign is cut out of the disc, so the menu bar shows through it.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setBrush(Qt::black);
    switch (symbol) {
    case Symbol::record: {
        QPainterPath ring;
        ring.addEllipse(centre, 5.6, 5.6);
        ring.addEllipse(centre, 4.0, 4.0);
        p.drawPath(ring);
        break;
    }
    case Symbol::pause:
        p.drawRoundedRect(QRectF(centre.x() - 3.4, centre.y() - 4.2, 2.4, 8.4), 0.8, 0.8);
        p.drawRoundedRect(QRectF(centre.x() + 1.0, centre.y() - 4.2, 2.4, 8.4), 0.8, 0.8);
        break;
    case Symbol::pencil: {
        // A pencil lying from the top right to its point at the bottom left.
        p.translate(centre);
        p.rotate(-45);
        QPainterPath pencil;
        pencil.moveTo(-5.6, 0);
        pencil.lineTo(-3.2, -1.5);
        pencil.lineTo(4.6, -1.5);
        pencil.quadTo(5.8, -1.5, 5.8, 0);
        pencil.quadTo(5.8, 1.5, 4.6, 1.5);
        pencil.lineTo(-3.2, 1.5);
        pencil.closeSubpath();
        p.drawPath(pencil);
        break;
    }
    }
    return image;
}

}  // namespace tellhaven::TrayGlyphs
