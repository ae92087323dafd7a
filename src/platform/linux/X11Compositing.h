#pragma once

#include "platform/WindowCompositing.h"

namespace tellhaven {

// Asks the X server of Qt's own connection whether a compositing manager holds the screen's
// _NET_WM_CM_S<n> selection, as the desktop conventions (EWMH) have it do. Anywhere but X11
// (a Wayland session always composites) it answers yes.
class X11Compositing final : public WindowCompositing {
public:
    bool isActive() const override;
};

}  // namespace tellhaven
