/*
 * Tests Shortcut's conversions: Carbon modifier bits to the symbols shown before a key, Qt
 * modifier flags to Carbon bits, key codes and typed characters to a label, and key codes to
 * desktop keysyms and back.
 */
#include "services/Shortcut.h"
#include "support/FakeHotKeys.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

using namespace tellhaven;

namespace {

TEST(ShortcutTest, DisplayShowsTheModifiersInAFixedOrderBeforeTheLabel) {
    struct Case {
        std::int64_t modifiers;
        const char* label;
        QString text;
    };
    // Symbols always come as ⌃ (0x1000), ⌥ (0x800), ⇧ (0x200), ⌘ (0x100), whatever bits are set;
    // an empty label leaves only the symbols.
    const Case cases[] = {
        {6144, "R", "⌃⌥R"},
        {0, "R", "R"},
        {0x100 | 0x200, "K", "⇧⌘K"},
        {0x1000 | 0x800 | 0x200 | 0x100, "Space", "⌃⌥⇧⌘Space"},
        {0x400 | 0x80 | 0x1 | 0x10000 | 0x800, "F1", "⌥F1"},  // other bits are not modifiers
        {6144, "", "⌃⌥"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shortcut::display(c.modifiers, c.label), c.text) << c.modifiers;
}

TEST(ShortcutTest, CarbonModifiersTakeTheFourModifierFlagsOnly) {
    struct Case {
        Qt::KeyboardModifiers flags;
        std::uint32_t bits;
    };
    // Meta becomes 0x100; the keypad and group switch flags are dropped.
    const Case cases[] = {
        {Qt::NoModifier, 0},
        {Qt::ControlModifier | Qt::AltModifier, 6144},
        {Qt::MetaModifier, 0x100},
        {Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier, 0x200},
        {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier, 0x1B00},
    };
    for (const Case& c : cases) EXPECT_EQ(Shortcut::carbonModifiers(c.flags), c.bits) << c.flags.toInt();
}

TEST(ShortcutTest, LabelNamesSpecialKeysAndUpperCasesTheRest) {
    struct Case {
        std::uint32_t keyCode;
        std::optional<QString> characters;
        QString label;
    };
    // Keys with a fixed label are named from the key code alone. Other keys upper-case their
    // characters, and with no characters at all the label is "?".
    const Case cases[] = {
        {36, QString("\r"), "↩"},     // Return, whatever its characters
        {36, std::nullopt, "↩"},
        {49, QString(" "), "Space"},
        {48, QString("\t"), "⇥"},
        {51, QString("\x7f"), "⌫"},
        {117, std::nullopt, "⌦"},
        {123, std::nullopt, "←"},
        {126, std::nullopt, "↑"},
        {122, std::nullopt, "F1"},
        {111, std::nullopt, "F12"},
        {0, QString("a"), "A"},  // Shift-a
        {15, QString("r"), "R"},  // Control-Option-r
        {18, QString("1"), "1"},
        {41, QString("é"), "É"},  // another keyboard layout
        {27, QString(""), ""},    // empty characters are a label
        {10, std::nullopt, "?"},  // no characters at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shortcut::label({c.keyCode, c.characters}), c.label) << c.keyCode;
}

TEST(ShortcutTest, EveryStoredKeyHasOneDesktopKeyAndBack) {
    // Every code below 128 that has a desktop key maps back to the same code.
    for (std::uint32_t code = 0; code < 128; ++code) {
        if (const auto key = Shortcut::desktopKey(code, 0)) {
            EXPECT_EQ(Shortcut::keyCode(key->keysym), code) << code;
        }
    }
    for (char symbol : std::string("abcdefghijklmnopqrstuvwxyz0123456789-=[]\\;',./`"))
        EXPECT_TRUE(Shortcut::keyCode(static_cast<std::uint32_t>(symbol))) << symbol;
    // The keys whose labels are fixed.
    for (std::uint32_t code : {49u, 36u, 48u, 51u, 117u, 123u, 124u, 125u, 126u, 122u, 120u, 99u, 118u, 96u, 97u, 98u,
                               100u, 101u, 109u, 103u, 111u})
        EXPECT_TRUE(Shortcut::desktopKey(code, 0)) << code;

    EXPECT_EQ(Shortcut::desktopKey(15, 6144), (HotKeys::Key{'r', HotKeys::control | HotKeys::alt}));
    // Lookup from a keysym ignores case, so 'R' finds 15 just as 'r' does.
    EXPECT_EQ(Shortcut::keyCode('R'), 15u) << "the symbol of Shift-r";
    EXPECT_EQ(Shortcut::keyCode(0xffbe), 122u);  // F1
    // A modifier keysym alone has no key code, and code 10 has no desktop key.
    EXPECT_EQ(Shortcut::keyCode(0xffe3), std::nullopt);  // Control on its own
    EXPECT_EQ(Shortcut::desktopKey(10, 0), std::nullopt);
}

}  // namespace
