#include "platform/linux/X11DesktopWindows.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tellhaven {

namespace {
// The desktop number that stands for all of them.
constexpr unsigned long everyDesktop = 0xFFFFFFFF;
}  // namespace

void X11DesktopWindows::showOnAllDesktops(QWidget& window) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return;
    const Window id = window.winId();
    const Window root = DefaultRootWindow(display);
    const Atom desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);

    // A window not yet mapped carries it as a property; the window manager is asked for one shown.
    XChangeProperty(display, id, desktop, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&everyDesktop), 1);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = id;
    request.xclient.message_type = desktop;
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(everyDesktop);
    request.xclient.data.l[1] = 1;  // from an application
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

}  // namespace tellhaven
