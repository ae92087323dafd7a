#pragma once

#include <QByteArray>

namespace tellhaven {

// Whether libplist can read `data` without overflowing its stack, flooding memory or aborting:
// a bounded nesting depth and value count, no looping references in a binary list, and no NUL
// in a binary list's dictionary keys.
bool fitsLimits(const QByteArray& data);

}  // namespace tellhaven
