/*
 * Draws one glyph centred in a fixed frame, in a colour that can ease from the old one over frames
 * of the shared clock. A click anywhere in the frame runs the stored action. Pointer entry and
 * exit run the hover handlers after the base class has handled them. Painting goes through
 * `picture_`, passing the glyph, colour and glyph size along with the drawing.
 */
#include "panels/CornerButton.h"

#include "panels/LinearMix.h"

#include <QPainter>

namespace tellhaven {

namespace {

constexpr double hoverEase = 0.12;

}  // namespace

CornerButton::CornerButton(FrameClock& frames, double glyphSize, QWidget* parent)
    : CornerButton(frames, glyphSize, QSize(side, side), parent) {}

CornerButton::CornerButton(FrameClock& frames, double glyphSize, QSize frame, QWidget* parent)
    : QAbstractButton(parent), frames_(frames), glyphSize_(glyphSize), frame_(frame) {
    // The button never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(frame);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

void CornerButton::setGlyph(Glyph glyph) {
    if (glyph_ == glyph) return;
    glyph_ = glyph;
    update();
}

void CornerButton::setAction(std::function<void()> action) { action_ = std::move(action); }

void CornerButton::setHoverHandlers(std::function<void()> entered, std::function<void()> left) {
    entered_ = std::move(entered);
    left_ = std::move(left);
}

void CornerButton::setColor(const QColor& color, bool animated) {
    // Compared with the target, so setting the same target again during an ease does not restart
    // it.
    if (color == to_) return;
    const QDateTime now = frames_.frameDate();
    // A hidden button shows no ease, so it jumps to the colour and drops its frame subscription.
    if (!animated || !isVisible()) {
        from_ = to_ = color;
        blend_.jump(1);
        frameSubscription_.reset();
        update();
        return;
    }
    // The new ease starts from the colour shown now. A target change halfway from red to grey
    // therefore starts at the halfway mix, not at red.
    from_ = linearMix(from_, to_, blend_.valueAt(now));
    to_ = color;
    blend_.jump(0);
    blend_.animate(1, now, Transition::Curve::easeOut(hoverEase));
    frameSubscription_ = frames_.subscribe([this](const QDateTime& frame) {
        update();
        // Each subscription ends itself once the blend has settled.
        if (blend_.settledAt(frame)) frameSubscription_.reset();
    });
    update();
}

QColor CornerButton::shownColor() const { return linearMix(from_, to_, blend_.valueAt(frames_.frameDate())); }

void CornerButton::paintEvent(QPaintEvent*) {
    // With no glyph set, nothing is painted.
    if (!glyph_) return;
    QPainter painter(this);
    const QColor color = shownColor();
    picture_.paint(painter, size(), {glyph_, color.rgba64(), glyphSize_}, [&](QPainter& picture) {
        const QPointF centre = QRectF(rect()).center();
        glyph_(picture, QRectF(centre - QPointF(glyphSize_, glyphSize_) / 2, QSizeF(glyphSize_, glyphSize_)), color);
    });
}

void CornerButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (entered_) entered_();
}

void CornerButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (left_) left_();
}

}  // namespace tellhaven
