#pragma once

#include <QColor>
#include <QImage>

namespace tellhaven {

// The tray item's pictures, drawn here: the robot face, one colour outlined in the opposite tone,
// and the three recording symbols, a disc of one colour with the sign cut out of it.
namespace TrayGlyphs {

enum class Symbol { record, pause, pencil };

// Pictures are `side` points square at `scale` pixels a point.
inline constexpr int side = 22;
// The width, in points, of the robot's outline.
inline constexpr double outline = 0.9;

QImage robot(const QColor& color, int scale = 4);
QImage symbol(Symbol symbol, const QColor& color, int scale = 4);

}  // namespace TrayGlyphs

}  // namespace tellhaven
