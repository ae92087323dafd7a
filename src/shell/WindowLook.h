#pragma once

#include "app/Prefs.h"

#include <optional>

class QWidget;

namespace tellhaven {

// Gives a window a light or a dark look of its own, or none, so that it follows the desktop.
void applyLook(QWidget& window, std::optional<Prefs::ColorScheme> scheme);

}  // namespace tellhaven
