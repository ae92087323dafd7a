#pragma once

#include "platform/HotKeys.h"

#include <optional>
#include <ostream>
#include <vector>

namespace tellhaven {

// The desktop's shortcut grabs: refuses the keys in `taken`, as it does for keys other programs
// hold, and presses the grabbed key on demand.
class FakeHotKeys final : public HotKeys {
public:
    bool registerKey(const Key& key) override {
        registrations.push_back(key);
        grabbed.reset();
        for (const Key& other : taken)
            if (other == key) return false;
        grabbed = key;
        return true;
    }
    void unregister() override {
        ++unregistrations;
        grabbed.reset();
    }

    // A press of the grabbed key, delivered as the desktop would; nothing when none is grabbed.
    void press() {
        if (grabbed && onPress) onPress();
    }

    std::vector<Key> taken;
    std::vector<Key> registrations;
    int unregistrations = 0;
    std::optional<Key> grabbed;
};

inline void PrintTo(const HotKeys::Key& key, std::ostream* out) {
    *out << "{keysym 0x" << std::hex << key.keysym << ", modifiers 0x" << key.modifiers << std::dec << "}";
}

}  // namespace tellhaven
