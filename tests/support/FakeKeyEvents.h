#pragma once

#include "platform/KeyEvents.h"

#include <vector>

namespace tellhaven {

// Keeps every posted event with its target process.
class FakeKeyEvents final : public KeyEvents {
public:
    struct Posted {
        std::int64_t pid;
        KeyEvent event;
    };
    void postToPid(std::int64_t pid, const KeyEvent& event) override { posted.push_back({pid, event}); }
    std::vector<Posted> posted;
};

}  // namespace tellhaven
