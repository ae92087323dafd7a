/*
 * Paints the logo into a kept picture keyed by appearance, so it is redrawn only when the
 * appearance, size or pixel ratio changes. The drawing works in a 184 by 52 design box, scaled
 * uniformly and centred in the widget.
 */
#include "panels/LogoView.h"

#include "panels/Glyphs.h"
#include "panels/PanelFont.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace tellhaven {

namespace {

// The drawing's own box; the view scales it to its height.
constexpr QSizeF design(184, 52);
constexpr double markDiameter = 40;
constexpr double nameLeft = 56;

}  // namespace

LogoView::LogoView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName("Tellhaven");
}

void LogoView::setAppearance(Theme::Appearance appearance) {
    appearance_ = appearance;
    // Updating is enough: the changed key makes the kept picture redraw.
    update();
}

QSize LogoView::sizeHint() const { return design.toSize(); }

void LogoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    picture_.paint(painter, size(), appearance_, [this](QPainter& picture) { draw(picture); });
}

void LogoView::draw(QPainter& painter) const {
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Example: a 368 by 52 widget gives scale min(2, 1) = 1 and a horizontal offset of (368 - 184)
    // / 2 = 92.
    const double scale = std::min(width() / design.width(), height() / design.height());
    painter.translate((width() - design.width() * scale) / 2, (height() - design.height() * scale) / 2);
    painter.scale(scale, scale);

    // The mark is vertically centred: (52 - 40) / 2 = 6.
    const QRectF mark(6, (design.height() - markDiameter) / 2, markDiameter, markDiameter);
    QLinearGradient gradient(mark.topLeft(), mark.bottomLeft());
    gradient.setColorAt(0, Theme::redTop.resolved(appearance_));
    gradient.setColorAt(1, Theme::redBottom.resolved(appearance_));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(mark);
    // A 22-unit box centred on the mark.
    Glyphs::microphone(painter, QRectF(mark.center() - QPointF(11, 11), QSizeF(22, 22)), Qt::white);

    // The name shrinks to its room should the system font run wide.
    QFont font = panelFont(26, QFont::Bold);
    const QRectF room(nameLeft, 0, design.width() - nameLeft, design.height());
    const double natural = QFontMetricsF(font).horizontalAdvance("Tellhaven");
    // The room is 128 wide; a natural width of 160 scales the point size by 0.8.
    if (natural > room.width()) font.setPointSizeF(font.pointSizeF() * room.width() / natural);
    painter.setFont(font);
    painter.setPen(Theme::timer.resolved(appearance_));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, "Tellhaven");
}

}  // namespace tellhaven
