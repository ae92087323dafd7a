#pragma once

#include "platform/HotKeys.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>

namespace tellhaven {

// The global shortcut as the preferences store it: a virtual key code (15 is R) and Carbon
// modifier bits (6144 is Control with Option), its text for the user, and this desktop's key for it.
namespace Shortcut {

enum CarbonModifier : std::uint32_t { command = 0x100, shift = 0x200, option = 0x800, control = 0x1000 };

// A key-down as the shortcut recorder sees it.
struct KeyDown {
    std::uint32_t keyCode = 0;  // the virtual key code, as stored
    // The key's text with no modifier applied; none when the key gives no characters at all.
    std::optional<QString> charactersIgnoringModifiers;
};

// Command is the desktop's Super key, Option its Alt key; every other flag is ignored.
std::uint32_t carbonModifiers(Qt::KeyboardModifiers flags);
// The modifier glyphs in the order Control, Option, Shift, Command, then `label`.
QString display(std::int64_t modifiers, const QString& label);
QString label(const KeyDown& event);

// Shift alone does not count: a shortcut without one of these would take a key from typing.
bool holdsControlOptionOrCommand(std::uint32_t modifiers);
// This desktop's key for a stored shortcut; none when the key code names no key here.
std::optional<HotKeys::Key> desktopKey(std::uint32_t keyCode, std::uint32_t modifiers);
// The stored key code of a desktop key symbol (either letter case); none for keys the
// shortcut cannot hold.
std::optional<std::uint32_t> keyCode(std::uint32_t keysym);

}  // namespace Shortcut

}  // namespace tellhaven
