#include "panels/NamingView.h"

#include "panels/NamePill.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <iterator>

namespace tellhaven {

namespace {

// Heights of the bars from left to right.
constexpr double barHeights[] = {10, 20, 30, 20, 10};
constexpr double barWidth = 3.5;
constexpr double barSpacing = 5;
// How far below the centre the row of bars sits.
constexpr double barsOffset = 52;

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// A circle of `diameter` about `centre` outlined by a 1-point line inside its edge.
void ring(QPainter& painter, QPointF centre, double diameter, const QColor& color) {
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    const double radius = diameter / 2 - 0.5;
    painter.drawEllipse(centre, radius, radius);
}

// The bars' rectangles, left to right.
QList<QRectF> bars() {
    const double count = std::size(barHeights);
    const double rowWidth = count * barWidth + (count - 1) * barSpacing;
    const QPointF rowCentre(NamingView::size.width() / 2.0, NamingView::size.height() / 2.0 + barsOffset);
    QList<QRectF> result;
    double x = rowCentre.x() - rowWidth / 2;
    for (double height : barHeights) {
        result.append(QRectF(x, rowCentre.y() - height / 2, barWidth, height));
        x += barWidth + barSpacing;
    }
    return result;
}

}  // namespace

NamingView::NamingView(NamePill* pill, QWidget* parent) : QWidget(parent), pill_(pill) {
    setFixedSize(size);
    pill_->setParent(this);
    pill_->move(QPoint(size.width() - pill_->width(), size.height() - pill_->height()) / 2);
}

void NamingView::setAppearance(Theme::Appearance appearance) {
    appearance_ = appearance;
    pill_->setAppearance(appearance);
    update();
}

void NamingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor warm = Theme::warmYellow.resolved(appearance_);
    const QPointF centre = QRectF(rect()).center();

    QRadialGradient glow(centre, 100);
    glow.setColorAt(0.2, withOpacity(warm, 0.1));
    glow.setColorAt(1, withOpacity(warm, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, 100, 100);
    ring(painter, centre, 196, withOpacity(warm, 0.16));
    ring(painter, centre, 150, withOpacity(warm, 0.1));

    // The bars sit clear of the pill, so painting them here, under it, looks the same as on top.
    painter.setPen(Qt::NoPen);
    painter.setBrush(warm);
    for (const QRectF& bar : bars()) painter.drawRoundedRect(bar, barWidth / 2, barWidth / 2);
}

}  // namespace tellhaven
