/*
 * Wraps the desktop's single hot-key registration. Presses are posted to the main thread and
 * dropped once the object is destroyed, and each registration first removes the previous one.
 */
#include "services/GlobalHotkey.h"

#include "platform/HotKeys.h"
#include "runtime/Runtime.h"
#include "services/Shortcut.h"

namespace tellhaven {

GlobalHotkey::GlobalHotkey(Runtime& runtime, HotKeys& hotKeys) : runtime_(runtime), hotKeys_(hotKeys) {
    hotKeys_.onPress = [this, alive = std::weak_ptr<int>(alive_)] {
        runtime_.main().post([this, alive] {
            if (!alive.expired() && onPress) onPress();
        });
    };
}

GlobalHotkey::~GlobalHotkey() {
    unregister();
    hotKeys_.onPress = nullptr;
}

bool GlobalHotkey::registerKey(std::uint32_t keyCode, std::uint32_t modifiers) {
    unregister();
    const auto key = Shortcut::desktopKey(keyCode, modifiers);
    // Short-circuits: the desktop is asked only when the key maps and a Control, Option or Command
    // bit is set. Any failure leaves registered_ false.
    registered_ = key && Shortcut::holdsControlOptionOrCommand(modifiers) && hotKeys_.registerKey(*key);
    return registered_;
}

void GlobalHotkey::unregister() {
    if (!registered_) return;
    hotKeys_.unregister();
    registered_ = false;
}

}  // namespace tellhaven
