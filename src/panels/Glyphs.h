#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tellhaven {

// Our own drawings of the small symbols the panels show. Each fills a square `box` whose side is
// the symbol's point size, centred where the symbol goes, in one colour.
namespace Glyphs {

void microphone(QPainter& painter, const QRectF& box, const QColor& color);
// The rounded square of the stop button.
void stop(QPainter& painter, const QRectF& box, const QColor& color);
void pause(QPainter& painter, const QRectF& box, const QColor& color);
void play(QPainter& painter, const QRectF& box, const QColor& color);
void forwardEnd(QPainter& painter, const QRectF& box, const QColor& color);
void checkmark(QPainter& painter, const QRectF& box, const QColor& color);
void xmark(QPainter& painter, const QRectF& box, const QColor& color);
// A filled warning triangle with its exclamation mark cut out.
void warning(QPainter& painter, const QRectF& box, const QColor& color);
// A page of a wall calendar.
void calendar(QPainter& painter, const QRectF& box, const QColor& color);
// A filled circle with an exclamation mark cut out of it: the warning badge.
void exclamationCircle(QPainter& painter, const QRectF& box, const QColor& color);
void heart(QPainter& painter, const QRectF& box, const QColor& color);
// A raised open hand, palm forward.
void hand(QPainter& painter, const QRectF& box, const QColor& color);
void bell(QPainter& painter, const QRectF& box, const QColor& color);
// A telephone handset.
void phone(QPainter& painter, const QRectF& box, const QColor& color);
// A closed padlock.
void lock(QPainter& painter, const QRectF& box, const QColor& color);
// The settings tabs' symbols, in outline.
void gear(QPainter& painter, const QRectF& box, const QColor& color);
// A ring round a dot.
void recordCircle(QPainter& painter, const QRectF& box, const QColor& color);
// A bell with a dot at its top right, set off from it by a gap.
void bellBadge(QPainter& painter, const QRectF& box, const QColor& color);
// The indeterminate progress spinner; `t` in seconds sets its turn, once round a second.
void spinner(QPainter& painter, const QRectF& box, const QColor& color, double t);

}  // namespace Glyphs

}  // namespace tellhaven
