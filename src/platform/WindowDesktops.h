#pragma once

namespace tellhaven {

// Which of the desktop's virtual desktops a window shows on.
class WindowDesktops {
public:
    virtual ~WindowDesktops() = default;
    // On every desktop, or on the current one only. `window` is the window system's id; 0 is
    // passed over.
    virtual void setOnAllDesktops(unsigned long window, bool all) = 0;
};

}  // namespace tellhaven
