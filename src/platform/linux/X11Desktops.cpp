/*
 * Sets a window's EWMH desktop over an Xlib connection of its own, to all desktops or to the one
 * shown now.
 */
#include "platform/linux/X11Desktops.h"

#include "platform/linux/X11WindowRequests.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tellhaven {

namespace {

constexpr unsigned long allDesktops = 0xFFFFFFFF;

// The root's _NET_CURRENT_DESKTOP, 0 where the window manager keeps none.
unsigned long currentDesktop(Display* display) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long desktop = 0;
    // Asks for one item; Xlib hands format-32 data as longs. Any other type, format or count
    // leaves the result 0.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CURRENT_DESKTOP", False), 0,
                           1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1)
        desktop = *reinterpret_cast<unsigned long*>(data);
    // Freed whenever Xlib returned data, also when it did not match.
    if (data) XFree(data);
    return desktop;
}

}  // namespace

X11Desktops::X11Desktops(std::optional<QByteArray> display) {
    // An empty name passes nullptr, so Xlib uses DISPLAY; a failed connection leaves display_ null
    // and every call returns early.
    if (display) display_ = XOpenDisplay(display->isEmpty() ? nullptr : display->constData());
}

X11Desktops::~X11Desktops() {
    if (display_) XCloseDisplay(display_);
}

void X11Desktops::setOnAllDesktops(unsigned long window, bool all) {
    if (!display_ || !window) return;
    const X11ErrorTrap trap(display_);
    const Atom netWmDesktop = XInternAtom(display_, "_NET_WM_DESKTOP", False);
    // With `all` false the window moves to the desktop shown now: when _NET_CURRENT_DESKTOP is 2,
    // it is set to 2.
    unsigned long desktop = all ? allDesktops : currentDesktop(display_);
    XChangeProperty(display_, window, netWmDesktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&desktop), 1);
    askWindowManager(display_, window, netWmDesktop, {static_cast<long>(desktop), sourceApplication, 0, 0, 0});
}

}  // namespace tellhaven
