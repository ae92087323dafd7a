/*
 * Reports whether a compositing manager owns the selection of Qt's default X screen, answering yes
 * when there is no X11 display.
 */
#include "platform/linux/X11Compositing.h"

#include <QByteArray>
#include <QGuiApplication>

#include <X11/Xlib.h>

namespace tellhaven {

bool X11Compositing::isActive() const {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return true;
    // Screen 0 gives "_NET_WM_CM_S0"; the atom is created when missing, and an owner of None means
    // no compositor.
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.constData(), False)) != None;
}

}  // namespace tellhaven
