/*
 * Splits the text into graphemes once. On each paint it reads the shared frame clock's date and
 * draws every grapheme in its own cell, lifted, enlarged and brightened by how far along its hop
 * it is. The follower member calls update on each frame, so the wave moves without a timer here.
 * sizeHint reserves room for the highest hop and the largest letter, and paintEvent centres the
 * row in whatever room it gets.
 */
#include "panels/WaveText.h"

#include "panels/PanelFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tellhaven {

namespace {

constexpr double rise = 7;          // points a letter rises at the top of its hop
constexpr double growth = 0.12;     // of its size a letter grows at the top
constexpr double brightening = 0.25;

// Splits at the boundaries of user-perceived characters, so a base letter and its combining marks
// hop as one; empty pieces are skipped, and empty text gives no letters.
QStringList graphemes(const QString& text) {
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start) result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

QColor brightened(const QColor& color, double amount) {
    // Adds the same amount to red, green and blue, capped at 1, and keeps the alpha.
    auto channel = [amount](float c) { return float(std::min(1.0, c + amount)); };
    return QColor::fromRgbF(channel(color.redF()), channel(color.greenF()), channel(color.blueF()), color.alphaF());
}

}  // namespace

WaveText::WaveText(FrameClock& frames, const QString& text, double size, double period, double hop, double stagger,
                   QWidget* parent)
    : QWidget(parent),
      frames_(frames),
      letters_(graphemes(text)),
      size_(size),
      period_(period),
      hop_(hop),
      stagger_(stagger) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(panelFont(size, QFont::DemiBold));
    setAccessibleName(text);
}

void WaveText::setAppearance(Theme::Appearance appearance) {
    appearance_ = appearance;
    update();
}

double WaveText::hopHeight(int index, double t) const {
    // The negated tests also reject NaN; a zero period or hop would otherwise give NaN from fmod
    // or divide by zero below.
    if (!(period_ > 0) || !(hop_ > 0)) return 0;
    double phase = std::fmod(t, period_);
    if (phase < 0) phase += period_;  // a date before the reference date
    // Letter index's hop starts index * stagger seconds into each period. With period 2, hop 0.4
    // and stagger 0.1 at t = 4.3, the phase is 0.3: letter 1 has e = 0.2 and stands at sin(π/2) =
    // 1, letter 0 stands at 0.71, and letter 4 has not yet started.
    const double e = phase - index * stagger_;
    return e >= 0 && e <= hop_ ? std::sin(e * std::numbers::pi / hop_) : 0;
}

double WaveText::rowWidth() const {
    const QFontMetricsF metrics(font());
    double width = 0;
    for (const auto& letter : letters_) width += metrics.horizontalAdvance(letter);
    return width;
}

// Room above the row for the hop and around it for the growth, so that neither is clipped.
QSize WaveText::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double side = growth * metrics.height();
    return QSizeF(rowWidth() + 2 * side, metrics.height() + rise + side).toSize();
}

void WaveText::paintEvent(QPaintEvent*) {
    const double t = FrameClock::referenceSeconds(frames_.frameDate());
    const QFontMetricsF metrics(font());
    const QColor color = Theme::warmYellow.resolved(appearance_);
    // The row centred in the room below the hop.
    const QRectF row((width() - rowWidth()) / 2, rise + (height() - rise - metrics.height()) / 2, rowWidth(),
                     metrics.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    double x = row.left();
    for (int i = 0; i < letters_.size(); ++i) {
        const double advance = metrics.horizontalAdvance(letters_[i]);
        const QRectF cell(x, row.top(), advance, row.height());
        x += advance;
        const double h = hopHeight(i, t);
        painter.save();
        // Moving the origin to the cell's centre first makes the scale grow the letter about its
        // centre rather than its top-left corner.
        painter.translate(cell.center() - QPointF(0, rise * h));
        painter.scale(1 + growth * h, 1 + growth * h);
        painter.setPen(brightened(color, brightening * h));
        painter.drawText(cell.translated(-cell.center()), Qt::AlignCenter, letters_[i]);
        painter.restore();
    }
}

}  // namespace tellhaven
