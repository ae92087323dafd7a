#include "platform/linux/X11HotKeys.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <initializer_list>
#include <utility>

using namespace tellhaven;

namespace {

constexpr std::uint32_t controlAlt = HotKeys::control | HotKeys::alt;

// Another program on the same X server: it holds shortcuts of its own and types on the keyboard.
class OtherProgram {
public:
    explicit OtherProgram(Display* display) : display_(display) {}
    ~OtherProgram() {
        if (restoreRepeat_) XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, repeatDelay_, repeatInterval_);
        XCloseDisplay(display_);
    }

    // False when the server refuses the grab because someone else holds the combination.
    bool grab(KeySym keysym, unsigned modifiers) {
        refused = false;
        auto previous = XSetErrorHandler([](Display*, XErrorEvent* error) {
            if (error->error_code == BadAccess) refused = true;
            return 0;
        });
        XGrabKey(display_, keycode(keysym), modifiers, DefaultRootWindow(display_), False, GrabModeAsync,
                 GrabModeAsync);
        XSync(display_, False);
        XSetErrorHandler(previous);
        return !refused;
    }
    void ungrab(KeySym keysym, unsigned modifiers) {
        XUngrabKey(display_, keycode(keysym), modifiers, DefaultRootWindow(display_));
        XSync(display_, False);
    }
    // Each pair is a key and whether it goes down; a second down of a held key is an auto-repeat.
    void type(std::initializer_list<std::pair<KeySym, bool>> strokes) {
        for (auto [keysym, down] : strokes)
            XTestFakeKeyEvent(display_, static_cast<unsigned>(keycode(keysym)), down ? True : False, CurrentTime);
        XSync(display_, False);
    }
    void tap(KeySym keysym) { type({{keysym, true}, {keysym, false}}); }
    // Quick auto-repeat, so that a key held for a moment repeats many times; undone on close.
    void repeatFast() {
        XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &repeatDelay_, &repeatInterval_);
        XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, 30, 10);
        XSync(display_, False);
        restoreRepeat_ = true;
    }

private:
    int keycode(KeySym keysym) const { return XKeysymToKeycode(display_, keysym); }
    static inline bool refused = false;
    Display* display_;
    bool restoreRepeat_ = false;
    unsigned repeatDelay_ = 0;
    unsigned repeatInterval_ = 0;
};

TEST(X11HotKeysTest, WithoutADisplayEveryRegistrationIsRefused) {
    for (const auto& display : {std::optional<QByteArray>(), std::optional<QByteArray>(":4242")}) {
        X11HotKeys hotKeys(display);
        EXPECT_FALSE(hotKeys.registerKey({'r', controlAlt}));
    }
}

TEST(X11HotKeysTest, GrabsTheKeyFromTheWholeDesktop) {
    Display* display = qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "no X display";
    OtherProgram other(display);
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XTEST", &opcode, &event, &error)) GTEST_SKIP() << "no XTEST on this display";
    // The grab's connection is watched by the Qt event loop.
    int argc = 1;
    char name[] = "services_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    X11HotKeys hotKeys(qgetenv("DISPLAY"));
    int presses = 0;
    hotKeys.onPress = [&] { ++presses; };

    // Another program holds Control+Alt+K with Caps Lock on only: refused, and nothing of it kept.
    ASSERT_TRUE(other.grab(XK_k, ControlMask | Mod1Mask | LockMask));
    EXPECT_FALSE(hotKeys.registerKey({'k', controlAlt}));
    EXPECT_TRUE(other.grab(XK_k, ControlMask | Mod1Mask)) << "a variant stayed grabbed after the refusal";
    other.ungrab(XK_k, ControlMask | Mod1Mask | LockMask);
    other.ungrab(XK_k, ControlMask | Mod1Mask);

    ASSERT_TRUE(hotKeys.registerKey({'r', controlAlt}));
    EXPECT_FALSE(other.grab(XK_r, ControlMask | Mod1Mask)) << "the key is not held on the root window";

    // One press for a key held long enough to repeat, one for each of two taps that a program types
    // within a millisecond, and one in every state of Caps Lock and Num Lock.
    auto processUntil = [&](int count, int milliseconds) {
        const QDeadlineTimer deadline(milliseconds);
        while (presses < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    };
    other.repeatFast();
    other.type({{XK_Control_L, true}, {XK_Alt_L, true}, {XK_r, true}});
    processUntil(2, 300);  // the server repeats the held key meanwhile
    other.type({{XK_r, false}});
    other.type({{XK_r, true}, {XK_r, false}, {XK_r, true}, {XK_r, false}});
    other.tap(XK_Caps_Lock);
    other.tap(XK_r);
    other.tap(XK_Num_Lock);
    other.tap(XK_r);
    other.tap(XK_Caps_Lock);
    other.tap(XK_r);
    other.tap(XK_Num_Lock);
    other.type({{XK_Alt_L, false}, {XK_Control_L, false}});
    processUntil(6, 5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, 6);

    hotKeys.unregister();
    EXPECT_TRUE(other.grab(XK_r, ControlMask | Mod1Mask)) << "still held after unregistering";
}

}  // namespace
