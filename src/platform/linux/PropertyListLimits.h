#pragma once

#include <QByteArray>

namespace tellhaven {

// Whether libplist can read `data` without overflowing its stack or flooding memory:
// a bounded nesting depth and value count, and no looping references in a binary list.
bool fitsLimits(const QByteArray& data);

}  // namespace tellhaven
