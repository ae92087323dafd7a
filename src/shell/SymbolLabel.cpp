/*
 * Paints one glyph in a fixed square. The colour is worked out each time it paints: a given tone
 * is resolved against the look of the window the label shows in, and without a tone the palette's
 * placeholder text colour is used.
 */
#include "shell/SymbolLabel.h"

#include "panels/Glyphs.h"
#include "shell/WindowLook.h"

#include <QPainter>

namespace tellhaven {

SymbolLabel::SymbolLabel(Symbol symbol, std::optional<Theme::Color> tone, int side, QWidget* parent)
    : QWidget(parent), symbol_(symbol), tone_(tone) {
    // Square: the glyph is drawn into the whole rect.
    setFixedSize(side, side);
}

QColor SymbolLabel::color() const {
    // Resolved again on every call, so a changed look takes effect at the next paint.
    return tone_ ? tone_->resolved(lookOf(*this)) : palette().color(QPalette::PlaceholderText);
}

// A change of the look repaints every widget, so the colour is taken as it draws.
void SymbolLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    const QColor shown = color();
    switch (symbol_) {
    case checkmark:
        Glyphs::checkmark(painter, box, shown);
        break;
    case warning:
        Glyphs::warning(painter, box, shown);
        break;
    case microphone:
        Glyphs::microphone(painter, box, shown);
        break;
    case hand:
        Glyphs::hand(painter, box, shown);
        break;
    case bell:
        Glyphs::bell(painter, box, shown);
        break;
    case phone:
        Glyphs::phone(painter, box, shown);
        break;
    case lock:
        Glyphs::lock(painter, box, shown);
        break;
    }
}

}  // namespace tellhaven
