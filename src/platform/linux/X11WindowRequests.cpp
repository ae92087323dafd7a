/*
 * Drops Xlib errors on one display while an X11ErrorTrap lives, and sends window-manager requests
 * as client messages to the root. The trap keeps its display and the previous handler in globals,
 * so they hold one trap at a time, and it restores that handler only after XSync has collected
 * every answer.
 */
#include "platform/linux/X11WindowRequests.h"

namespace tellhaven {

namespace {

Display* trappedDisplay = nullptr;
XErrorHandler previousHandler = nullptr;

int dropError(Display* display, XErrorEvent* error) {
    if (display == trappedDisplay) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) {
    trappedDisplay = display;
    previousHandler = XSetErrorHandler(dropError);
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(trappedDisplay, False);
    XSetErrorHandler(previousHandler);
    trappedDisplay = nullptr;
}

void askWindowManager(Display* display, unsigned long window, Atom type, std::array<long, 5> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    // Format 32 makes the five data slots longs.
    for (std::size_t i = 0; i < data.size(); ++i) event.xclient.data.l[i] = data[i];
    // Both masks on the root are what reach the window manager, which listens there for redirected
    // requests.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace tellhaven
