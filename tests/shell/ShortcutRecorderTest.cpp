/*
 * Checks the shortcut recorder on the settings window's second tab. A click starts listening. A
 * key pressed with Command, Control or Option is stored in the preferences as a key code, modifier
 * bits and a label. Other presses are ignored, and Escape stops listening without storing
 * anything. While the recorder listens no window shortcut fires, which a Ctrl+Q action on the
 * window counts.
 */
#include "shell/SettingsFixture.h"

#include "services/Shortcut.h"
#include "shell/ShortcutRecorder.h"

#include <QAction>

namespace tellhaven {

namespace {

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // None when the press leaves the shortcut as it was.
    std::optional<qint64> keyCode;
    qint64 modifierBits;
    QString label;
    bool keepsListening;
};

class ShortcutRecorderTest : public SettingsFixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    // The preferences are seeded with known values so that a press that must change nothing can be
    // compared against them; runUntilIdle lets the recorder take them up.
    ShortcutRecorderTest() {
        open();
        selectTab(1);
        // A shortcut that must not fire while the recorder listens.
        quit.setShortcut(QKeySequence("Ctrl+Q"));
        settings.window()->addAction(&quit);
        QObject::connect(&quit, &QAction::triggered, [this] { ++quits; });
        preferences.setValue("hotkeyKeyCode", 1);
        preferences.setValue("hotkeyModifiers", 256);
        preferences.setValue("hotkeyLabel", "S");
        scheduler.runUntilIdle();
    }
    // Detaches the action from the window, which outlives this fixture's members.
    ~ShortcutRecorderTest() override { settings.window()->removeAction(&quit); }

    ShortcutRecorder& recorder() { return child<ShortcutRecorder>("shortcutRecorder"); }
    // A missing label reads as an empty string.
    std::tuple<qint64, qint64, QString> stored() {
        return {preferences.intValue("hotkeyKeyCode"), preferences.intValue("hotkeyModifiers"),
                preferences.stringValue("hotkeyLabel").value_or("")};
    }

    QAction quit;
    int quits = 0;
};

TEST_P(ShortcutRecorderTest, RecordsAKeyWithCommandControlOrOptionAndSwallowsEveryPress) {
    const KeyCase& c = GetParam();
    settings.window()->activateWindow();
    QApplication::processEvents();
    // Proves the action can fire here at all, so the zero count at the end means something;
    // activating the window and processing events lets the key reach it.
    QTest::keyClick(settings.window(), Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(quits, 1) << "the shortcut does not fire at all";
    quits = 0;
    QTest::mouseClick(&recorder(), Qt::LeftButton);
    ASSERT_TRUE(recorder().isListening());
    EXPECT_EQ(recorder().text(), "Type shortcut…");

    QTest::keyClick(settings.window(), c.key, c.modifiers);
    scheduler.runUntilIdle();
    EXPECT_EQ(recorder().isListening(), c.keepsListening);
    if (c.keyCode) {
        EXPECT_EQ(stored(), std::make_tuple(*c.keyCode, c.modifierBits, c.label));
        EXPECT_EQ(recorder().text(), Shortcut::display(c.modifierBits, c.label));
    } else {
        // Still the seeded values.
        EXPECT_EQ(stored(), std::make_tuple(qint64(1), qint64(256), QString("S")));
    }
    EXPECT_EQ(quits, 0) << "a menu shortcut fired while listening";
}

// Shift alone, no modifier, or a key with no known code keep listening and store nothing. Escape
// stops and stores nothing. Ctrl+Q is recorded like any other key and quits nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutRecorderTest,
    ::testing::Values(
        KeyCase{"controlOptionR", Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, 15, 6144, "R", false},
        KeyCase{"commandShiftF5", Qt::Key_F5, Qt::MetaModifier | Qt::ShiftModifier, 96, 768, "F5", false},
        KeyCase{"controlSpace", Qt::Key_Space, Qt::ControlModifier, 49, 4096, "Space", false},
        KeyCase{"controlQQuitsNothing", Qt::Key_Q, Qt::ControlModifier, 12, 4096, "Q", false},
        KeyCase{"shiftA", Qt::Key_A, Qt::ShiftModifier, std::nullopt, 0, {}, true},
        KeyCase{"plainA", Qt::Key_A, Qt::NoModifier, std::nullopt, 0, {}, true},
        KeyCase{"unknownKey", Qt::Key_VolumeUp, Qt::ControlModifier, std::nullopt, 0, {}, true},
        KeyCase{"escape", Qt::Key_Escape, Qt::NoModifier, std::nullopt, 0, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFixture, TheShortcutGlyphsListShiftBeforeCommand) {
    EXPECT_EQ(Shortcut::display(768, "F5"), "⇧⌘F5");
}

// A second click toggles listening off, and leaving the tab ends it too; afterwards Ctrl+Q reaches
// the window's action again.
TEST_F(SettingsFixture, ASecondClickOrAnotherTabStopsListeningAndKeysWorkAgain) {
    open();
    selectTab(1);
    auto& recorder = child<ShortcutRecorder>("shortcutRecorder");
    recorder.click();
    recorder.click();
    EXPECT_FALSE(recorder.isListening());
    recorder.click();
    selectTab(0);
    EXPECT_FALSE(recorder.isListening());
    QAction quit;
    int quits = 0;
    quit.setShortcut(QKeySequence("Ctrl+Q"));
    settings.window()->addAction(&quit);
    QObject::connect(&quit, &QAction::triggered, [&quits] { ++quits; });
    settings.window()->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(settings.window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    settings.window()->removeAction(&quit);
}

}  // namespace

}  // namespace tellhaven
