#include "platform/linux/X11WindowList.h"

#include <QByteArrayView>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tellhaven {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using OwnedReply = std::unique_ptr<Reply, FreeReply>;

// A request's error, such as that of a window closed meanwhile, comes back in place of its reply
// and is dropped here, so that no handler of the process sees it.
template <typename Reply, typename Cookie>
OwnedReply<Reply> take(Reply* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**), xcb_connection_t* connection,
                       Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    OwnedReply<Reply> taken(reply(connection, cookie, &error));
    std::free(error);
    return taken;
}

// More windows than any desktop has.
constexpr std::uint32_t longestList = 1 << 16;
// In longs, as much as Xlib's XGetClassHint reads.
constexpr std::uint32_t longestClass = 8192;

// WM_CLASS holds the instance name and then the class, each ended by a NUL, which the last one
// may lack. Without a class there is nothing.
QByteArrayView windowClass(const xcb_get_property_reply_t& property) {
    const char* data = static_cast<const char*>(xcb_get_property_value(&property));
    const char* end = data + xcb_get_property_value_length(&property);
    const char* instanceEnd = std::find(data, end, '\0');
    if (instanceEnd == end) return {};
    return QByteArrayView(instanceEnd + 1, std::find(instanceEnd + 1, end, '\0'));
}

}  // namespace

X11WindowList::X11WindowList(std::optional<QByteArray> display) {
    if (!display) return;
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display->isEmpty() ? nullptr : display->constData(), &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return;
    }
    root_ = screens.data->root;
    const char name[] = "_NET_CLIENT_LIST";
    const auto atom = take(xcb_intern_atom_reply, connection, xcb_intern_atom(connection, 0, std::strlen(name), name));
    if (atom) clientList_ = atom->atom;
    connection_ = connection;
}

X11WindowList::~X11WindowList() {
    if (connection_) xcb_disconnect(connection_);
}

// Each stage sends all its requests before it waits for the first reply, so that a call waits on
// the server a few times whatever the number of windows.
QStringList X11WindowList::onScreenOwners() {
    if (!connection_ || xcb_connection_has_error(connection_)) return {};
    const std::vector<std::uint32_t> shown = windows();
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(shown.size());
    for (const xcb_window_t window : shown)
        cookies.push_back(
            xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, longestClass));
    QStringList owners;
    for (const xcb_get_property_cookie_t cookie : cookies) {
        const auto property = take(xcb_get_property_reply, connection_, cookie);
        if (!property || property->type != XCB_ATOM_STRING || property->format != 8) continue;
        // WM_CLASS is Latin-1 text.
        if (const QByteArrayView owner = windowClass(*property); !owner.isEmpty())
            owners << QString::fromLatin1(owner);
    }
    return owners;
}

std::vector<std::uint32_t> X11WindowList::windows() {
    // The tree goes with the first request, as it is needed whenever the client list is not there.
    const xcb_get_property_cookie_t listCookie =
        xcb_get_property(connection_, 0, root_, clientList_, XCB_ATOM_WINDOW, 0, longestList);
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection_, root_);

    const auto list = take(xcb_get_property_reply, connection_, listCookie);
    if (list && list->type == XCB_ATOM_WINDOW) {
        xcb_discard_reply(connection_, treeCookie.sequence);
        if (list->format != 32) return {};
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
        return {ids, ids + list->value_len};
    }

    const auto tree = take(xcb_query_tree_reply, connection_, treeCookie);
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int childCount = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    cookies.reserve(childCount);
    for (int i = 0; i < childCount; ++i) cookies.push_back(xcb_get_window_attributes(connection_, children[i]));
    std::vector<std::uint32_t> found;
    for (int i = 0; i < childCount; ++i) {
        const auto attributes = take(xcb_get_window_attributes_reply, connection_, cookies[i]);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) found.push_back(children[i]);
    }
    return found;
}

}  // namespace tellhaven
