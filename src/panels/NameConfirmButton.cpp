/*
 * Paints the confirm disc, with a spinner timed from the frame clock while saving and a checkmark
 * otherwise. setSaving refreshes the frame follower, whose condition reads `saving_`. The setters
 * skip the repaint when nothing changes.
 */
#include "panels/NameConfirmButton.h"

#include "panels/Glyphs.h"

#include <QPainter>

namespace tellhaven {

namespace {

constexpr double dimOpacity = 0.45;
constexpr double checkmarkSize = 14;
// The platform's small spinner.
constexpr double spinnerSize = 16;

}  // namespace

NameConfirmButton::NameConfirmButton(FrameClock& frames, QWidget* parent) : QAbstractButton(parent), frames_(frames) {
    setFocusPolicy(Qt::NoFocus);
    // Equal sides make the ellipse drawn in rect() a circle.
    setFixedSize(side, side);
}

void NameConfirmButton::setSaving(bool saving) {
    if (saving_ == saving) return;
    saving_ = saving;
    // The value is stored first so the follower's condition sees it.
    follower_.refresh();
    update();
}

void NameConfirmButton::setDimmed(bool dimmed) {
    if (dimmed_ == dimmed) return;
    dimmed_ = dimmed;
    update();
}

void NameConfirmButton::setAppearance(Theme::Appearance appearance) {
    appearance_ = appearance;
    update();
}


void NameConfirmButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A running save always shows at full strength, even for an empty name.
    painter.setOpacity(dimmed_ && !saving_ ? dimOpacity : 1);
    const QRectF disc(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::warmYellow.resolved(appearance_));
    painter.drawEllipse(disc);
    const QPointF centre = disc.center();
    if (saving_) {
        // The box is centred on the disc: with centre (17, 17) it spans 9 to 25.
        const QRectF box(centre - QPointF(spinnerSize, spinnerSize) / 2, QSizeF(spinnerSize, spinnerSize));
        Glyphs::spinner(painter, box, QColor::fromRgbF(0, 0, 0, 0.7f),
                        FrameClock::referenceSeconds(frames_.frameDate()));
    } else {
        const QRectF box(centre - QPointF(checkmarkSize, checkmarkSize) / 2, QSizeF(checkmarkSize, checkmarkSize));
        Glyphs::checkmark(painter, box, QColor::fromRgbF(0.1f, 0.1f, 0.12f));
    }
}

}  // namespace tellhaven
