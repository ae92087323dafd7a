#pragma once

#include <QColor>

namespace tellhaven {

// `from` and `to` mixed channel by channel, alpha too: 0 gives `from`, 1 gives `to`, and a
// fraction beyond either end stays at that end.
QColor linearMix(const QColor& from, const QColor& to, double fraction);

}  // namespace tellhaven
