/*
 * Turns palette colours into QColor values for an appearance, and judges the desktop's appearance
 * by how light its window colour is.
 */
#include "panels/Theme.h"

#include <QGuiApplication>
#include <QPalette>

namespace tellhaven::Theme {

QColor Color::resolved(Appearance appearance) const {
    const Rgba& value = appearance == Appearance::dark ? dark_ : light_;
    return QColor::fromRgbF(value.red, value.green, value.blue, value.alpha);
}

Appearance systemAppearance() {
    if (!qGuiApp) return Appearance::unknown;
    // Example: a window lightness of 0.2 counts as dark; 0.5 or more counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5 ? Appearance::dark
                                                                                  : Appearance::light;
}

}  // namespace tellhaven::Theme
