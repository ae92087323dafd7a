#include "shell/SymbolLabel.h"

#include "panels/Glyphs.h"

#include <QPainter>

namespace tellhaven {

SymbolLabel::SymbolLabel(Symbol symbol, QColor color, int side, QWidget* parent)
    : QWidget(parent), symbol_(symbol), color_(color) {
    setFixedSize(side, side);
}

void SymbolLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

void SymbolLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    switch (symbol_) {
    case checkmark:
        Glyphs::checkmark(painter, box, color_);
        break;
    case warning:
        Glyphs::warning(painter, box, color_);
        break;
    case microphone:
        Glyphs::microphone(painter, box, color_);
        break;
    case hand:
        Glyphs::hand(painter, box, color_);
        break;
    case bell:
        Glyphs::bell(painter, box, color_);
        break;
    case phone:
        Glyphs::phone(painter, box, color_);
        break;
    case lock:
        Glyphs::lock(painter, box, color_);
        break;
    }
}

}  // namespace tellhaven
