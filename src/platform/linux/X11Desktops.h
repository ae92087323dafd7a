#pragma once

#include "platform/WindowDesktops.h"

#include <QByteArray>

#include <optional>

struct _XDisplay;

namespace tellhaven {

// The EWMH desktop of an X11 window, _NET_WM_DESKTOP: 0xFFFFFFFF shows it on all of them. The
// property is written for a window not yet mapped and the window manager asked for a shown one.
// Works over a connection of its own.
class X11Desktops final : public WindowDesktops {
public:
    // Connects to `display` (empty: the DISPLAY of the environment); with none, or when the
    // connection fails, it does nothing.
    explicit X11Desktops(std::optional<QByteArray> display);
    ~X11Desktops() override;
    X11Desktops(const X11Desktops&) = delete;
    X11Desktops& operator=(const X11Desktops&) = delete;

    void setOnAllDesktops(unsigned long window, bool all) override;

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace tellhaven
