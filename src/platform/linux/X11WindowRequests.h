#pragma once

#include <X11/Xlib.h>

#include <array>

namespace tellhaven {

// Xlib reports errors through the one handler of the process, after the fact. While one lives,
// errors on its connection (a window gone meanwhile) are dropped instead of ending the process;
// it waits for the server's answers before it ends.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;
};

// Asks the window manager, through the root window, to change what it keeps of a shown window;
// `data` follows the message type, its source slot saying that an application asks.
void askWindowManager(Display* display, unsigned long window, Atom type, std::array<long, 5> data);

// What goes in a request's source slot: an application, not a pager.
constexpr long sourceApplication = 1;

}  // namespace tellhaven
