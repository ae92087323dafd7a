#include "platform/linux/X11WindowList.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tellhaven {

namespace {

// A window may close while it is read. Its errors are dropped, for this connection only and only
// while the list is taken; the handler is the one of the whole process.
Display* quietDisplay = nullptr;
XErrorHandler previousHandler = nullptr;

int dropError(Display* display, XErrorEvent* error) {
    if (display == quietDisplay) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

class QuietErrors {
public:
    explicit QuietErrors(Display* display) : display_(display) {
        quietDisplay = display;
        previousHandler = XSetErrorHandler(dropError);
    }
    ~QuietErrors() {
        XSync(display_, False);
        XSetErrorHandler(previousHandler);
        quietDisplay = nullptr;
    }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    Display* display_;
};

// More windows than any desktop has.
constexpr long longestList = 1 << 16;

}  // namespace

X11WindowList::X11WindowList(std::optional<QByteArray> display) {
    if (display) display_ = XOpenDisplay(display->isEmpty() ? nullptr : display->constData());
}

X11WindowList::~X11WindowList() {
    if (display_) XCloseDisplay(display_);
}

QStringList X11WindowList::onScreenOwners() {
    if (!display_) return {};
    QuietErrors quiet(display_);
    QStringList owners;
    for (Window window : windows()) {
        XClassHint hint{};
        if (!XGetClassHint(display_, window, &hint)) continue;
        // WM_CLASS is Latin-1 text.
        if (hint.res_class) owners << QString::fromLatin1(hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return owners;
}

std::vector<unsigned long> X11WindowList::windows() {
    const Window root = DefaultRootWindow(display_);
    std::vector<unsigned long> found;

    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom clientList = XInternAtom(display_, "_NET_CLIENT_LIST", False);
    const int status = XGetWindowProperty(display_, root, clientList, 0, longestList, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &data);
    if (status == Success && type == XA_WINDOW && format == 32) {
        // Items of format 32 come as longs.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        found.assign(ids, ids + count);
    }
    if (data) XFree(data);
    if (status == Success && type == XA_WINDOW) return found;

    Window rootAgain = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (!XQueryTree(display_, root, &rootAgain, &parent, &children, &childCount)) return found;
    for (unsigned int i = 0; i < childCount; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
            found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace tellhaven
