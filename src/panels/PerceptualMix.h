#pragma once

#include <QColor>

namespace tellhaven {

// Mixes two colours in the Oklab perceptual space: `fraction` 0 gives `from`, 1 gives `to`.
QColor perceptualMix(const QColor& from, const QColor& to, double fraction);

}  // namespace tellhaven
