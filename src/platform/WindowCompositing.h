#pragma once

namespace tellhaven {

// Whether the desktop composites its windows: only then do a window's clear pixels show what lies
// behind it. Without, they show black, and a window with a shape of its own must be cut to it.
class WindowCompositing {
public:
    virtual ~WindowCompositing() = default;
    virtual bool isActive() const = 0;
};

}  // namespace tellhaven
