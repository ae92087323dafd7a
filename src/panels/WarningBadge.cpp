/*
 * Paints the orange exclamation glyph over the whole widget, in the colour resolved for the
 * current appearance.
 */
#include "panels/WarningBadge.h"

#include "panels/Glyphs.h"

#include <QPainter>

#include <cmath>

namespace tellhaven {

WarningBadge::WarningBadge(double glyphSize, QWidget* parent) : QWidget(parent) {
    // Rounded up so that a fractional glyph size still fits inside the square.
    const int side = int(std::ceil(glyphSize));
    setFixedSize(side, side);
}

void WarningBadge::setAppearance(Theme::Appearance appearance) {
    if (appearance == appearance_) return;
    appearance_ = appearance;
    update();
}

void WarningBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Glyphs::exclamationCircle(painter, QRectF(rect()), Theme::orange.resolved(appearance_));
}

}  // namespace tellhaven
