#pragma once

#include "platform/WindowCompositing.h"

namespace tellhaven {

// A desktop that composites its windows, or not, as the test sets it.
class FakeCompositing final : public WindowCompositing {
public:
    bool active = true;
    bool isActive() const override { return active; }
};

}  // namespace tellhaven
