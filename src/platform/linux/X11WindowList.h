#pragma once

#include "platform/WindowList.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace tellhaven {

// The windows of an X11 desktop, each by the class of its WM_CLASS: those the window manager
// lists as its clients, or without one the mapped top-level windows.
class X11WindowList final : public WindowList {
public:
    // Connects to `display` (empty: the DISPLAY of the environment); with none, or when the
    // connection fails, there are no windows.
    explicit X11WindowList(std::optional<QByteArray> display);
    ~X11WindowList() override;
    X11WindowList(const X11WindowList&) = delete;
    X11WindowList& operator=(const X11WindowList&) = delete;

    QStringList onScreenOwners() override;

private:
    std::vector<std::uint32_t> windows();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t clientList_ = 0;
};

}  // namespace tellhaven
