/*
 * Checks the global hotkey wrapper against fake desktop hotkeys. A press from the desktop is
 * queued on the scheduler and calls onPress only when the main queue runs. Registering takes a key
 * code and Carbon modifier bits, turns them into a desktop key and holds at most one grab at a
 * time. A shortcut without Control, Option or Command is refused before the desktop is asked.
 */
#include "services/GlobalHotkey.h"
#include "support/FakeHotKeys.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// Control (0x1000) and Option (0x800) together, as the modifier test below maps them.
constexpr std::uint32_t controlOption = 6144;

class GlobalHotkeyTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    FakeHotKeys hotKeys;
    GlobalHotkey hotkey{scheduler, hotKeys};
    int presses = 0;

    GlobalHotkeyTest() {
        hotkey.onPress = [this] { ++presses; };
    }
};

TEST_F(GlobalHotkeyTest, EachPressCallsOnPressOnceAfterTheDesktopsCallbackReturns) {
    ASSERT_TRUE(hotkey.registerKey(15, controlOption));

    // The press is only queued here; runUntilIdle delivers it.
    hotKeys.press();
    EXPECT_EQ(presses, 0) << "called inside the desktop's callback";
    scheduler.runUntilIdle();
    EXPECT_EQ(presses, 1);
    hotKeys.press();
    hotKeys.press();
    scheduler.runUntilIdle();
    EXPECT_EQ(presses, 3);

    // A cleared onPress must be tolerated when a queued press arrives.
    hotkey.onPress = nullptr;
    hotKeys.press();
    scheduler.runUntilIdle();  // nothing to call: nothing happens

    hotkey.onPress = [this] { ++presses; };
    // onPress is set again, so the unregistration alone explains why no further call comes.
    hotkey.unregister();
    hotKeys.press();
    scheduler.runUntilIdle();
    EXPECT_EQ(presses, 3);
}

TEST_F(GlobalHotkeyTest, OneShortcutAtATimeAndNoneAfterARefusal) {
    const HotKeys::Key r{'r', HotKeys::control | HotKeys::alt};
    const HotKeys::Key k{'k', HotKeys::control | HotKeys::alt};
    hotKeys.taken = {k};
    struct Step {
        const char* name;
        std::function<bool()> call;
        bool result;
        std::vector<HotKeys::Key> registrations;  // asked of the desktop by this step
        int unregistrations;
        std::optional<HotKeys::Key> grabbed;
    };
    // Registering again first drops the held shortcut, which is the one unregistration of the
    // second step. A desktop key that is taken, or a code with no desktop key, also drops the held
    // one and leaves nothing grabbed. Unregistering with nothing held asks nothing of the desktop.
    const Step steps[] = {
        {"the default", [&] { return hotkey.registerKey(15, controlOption); }, true, {r}, 0, r},
        {"the same again", [&] { return hotkey.registerKey(15, controlOption); }, true, {r}, 1, r},
        {"a taken one", [&] { return hotkey.registerKey(40, controlOption); }, false, {k}, 1, std::nullopt},
        {"unregister with none", [&] { hotkey.unregister(); return true; }, true, {}, 0, std::nullopt},
        {"the default again", [&] { return hotkey.registerKey(15, controlOption); }, true, {r}, 0, r},
        {"a key this desktop lacks", [&] { return hotkey.registerKey(10, controlOption); }, false, {}, 1, std::nullopt},
        {"the default once more", [&] { return hotkey.registerKey(15, controlOption); }, true, {r}, 0, r},
        {"unregister", [&] { hotkey.unregister(); return true; }, true, {}, 1, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Registrations are cleared and unregistrations taken as a difference, so each row counts
        // only its own step; grabbed is the desktop's state after the step.
        hotKeys.registrations.clear();
        const int unregistrations = hotKeys.unregistrations;
        EXPECT_EQ(step.call(), step.result);
        EXPECT_EQ(hotKeys.registrations, step.registrations);
        EXPECT_EQ(hotKeys.unregistrations - unregistrations, step.unregistrations);
        EXPECT_EQ(hotKeys.grabbed, step.grabbed);
    }
}

TEST_F(GlobalHotkeyTest, TheFourModifiersMapToTheDesktopsAndOtherBitsAreIgnored) {
    struct Case {
        std::uint32_t carbon;
        std::uint32_t desktop;
    };
    // 0x1000 maps to control, 0x800 to alt, 0x100 to super and 0x200 to shift; 0x400, 0x80 and 0x1
    // in the last row change nothing. Key code 122 is F1 in every row.
    const Case cases[] = {
        {0x1000, HotKeys::control},
        {0x800, HotKeys::alt},
        {0x100, HotKeys::super},
        {0x1200, HotKeys::control | HotKeys::shift},
        {0x1B00 | 0x400 | 0x80 | 0x1, HotKeys::control | HotKeys::alt | HotKeys::shift | HotKeys::super},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carbon);
        ASSERT_TRUE(hotkey.registerKey(122, c.carbon));
        EXPECT_EQ(hotKeys.grabbed, (HotKeys::Key{0xffbe, c.desktop}));  // F1
    }
}

// A bare key grabbed from the whole desktop could no longer be typed anywhere.
TEST_F(GlobalHotkeyTest, AShortcutWithoutControlOptionOrCommandIsNeverGrabbed) {
    ASSERT_TRUE(hotkey.registerKey(15, controlOption));
    // Four cases are refused without any desktop registration: no modifiers, Shift alone, only
    // ignored bits, and Shift with an unknown high bit.
    for (std::uint32_t carbon : {0x0u, 0x200u, 0x400u | 0x80u | 0x1u, 0x200u | 0x10000u}) {
        SCOPED_TRACE(carbon);
        hotKeys.registrations.clear();
        EXPECT_FALSE(hotkey.registerKey(15, carbon));
        EXPECT_TRUE(hotKeys.registrations.empty());
        EXPECT_EQ(hotKeys.grabbed, std::nullopt) << "the shortcut before stays grabbed";
    }
}

}  // namespace
