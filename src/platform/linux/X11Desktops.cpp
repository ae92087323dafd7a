#include "platform/linux/X11Desktops.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tellhaven {

namespace {

constexpr unsigned long allDesktops = 0xFFFFFFFF;
// Tells the window manager that an application, not a pager, asks.
constexpr long sourceApplication = 1;

Display* trappedDisplay = nullptr;
XErrorHandler previousHandler = nullptr;

// A window gone meanwhile is no reason to end the process.
int dropError(Display* display, XErrorEvent* error) {
    if (display == trappedDisplay) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

// The root's _NET_CURRENT_DESKTOP, 0 where the window manager keeps none.
unsigned long currentDesktop(Display* display) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long desktop = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CURRENT_DESKTOP", False), 0,
                           1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1)
        desktop = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return desktop;
}

}  // namespace

X11Desktops::X11Desktops(std::optional<QByteArray> display) {
    if (display) display_ = XOpenDisplay(display->isEmpty() ? nullptr : display->constData());
}

X11Desktops::~X11Desktops() {
    if (display_) XCloseDisplay(display_);
}

void X11Desktops::setOnAllDesktops(unsigned long window, bool all) {
    if (!display_ || !window) return;
    trappedDisplay = display_;
    previousHandler = XSetErrorHandler(dropError);

    const Atom netWmDesktop = XInternAtom(display_, "_NET_WM_DESKTOP", False);
    unsigned long desktop = all ? allDesktops : currentDesktop(display_);
    XChangeProperty(display_, window, netWmDesktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&desktop), 1);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = netWmDesktop;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(desktop);
    event.xclient.data.l[1] = sourceApplication;
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);

    XSync(display_, False);
    XSetErrorHandler(previousHandler);
    trappedDisplay = nullptr;
}

}  // namespace tellhaven
