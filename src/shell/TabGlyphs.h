#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tellhaven {

// The settings tabs' symbols, drawn here in outline: each fills a square `box` in one colour.
namespace TabGlyphs {

void gear(QPainter& painter, const QRectF& box, const QColor& color);
// A ring round a dot.
void recordCircle(QPainter& painter, const QRectF& box, const QColor& color);
// A bell with a dot at its top right, set off from it by a gap.
void bellBadge(QPainter& painter, const QRectF& box, const QColor& color);

}  // namespace TabGlyphs

}  // namespace tellhaven
