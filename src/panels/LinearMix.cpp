/*
 * Mixes two colours channel by channel, clamping the fraction at its ends.
 */
#include "panels/LinearMix.h"

namespace tellhaven {

QColor linearMix(const QColor& from, const QColor& to, double fraction) {
    if (fraction <= 0) return from;
    if (fraction >= 1) return to;
    // Example: red 0.2 to 0.6 at 0.25 gives 0.3.
    auto channel = [fraction](float a, float b) { return float(a + (b - a) * fraction); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

}  // namespace tellhaven
