#include "platform/linux/X11WindowList.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

using namespace tellhaven;

namespace {

// Another program on the X server, with windows of its own.
class X11WindowListTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        if (!display) GTEST_SKIP() << "no X server";
    }
    void TearDown() override {
        if (!display) return;
        XDeleteProperty(display, root(), clientList());
        for (Window w : made) XDestroyWindow(display, w);
        XCloseDisplay(display);
    }

    Window root() const { return DefaultRootWindow(display); }
    Atom clientList() const { return XInternAtom(display, "_NET_CLIENT_LIST", False); }

    Window window(const char* windowClass, bool mapped) {
        const Window w = XCreateSimpleWindow(display, root(), 0, 0, 40, 40, 0, 0, 0);
        QByteArray name = QByteArray(windowClass).toLower();
        QByteArray cls(windowClass);
        XClassHint hint{name.data(), cls.data()};
        XSetClassHint(display, w, &hint);
        if (mapped) XMapWindow(display, w);
        XSync(display, False);
        made.push_back(w);
        return w;
    }
    // Plays a window manager that lists these windows as its clients.
    void listClients(std::vector<unsigned long> windows) {
        XChangeProperty(display, root(), clientList(), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(windows.data()), static_cast<int>(windows.size()));
        XSync(display, False);
    }

    Display* display = nullptr;
    std::vector<Window> made;
};

// One test, as both ways of listing share the root window of one server.
TEST_F(X11WindowListTest, WindowsAreListedByTheirClass) {
    X11WindowList list(QByteArray{});
    const Window call = window("FaceTime", true);
    const Window hidden = window("Notes", false);
    window("FaceTime", true);

    // Without a window manager: the mapped windows at the top.
    EXPECT_EQ(list.onScreenOwners().count("FaceTime"), 2);
    EXPECT_EQ(list.onScreenOwners().count("Notes"), 0) << "a window not shown";

    // With one: its clients, also a window that has gone since.
    const Window gone = window("Phone", true);
    listClients({call, hidden, gone});
    XDestroyWindow(display, gone);
    made.pop_back();
    XSync(display, False);
    EXPECT_EQ(list.onScreenOwners(), (QStringList{"FaceTime", "Notes"}));

    listClients({});
    EXPECT_EQ(list.onScreenOwners(), QStringList{});
}

TEST(X11WindowListWithoutDisplayTest, ThereAreNoWindows) {
    X11WindowList none(std::nullopt);
    EXPECT_EQ(none.onScreenOwners(), QStringList{});
    X11WindowList unreachable(QByteArray(":4095"));
    EXPECT_EQ(unreachable.onScreenOwners(), QStringList{});
}

}  // namespace
