#include "platform/linux/X11Urgency.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tellhaven {

namespace {

// The EWMH actions on a window's state.
constexpr long netWmStateRemove = 0;
constexpr long netWmStateAdd = 1;
// Tells the window manager that an application, not a pager, asks.
constexpr long sourceApplication = 1;

// Xlib reports errors through the one handler of the process, after the fact: while a change is
// made, errors on this connection (a window gone meanwhile) are dropped instead of ending the process.
Display* trappedDisplay = nullptr;
XErrorHandler previousHandler = nullptr;

int dropError(Display* display, XErrorEvent* error) {
    if (display == trappedDisplay) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

X11Urgency::X11Urgency(std::optional<QByteArray> display) {
    if (display) display_ = XOpenDisplay(display->isEmpty() ? nullptr : display->constData());
}

X11Urgency::~X11Urgency() {
    if (display_) XCloseDisplay(display_);
}

std::optional<QByteArray> X11Urgency::sessionDisplay() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return std::nullopt;
    return qgetenv("DISPLAY");
}

void X11Urgency::set(unsigned long window, bool urgent) {
    if (!display_ || !window) return;
    trappedDisplay = display_;
    previousHandler = XSetErrorHandler(dropError);

    XWMHints* stored = XGetWMHints(display_, window);
    XWMHints hints = stored ? *stored : XWMHints{};
    if (stored) XFree(stored);
    if (urgent)
        hints.flags |= XUrgencyHint;
    else
        hints.flags &= ~XUrgencyHint;
    XSetWMHints(display_, window, &hints);

    // The state of a shown window belongs to the window manager, which is asked through the root.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = urgent ? netWmStateAdd : netWmStateRemove;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_DEMANDS_ATTENTION", False));
    event.xclient.data.l[3] = sourceApplication;
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);

    XSync(display_, False);
    XSetErrorHandler(previousHandler);
    trappedDisplay = nullptr;
}

}  // namespace tellhaven
