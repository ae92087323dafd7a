#include "platform/linux/X11Urgency.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

using namespace tellhaven;

namespace {

// A program's window on the X server, and the server's window manager, played by the test: it takes
// the requests sent to the root window, as a window manager does, to read what was asked of it.
class X11UrgencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : XOpenDisplay(nullptr);
        if (!display) GTEST_SKIP() << "no X display";
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 40, 0, 0, 0);
        // The program's own hints, which the urgency must leave as they are.
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display, window, &hints);
        XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(display, False);
    }
    void TearDown() override {
        if (!display) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    long hintFlags() {
        XWMHints* hints = XGetWMHints(display, window);
        if (!hints) return 0;
        const long flags = hints->flags;
        XFree(hints);
        return flags;
    }

    // The state change the window manager was last asked for: 1 to add, 0 to remove.
    std::optional<long> askedToDemandAttention() {
        XSync(display, False);
        std::optional<long> asked;
        XEvent event;
        while (XCheckTypedEvent(display, ClientMessage, &event)) {
            if (event.xclient.window != window) continue;
            if (event.xclient.message_type != XInternAtom(display, "_NET_WM_STATE", False)) continue;
            const Atom state = static_cast<Atom>(event.xclient.data.l[1]);
            if (state != XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False)) continue;
            asked = event.xclient.data.l[0];
        }
        return asked;
    }

    Display* display = nullptr;
    Window window = 0;
};

TEST_F(X11UrgencyTest, SetsAndClearsTheUrgencyHintAndAsksTheWindowManagerToo) {
    X11Urgency urgency(qgetenv("DISPLAY"));

    urgency.set(window, true);
    EXPECT_EQ(hintFlags(), InputHint | XUrgencyHint);
    EXPECT_EQ(askedToDemandAttention(), 1);

    urgency.set(window, false);
    EXPECT_EQ(hintFlags(), InputHint);
    EXPECT_EQ(askedToDemandAttention(), 0);
}

TEST_F(X11UrgencyTest, AWindowThatIsGoneIsPassedOver) {
    X11Urgency urgency(qgetenv("DISPLAY"));
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);

    urgency.set(gone, true);
    urgency.set(window, true);
    EXPECT_EQ(hintFlags(), InputHint | XUrgencyHint) << "the connection still works";
}

TEST(X11UrgencyWithoutDisplayTest, DoesNothing) {
    for (const auto& display : {std::optional<QByteArray>(), std::optional<QByteArray>(":4242")}) {
        X11Urgency urgency(display);
        urgency.set(1234, true);
    }
}

}  // namespace
