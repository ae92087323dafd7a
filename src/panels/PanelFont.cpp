/*
 * Builds panel fonts from the application font; for example, 16 layout units give 16 × 72 / 96 =
 * 12 points.
 */
#include "panels/PanelFont.h"

#include <QGuiApplication>

namespace tellhaven {

QFont panelFont(double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(size * 72.0 / 96.0);
    font.setWeight(weight);
    return font;
}

}  // namespace tellhaven
