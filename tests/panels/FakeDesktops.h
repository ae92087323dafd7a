#pragma once

#include "platform/WindowDesktops.h"

#include <map>

namespace tellhaven {

// Remembers, per window, whether it was last put on all desktops.
class FakeDesktops final : public WindowDesktops {
public:
    void setOnAllDesktops(unsigned long window, bool all) override { onAll[window] = all; }
    std::map<unsigned long, bool> onAll;
};

}  // namespace tellhaven
