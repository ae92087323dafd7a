/*
 * Draws the application's icon into a clear square tile of `side` pixels, at the place iconRect
 * gives for a lift from 0 to 1; nothing is kept between calls.
 */
#include "platform/linux/HoppingIconView.h"

#include <QPainter>

namespace tellhaven {

namespace {
constexpr double iconWidth = 0.78;
constexpr double baseHeight = 0.04;
constexpr double maximumRise = 0.18;
}  // namespace

QRectF HoppingIconView::iconRect(double lift) {
    const double iconSide = side * iconWidth;
    const double x = (side - iconSide) * 0.5;
    // At side 128 and lift 1, bottom is 5.12 + 23.04 = 28.16, so the 99.84-pixel icon's top lands
    // at 128 − 28.16 − 99.84 = 0.
    const double bottom = side * baseHeight + side * lift * maximumRise;
    return {x, side - bottom - iconSide, iconSide, iconSide};
}

QImage HoppingIconView::draw(const QImage& icon, double lift) {
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    if (icon.isNull()) return tile;
    QPainter painter(&tile);
    // Smooth edges let the icon move by fractions of a pixel.
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.drawImage(iconRect(lift), icon);
    return tile;
}

}  // namespace tellhaven
