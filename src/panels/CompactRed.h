#pragma once

#include "panels/Theme.h"

namespace tellhaven {

// The compact views' own red: the delete button, its captions and the countdown ring.
inline constexpr Theme::Color compactRed{{0.96f, 0.30f, 0.36f}};

}  // namespace tellhaven
