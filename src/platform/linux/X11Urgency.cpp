/*
 * Sets or clears a window's request for attention over its own Xlib connection, in two ways at
 * once: the urgency flag in the window's WM_HINTS, and a _NET_WM_STATE message sent to the window
 * manager through askWindowManager. An X11ErrorTrap spans each call, so errors from a window that
 * has vanished are dropped. sessionDisplay offers a display only when Qt itself draws with xcb.
 */
#include "platform/linux/X11Urgency.h"

#include "platform/linux/X11WindowRequests.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tellhaven {

namespace {

// The EWMH actions on a window's state.
constexpr long netWmStateRemove = 0;
// These are the first data slot of a _NET_WM_STATE request.
constexpr long netWmStateAdd = 1;

}  // namespace

X11Urgency::X11Urgency(std::optional<QByteArray> display) {
    // An empty name passes nullptr, so Xlib uses DISPLAY; no name leaves display_ null and set
    // returns at once.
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
    const X11ErrorTrap trap(display_);
    XWMHints* stored = XGetWMHints(display_, window);
    // A window without hints starts from zeroed hints; otherwise the copy keeps the fields the
    // window already had, and Xlib's allocation is freed once copied.
    XWMHints hints = stored ? *stored : XWMHints{};
    if (stored) XFree(stored);
    if (urgent)
        hints.flags |= XUrgencyHint;
    else
        hints.flags &= ~XUrgencyHint;
    XSetWMHints(display_, window, &hints);

    // The state of a shown window belongs to the window manager, which is asked through the root.
    askWindowManager(display_, window, XInternAtom(display_, "_NET_WM_STATE", False),
                     {urgent ? netWmStateAdd : netWmStateRemove,
                      static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_DEMANDS_ATTENTION", False)), 0,
                      sourceApplication, 0});
}

}  // namespace tellhaven
