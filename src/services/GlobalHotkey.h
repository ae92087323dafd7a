#pragma once

#include <cstdint>
#include <functional>

namespace tellhaven {

// The one global keyboard shortcut of the application.
class GlobalHotkey {
public:
    virtual ~GlobalHotkey() = default;
    // Replaces the shortcut registered before; false when the system refuses the combination,
    // which leaves none registered.
    virtual bool registerKey(std::uint32_t keyCode, std::uint32_t modifiers) = 0;
    virtual void unregister() = 0;

    // Called on the main thread for every press.
    std::function<void()> onPress;
};

}  // namespace tellhaven
