/*
 * Translates a stored shortcut, a key code plus modifier bits, into what the rest of the program
 * needs: display text, this desktop's key symbol with its modifier mask, and a stored code from a
 * key symbol. Two constant tables carry every mapping, one for keys and one for modifiers, and the
 * modifier table's order also sets the order of the glyphs. Each function walks these tables
 * linearly. A key code with no row gives no desktop key, and a symbol with no row gives no code.
 */
#include "services/Shortcut.h"

#include <array>

namespace tellhaven::Shortcut {

namespace {

// One row ties a stored key code to one key symbol; a null label makes label() fall back to the
// characters the key types.
struct KeyEntry {
    std::uint32_t keyCode;  // as stored in the preferences
    std::uint32_t keysym;   // the desktop's key symbol
    const char* label;      // the fixed label, for keys whose characters do not name them
};

// Every key a shortcut can hold, in both directions. Letters are listed by their lower-case symbol.
constexpr std::array keys = std::to_array<KeyEntry>({
    {0, 'a', nullptr},   {1, 's', nullptr},   {2, 'd', nullptr},   {3, 'f', nullptr},   {4, 'h', nullptr},
    {5, 'g', nullptr},   {6, 'z', nullptr},   {7, 'x', nullptr},   {8, 'c', nullptr},   {9, 'v', nullptr},
    {11, 'b', nullptr},  {12, 'q', nullptr},  {13, 'w', nullptr},  {14, 'e', nullptr},  {15, 'r', nullptr},
    {16, 'y', nullptr},  {17, 't', nullptr},  {18, '1', nullptr},  {19, '2', nullptr},  {20, '3', nullptr},
    {21, '4', nullptr},  {22, '6', nullptr},  {23, '5', nullptr},  {24, '=', nullptr},  {25, '9', nullptr},
    {26, '7', nullptr},  {27, '-', nullptr},  {28, '8', nullptr},  {29, '0', nullptr},  {30, ']', nullptr},
    {31, 'o', nullptr},  {32, 'u', nullptr},  {33, '[', nullptr},  {34, 'i', nullptr},  {35, 'p', nullptr},
    {37, 'l', nullptr},  {38, 'j', nullptr},  {39, '\'', nullptr}, {40, 'k', nullptr},  {41, ';', nullptr},
    {42, '\\', nullptr}, {43, ',', nullptr},  {44, '/', nullptr},  {45, 'n', nullptr},  {46, 'm', nullptr},
    {47, '.', nullptr},  {50, '`', nullptr},
    {49, 0x0020, "Space"},
    {36, 0xff0d, "↩"},  // Return
    {48, 0xff09, "⇥"},  // Tab
    {51, 0xff08, "⌫"},  // BackSpace
    {117, 0xffff, "⌦"},  // Delete
    {53, 0xff1b, nullptr},  // Escape
    {115, 0xff50, nullptr},  // Home
    {119, 0xff57, nullptr},  // End
    {116, 0xff55, nullptr},  // Page Up
    {121, 0xff56, nullptr},  // Page Down
    {123, 0xff51, "←"},
    {124, 0xff53, "→"},
    {125, 0xff54, "↓"},
    {126, 0xff52, "↑"},
    {122, 0xffbe, "F1"},  {120, 0xffbf, "F2"},  {99, 0xffc0, "F3"},   {118, 0xffc1, "F4"},
    {96, 0xffc2, "F5"},   {97, 0xffc3, "F6"},   {98, 0xffc4, "F7"},   {100, 0xffc5, "F8"},
    {101, 0xffc6, "F9"},  {109, 0xffc7, "F10"}, {103, 0xffc8, "F11"}, {111, 0xffc9, "F12"},
});

// One modifier in each encoding this file converts between (stored bit, desktop hot-key modifier,
// Qt flag), plus its glyph.
struct ModifierEntry {
    CarbonModifier carbon;
    HotKeys::Modifier desktop;
    Qt::KeyboardModifier flag;
    const char* glyph;
};

// In the order the glyphs are shown.
constexpr std::array modifiers = std::to_array<ModifierEntry>({
    {control, HotKeys::control, Qt::ControlModifier, "⌃"},
    {option, HotKeys::alt, Qt::AltModifier, "⌥"},
    {shift, HotKeys::shift, Qt::ShiftModifier, "⇧"},
    {command, HotKeys::super, Qt::MetaModifier, "⌘"},
});

// Returns the first row with this code, or null when no row has it; code 10, for example, has no
// row, so the result is null.
const KeyEntry* entryForCode(std::uint32_t keyCode) {
    for (const KeyEntry& entry : keys)
        if (entry.keyCode == keyCode) return &entry;
    return nullptr;
}

}  // namespace

// Each Qt flag found in the table adds its stored bit, so Control with Alt gives 0x1000 | 0x800 =
// 0x1800 (6144). Flags missing from the table, such as the keypad flag, are dropped.
std::uint32_t carbonModifiers(Qt::KeyboardModifiers flags) {
    std::uint32_t bits = 0;
    for (const ModifierEntry& modifier : modifiers)
        if (flags.testFlag(modifier.flag)) bits |= modifier.carbon;
    return bits;
}

// Only the four table bits are tested and any other bit is ignored; 0x1200 with label "R" gives
// "⌃⇧R".
QString display(std::int64_t bits, const QString& label) {
    QString text;
    for (const ModifierEntry& modifier : modifiers)
        if (bits & modifier.carbon) text += QString::fromUtf8(modifier.glyph);
    return text + label;
}

// A fixed label wins. Otherwise the typed characters are upper-cased, so the key typing "r" shows
// "R". A key with no fixed label and no characters shows "?".
QString label(const KeyDown& event) {
    if (const KeyEntry* entry = entryForCode(event.keyCode); entry && entry->label)
        return QString::fromUtf8(entry->label);
    if (!event.charactersIgnoringModifiers) return "?";
    return event.charactersIgnoringModifiers->toUpper();
}

// Shift alone (0x200) gives false; 0x1200 gives true.
bool holdsControlOptionOrCommand(std::uint32_t bits) {
    return (bits & (control | option | command)) != 0;
}

// The modifier mask starts empty and gains the desktop modifier of every set stored bit; code 15
// with 0x1800 gives symbol 'r' with Control and Alt.
std::optional<HotKeys::Key> desktopKey(std::uint32_t keyCode, std::uint32_t bits) {
    const KeyEntry* entry = entryForCode(keyCode);
    if (!entry) return std::nullopt;
    HotKeys::Key key{entry->keysym, 0};
    for (const ModifierEntry& modifier : modifiers)
        if (bits & modifier.carbon) key.modifiers |= modifier.desktop;
    return key;
}

// Only ASCII A–Z are folded, since the table lists letters in lower case alone: 'R' becomes 'r'
// and yields 15. The first matching row wins.
std::optional<std::uint32_t> keyCode(std::uint32_t keysym) {
    if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
    for (const KeyEntry& entry : keys)
        if (entry.keysym == keysym) return entry.keyCode;
    return std::nullopt;
}

}  // namespace tellhaven::Shortcut
