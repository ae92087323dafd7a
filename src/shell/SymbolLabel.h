#pragma once

#include "panels/Theme.h"

#include <QWidget>

#include <optional>

namespace tellhaven {

// One of our drawn symbols at the height of a line of text, in one of the palette's colours, or
// without one in the secondary text colour, taken from the look of the window it shows in.
class SymbolLabel final : public QWidget {
public:
    enum Symbol { checkmark, warning, microphone, hand, bell, phone, lock };

    SymbolLabel(Symbol symbol, std::optional<Theme::Color> tone, int side = 14, QWidget* parent = nullptr);

    Symbol symbol() const { return symbol_; }
    // The colour it is drawn in now.
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol symbol_;
    std::optional<Theme::Color> tone_;
};

}  // namespace tellhaven
