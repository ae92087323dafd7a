/*
 * Paints the countdown text centred in the widget. The text swells and gains a blurred glow with a
 * pulse taken from the shared frame date. `frameAt` derives the text, the pulse rate and the pulse
 * strength from the time left. The follower calls `onFrame` on each frame while the widget is
 * shown; it repaints, and when the whole-second text changes it also updates the accessible name
 * and the size hint.
 */
#include "panels/CountdownText.h"

#include "panels/GaussianBlur.h"
#include "panels/PanelFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace tellhaven {

namespace {

constexpr double glowRadius = 8;
constexpr double growth = 0.1;  // of its size the text grows at the top of a pulse

}  // namespace

CountdownText::CountdownText(FrameClock& frames, QDateTime deadline, QColor color, double size, QWidget* parent)
    : QWidget(parent), frames_(frames), deadline_(std::move(deadline)), color_(std::move(color)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(panelFont(size, QFont::Bold));
    shownText_ = frameAt(frames_.frameDate()).text;
    setAccessibleName(shownText_);
}

CountdownText::Frame CountdownText::frameAt(const QDateTime& now) const {
    double remaining = double(now.msecsTo(deadline_)) / 1000.0;
    // A date past the deadline clamps to 0, and so does a NaN, which fails the comparison.
    if (!(remaining > 0)) remaining = 0;
    // Pulses a second by time left: 12 s gives 1, 7 s gives 1.6, 3 s gives 2.4.
    const double rate = remaining > 10 ? 1.0 : remaining > 5 ? 1.6 : 2.4;
    const double x = FrameClock::referenceSeconds(now) * rate;
    // Taken from the reference seconds, so every countdown on screen pulses in step.
    const double fraction = x - std::trunc(x);
    // Half a sine over the first half of each period, then rest. At rate 1, fraction 0.25 gives 1
    // and fraction 0.6 gives 0.
    const double pulse = fraction >= 0 && fraction < 0.5 ? std::sin(2 * std::numbers::pi * fraction) : 0;
    // Rounded up, so 0.3 s left reads "1s" and only the deadline itself reads "0s".
    return {QString("Stopping in %1s").arg(static_cast<long long>(std::ceil(remaining))), rate, pulse};
}

QSize CountdownText::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double margin = 2 * glowRadius;
    const QSizeF text(metrics.horizontalAdvance(shownText_), metrics.height());
    // Room for the text at full growth plus the glow on each side. A 100 × 20 text gives 110 × 22
    // + 16, or 126 × 38.
    return (text * (1 + growth) + QSizeF(margin, margin)).toSize();
}

void CountdownText::onFrame() {
    const QString text = frameAt(frames_.frameDate()).text;
    if (text != shownText_) {
        shownText_ = text;
        setAccessibleName(text);
        // The text's width can change with the number, so the layout is asked to re-query the size
        // hint.
        updateGeometry();
    }
    update();
}

void CountdownText::paintEvent(QPaintEvent*) {
    const Frame frame = frameAt(frames_.frameDate());
    const QFontMetricsF metrics(font());
    const QSizeF size(metrics.horizontalAdvance(frame.text), metrics.height());
    // Centred on the origin, so the scale after the translate grows the text about the widget's
    // centre.
    const QRectF textRect(QPointF(-size.width() / 2, -size.height() / 2), size);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(QRectF(rect()).center());
    painter.scale(frame.scale(), frame.scale());
    auto paintText = [&](QPainter& target, double opacity) {
        QColor color = color_;
        color.setAlphaF(float(color.alphaF() * opacity));
        target.setFont(font());
        target.setPen(color);
        target.drawText(textRect, Qt::AlignCenter, frame.text);
    };
    // A shadow's blur radius spreads about twice the Gaussian's standard deviation.
    if (frame.glowOpacity() > 0)
        paintBlurred(painter, textRect, glowRadius / 2,
                     [&](QPainter& layer) { paintText(layer, frame.glowOpacity()); });
    // The sharp text goes on last, over the glow, at full opacity.
    paintText(painter, 1);
}

}  // namespace tellhaven
