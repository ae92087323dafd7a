#pragma once

#include "platform/DesktopWindows.h"

namespace tellhaven {

// Asks an X11 window manager, through the desktop's own conventions, to keep a window on every
// desktop; elsewhere, as under Wayland or offscreen, it does nothing.
class X11DesktopWindows final : public DesktopWindows {
public:
    void showOnAllDesktops(QWidget& window) override;
};

}  // namespace tellhaven
