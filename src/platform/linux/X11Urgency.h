#pragma once

#include <QByteArray>

#include <optional>

struct _XDisplay;

namespace tellhaven {

// The urgency hint of an X11 window, which task bars show as a request for attention: the ICCCM
// flag in WM_HINTS, and the EWMH state _NET_WM_STATE_DEMANDS_ATTENTION, which the window manager
// is asked to change. Works over a connection of its own.
class X11Urgency {
public:
    // Connects to `display` (empty: the DISPLAY of the environment); with none, or when the
    // connection fails, it does nothing.
    explicit X11Urgency(std::optional<QByteArray> display);
    ~X11Urgency();
    X11Urgency(const X11Urgency&) = delete;
    X11Urgency& operator=(const X11Urgency&) = delete;

    // A window that no longer exists is passed over.
    void set(unsigned long window, bool urgent);

    // The display this session's windows are on; none where Qt does not draw them with X11.
    static std::optional<QByteArray> sessionDisplay();

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace tellhaven
