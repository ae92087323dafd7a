#include "panels/AppIcon.h"

#include "panels/Glyphs.h"
#include "panels/Theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace tellhaven {

namespace {
// As in the logo: the microphone takes 22 of the mark's 40.
constexpr double glyphShare = 22.0 / 40.0;
// A little room around the mark, so that it does not touch the icon's edges.
constexpr double margin = 0.04;
}  // namespace

QImage AppIcon::draw(int side) {
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF mark(side * margin, side * margin, side * (1 - 2 * margin), side * (1 - 2 * margin));
    QLinearGradient gradient(mark.topLeft(), mark.bottomLeft());
    gradient.setColorAt(0, Theme::redTop.resolved(Theme::Appearance::light));
    gradient.setColorAt(1, Theme::redBottom.resolved(Theme::Appearance::light));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(mark);
    const double glyph = mark.width() * glyphShare;
    Glyphs::microphone(painter, QRectF(mark.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), Qt::white);
    return icon;
}

}  // namespace tellhaven
