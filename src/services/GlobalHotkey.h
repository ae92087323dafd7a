#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tellhaven {

class HotKeys;
class Runtime;

// The application's one global keyboard shortcut. Main thread only.
class GlobalHotkey {
public:
    GlobalHotkey(Runtime& runtime, HotKeys& hotKeys);
    ~GlobalHotkey();
    GlobalHotkey(const GlobalHotkey&) = delete;
    GlobalHotkey& operator=(const GlobalHotkey&) = delete;

    // Takes the stored key code and Carbon modifier bits and replaces the shortcut registered
    // before. False when the desktop refuses the combination or has no such key, or when it holds
    // none of Control, Option and Command, which leaves none registered.
    bool registerKey(std::uint32_t keyCode, std::uint32_t modifiers);
    void unregister();

    // Called on the main thread for every press, never from inside the desktop's callback.
    std::function<void()> onPress;

private:
    Runtime& runtime_;
    HotKeys& hotKeys_;
    bool registered_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tellhaven
