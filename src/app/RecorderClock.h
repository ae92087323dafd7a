#pragma once

#include <QString>

namespace tellhaven {

// The duration clock of the panel, its compact views, its tool tip and the menu-bar item:
// "mm:ss" below an hour, "h:mm:ss" from an hour on, in whole seconds. A time that is negative,
// not a number or beyond a 64-bit count of seconds reads as zero.
QString clock(double seconds);

}  // namespace tellhaven
