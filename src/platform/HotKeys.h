#pragma once

#include <cstdint>
#include <functional>

namespace tellhaven {

// One keyboard shortcut grabbed from the whole desktop, in the desktop's own key terms.
class HotKeys {
public:
    // The desktop's modifier masks (those of X11 and XKB).
    enum Modifier : std::uint32_t { shift = 1u << 0, control = 1u << 2, alt = 1u << 3, super = 1u << 6 };

    struct Key {
        std::uint32_t keysym = 0;     // the desktop's key symbol (X11 and XKB keysyms)
        std::uint32_t modifiers = 0;  // `Modifier` masks
        friend bool operator==(const Key&, const Key&) = default;
    };

    virtual ~HotKeys() = default;
    // Grabs `key` in place of the key grabbed before. False when the desktop refuses it (another
    // program holds it, or this session has no global grab), which leaves no key grabbed.
    virtual bool registerKey(const Key& key) = 0;
    virtual void unregister() = 0;

    // Called on the main thread once for each press of the grabbed key; held-key repeats do not count.
    std::function<void()> onPress;
};

}  // namespace tellhaven
