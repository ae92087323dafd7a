#pragma once

#include "platform/WindowList.h"

namespace tellhaven {

// The windows on screen, by owner, as the test puts them there.
class FakeWindowList final : public WindowList {
public:
    QStringList onScreenOwners() override { return owners; }
    QStringList owners;
};

}  // namespace tellhaven
