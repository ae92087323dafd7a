/*
 * Tests X11WindowList::onScreenOwners on a real X server and skips when none can be opened. The
 * fixture creates windows with a chosen WM_CLASS and plays a window manager by writing
 * _NET_CLIENT_LIST on the root window. When that list is present and of type WINDOW, the owners
 * are the listed windows in list order, hidden ones included and destroyed ones dropped. Otherwise
 * the owners are the mapped top-level windows, from bottom to top. Each owner is the class half of
 * WM_CLASS.
 */
#include "platform/linux/X11WindowList.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <optional>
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
        // Removing the client list after each test keeps it from changing what a later test on the
        // same root window reads.
        XDeleteProperty(display, root(), clientList());
        for (Window w : made) XDestroyWindow(display, w);
        XCloseDisplay(display);
    }

    Window root() const { return DefaultRootWindow(display); }
    Atom clientList() const { return XInternAtom(display, "_NET_CLIENT_LIST", False); }

    Window window(const char* windowClass, bool mapped) {
        const Window w = XCreateSimpleWindow(display, root(), 0, 0, 40, 40, 0, 0, 0);
        // The instance name is the class in lower case; XSetClassHint stores the two as instance,
        // NUL, class, NUL.
        QByteArray name = QByteArray(windowClass).toLower();
        QByteArray cls(windowClass);
        XClassHint hint{name.data(), cls.data()};
        XSetClassHint(display, w, &hint);
        // When there is no client list, only mapped windows count as on screen.
        if (mapped) XMapWindow(display, w);
        // Syncing makes sure the server holds the window and its class before the list reads them.
        XSync(display, False);
        made.push_back(w);
        return w;
    }
    // A window whose WM_CLASS holds exactly `raw`, of `type`; none without `raw`.
    Window windowWithRawClass(std::optional<QByteArray> raw, Atom type = XA_STRING) {
        const Window w = XCreateSimpleWindow(display, root(), 0, 0, 40, 40, 0, 0, 0);
        // Without `raw` the window has no WM_CLASS property at all, which differs from an empty
        // one.
        if (raw)
            XChangeProperty(display, w, XA_WM_CLASS, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(raw->constData()), static_cast<int>(raw->size()));
        XSync(display, False);
        made.push_back(w);
        return w;
    }
    // Plays a window manager that lists these windows as its clients.
    void listClients(std::vector<unsigned long> windows) {
        // Format-32 property data is passed to Xlib as an array of longs, hence the vector of
        // unsigned long.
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
    // A second FaceTime window: the count of 2 below shows that owners are not merged.
    window("FaceTime", true);

    // Without a window manager: the mapped windows at the top.
    EXPECT_EQ(list.onScreenOwners().count("FaceTime"), 2);
    EXPECT_EQ(list.onScreenOwners().count("Notes"), 0) << "a window not shown";

    // With one: its clients, also a window that has gone since.
    const Window gone = window("Phone", true);
    listClients({call, hidden, gone});
    XDestroyWindow(display, gone);
    // The destroyed window is dropped from `made`, so TearDown does not destroy it again.
    made.pop_back();
    XSync(display, False);
    // Hidden Notes now counts because it is a client, the gone Phone window is skipped, and the
    // second FaceTime window is left out because it is not listed.
    EXPECT_EQ(list.onScreenOwners(), (QStringList{"FaceTime", "Notes"}));

    // An empty client list gives no owners; it does not fall back to the mapped windows.
    listClients({});
    EXPECT_EQ(list.onScreenOwners(), QStringList{});
}

TEST_F(X11WindowListTest, OwnerIsTheClassPartOfWmClass) {
    X11WindowList list(QByteArray{});
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    struct Case {
        const char* what;
        std::optional<QByteArray> raw;
        Atom type;
        QStringList owners;
    };
    // Makes WM_CLASS longer than a single short read, so the class has to be found after the first
    // chunk.
    const QByteArray longInstance(5000, 'i');
    const Case cases[] = {
        {"instance and class", QByteArray("app\0App\0", 8), XA_STRING, {"App"}},
        {"class without its NUL", QByteArray("app\0App", 7), XA_STRING, {"App"}},
        {"more after the class", QByteArray("app\0App\0more", 12), XA_STRING, {"App"}},
        {"empty instance", QByteArray("\0App\0", 5), XA_STRING, {"App"}},
        {"Latin-1", QByteArray("caf\xe9\0Caf\xe9\0", 10), XA_STRING, {QString::fromLatin1("Caf\xe9")}},
        {"an instance longer than a short read", longInstance + QByteArray("\0App\0", 5), XA_STRING, {"App"}},
        {"instance only", QByteArray("app\0", 4), XA_STRING, {}},
        {"instance only without its NUL", QByteArray("app"), XA_STRING, {}},
        {"empty", QByteArray(""), XA_STRING, {}},
        {"not of type STRING", QByteArray("app\0App\0", 8), utf8, {}},
        {"no WM_CLASS", std::nullopt, XA_STRING, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the client list with this one window, so only its owner is read.
        listClients({windowWithRawClass(c.raw, c.type)});
        EXPECT_EQ(list.onScreenOwners(), c.owners);
    }
}

// Each window's owner must be its own among many read at once.
TEST_F(X11WindowListTest, ManyWindowsAreEachListed) {
    X11WindowList list(QByteArray{});
    std::vector<unsigned long> windows;
    QStringList shown;
    // Fifty windows, of which only the even-numbered ones are mapped.
    for (int i = 0; i < 50; ++i) {
        const QByteArray name = "Listed " + QByteArray::number(i);
        windows.push_back(window(name.constData(), i % 2 == 0));
        if (i % 2 == 0) shown << name;
    }
    // Other programs on the server may have windows at the top too.
    const auto ours = [&] {
        return list.onScreenOwners().filter(QRegularExpression("^Listed \\d+$"));
    };

    EXPECT_EQ(ours(), shown) << "the mapped ones, bottom to top";

    // A property of another type is no window manager's list.
    const unsigned long number = 7;
    // A CARDINAL-typed _NET_CLIENT_LIST is ignored, and listing falls back to the mapped windows.
    XChangeProperty(display, root(), clientList(), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&number), 1);
    XSync(display, False);
    EXPECT_EQ(ours(), shown);

    // The client list is put in reverse creation order, so the result follows the list rather than
    // the stacking order.
    std::reverse(windows.begin(), windows.end());
    listClients(windows);
    QStringList all;
    for (int i = 49; i >= 0; --i) all << "Listed " + QString::number(i);
    EXPECT_EQ(list.onScreenOwners(), all) << "the clients, in the window manager's order";
}

TEST(X11WindowListWithoutDisplayTest, ThereAreNoWindows) {
    // Having no display and having an unreachable one both yield an empty list and no failure.
    X11WindowList none(std::nullopt);
    EXPECT_EQ(none.onScreenOwners(), QStringList{});
    X11WindowList unreachable(QByteArray(":4095"));
    EXPECT_EQ(unreachable.onScreenOwners(), QStringList{});
}

}  // namespace
