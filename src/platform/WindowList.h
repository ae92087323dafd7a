#pragma once

#include <QStringList>

namespace tellhaven {

// The windows on screen, as the window system lists them.
class WindowList {
public:
    virtual ~WindowList() = default;
    // The owner name of every window on screen, once per window; empty when there is no list.
    virtual QStringList onScreenOwners() = 0;
};

}  // namespace tellhaven
