#pragma once

#include "panels/FrameClock.h"
#include "panels/KeptPicture.h"
#include "panels/Transition.h"
#include "runtime/Observed.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <tuple>

namespace tellhaven {

// A plain button of the recorder panel, 34 x 34 in its corners unless given another frame: one
// glyph in one colour, the whole frame taking clicks, telling its owner when the pointer enters and leaves it.
class CornerButton : public QAbstractButton {
    Q_OBJECT

public:
    using Glyph = void (*)(QPainter&, const QRectF&, const QColor&);
    static constexpr int side = 34;

    CornerButton(FrameClock& frames, double glyphSize, QWidget* parent = nullptr);
    CornerButton(FrameClock& frames, double glyphSize, QSize frame, QWidget* parent = nullptr);

    void setGlyph(Glyph glyph);
    void setAction(std::function<void()> action);
    void setHoverHandlers(std::function<void()> entered, std::function<void()> left);
    // With `animated`, the colour eases over to the new one; otherwise it changes at once.
    void setColor(const QColor& color, bool animated);

    QColor shownColor() const;
    QSize sizeHint() const override { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    FrameClock& frames_;
    double glyphSize_;
    QSize frame_;
    Glyph glyph_ = nullptr;
    std::function<void()> action_;
    std::function<void()> entered_;
    std::function<void()> left_;
    QColor from_;
    QColor to_;
    // 0 shows `from_`, 1 shows `to_`.
    Transition blend_{1};
    Subscription frameSubscription_;
    // The pause button lies in the level ring's square, which is repainted every frame.
    KeptPicture<std::tuple<Glyph, QRgba64, double>> picture_;
};

}  // namespace tellhaven
