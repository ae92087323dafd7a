#pragma once

#include <QString>

#include <cstdint>

namespace tellhaven {

// Modifier flags of a keyboard event, with the values the recorder's key codes are paired with.
enum KeyFlag : std::uint64_t {
    keyFlagNone = 0,
    keyFlagShift = 1ull << 17,
    keyFlagControl = 1ull << 18,
    keyFlagOption = 1ull << 19,
    keyFlagCommand = 1ull << 20,
};

// Virtual key codes the system sends.
enum KeyCode : std::uint16_t {
    keyCodeA = 0,
    keyCodeReturn = 36,
};

struct KeyEvent {
    std::uint16_t keyCode = 0;
    bool keyDown = true;
    std::uint64_t flags = keyFlagNone;
    // The UTF-16 text the key types; empty for a plain key code.
    QString text;
};

// Posts synthetic keyboard events to one process only.
class KeyEvents {
public:
    virtual ~KeyEvents() = default;
    virtual void postToPid(std::int64_t pid, const KeyEvent& event) = 0;
};

}  // namespace tellhaven
