#pragma once

class QWidget;

namespace tellhaven {

// What the window system does with our own windows beyond what Qt asks of it.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // Keeps a top-level window on every virtual desktop.
    virtual void showOnAllDesktops(QWidget& window) = 0;
};

}  // namespace tellhaven
