#pragma once

#include <QColor>
#include <QWidget>

namespace tellhaven {

// One of our drawn symbols, in one colour, at the height of a line of text.
class SymbolLabel final : public QWidget {
public:
    enum Symbol { checkmark, warning, microphone, hand, bell, phone, lock };

    SymbolLabel(Symbol symbol, QColor color, int side = 14, QWidget* parent = nullptr);

    Symbol symbol() const { return symbol_; }
    QColor color() const { return color_; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol symbol_;
    QColor color_;
};

}  // namespace tellhaven
