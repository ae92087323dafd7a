#pragma once

#include "app/Prefs.h"
#include "panels/Theme.h"

#include <optional>

class QWidget;

namespace tellhaven {

// Gives a window a light or a dark look of its own, or none, so that it follows the desktop.
void applyLook(QWidget& window, std::optional<Prefs::ColorScheme> scheme);

// The look a widget shows in, judged by its window colour as the desktop's own is.
Theme::Appearance lookOf(const QWidget& widget);

}  // namespace tellhaven
