#pragma once

#include "platform/Preferences.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace tellhaven {

// The one place that fixes the preference keys that have defaults, and those defaults.
// Other code reads a key when it needs it, so a change takes effect at the next read.
// Keys read and written without a default: transcriptFolder, neverPromptApps, welcomeSeen,
// recordingsFinished, tipPromptShown.
namespace Prefs {

enum class ColorScheme { light, dark };

// The registered keys with their defaults, in registration order.
const std::vector<std::pair<QString, QVariant>>& defaults();

// The numbers each numeric key takes: those the settings window offers. A value from anywhere
// else (an older or hand-edited file) reads as the key's default, so that no interval is ever
// zero, negative or endless and no count is negative.
const std::vector<std::pair<QString, QList<Preferences::Range>>>& ranges();
// The span of numbers the settings window's stepper offers for `key`: its last range.
Preferences::Range offeredRange(const QString& key);

// Registers every default and range in one call; repeating it is harmless.
void registerDefaults(Preferences& preferences);

// Light or dark from `appearance`; none follows the system.
std::optional<ColorScheme> colorScheme(const Preferences& preferences);

}  // namespace Prefs

}  // namespace tellhaven
