#include "platform/linux/X11HotKeys.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>

namespace tellhaven {

static_assert(HotKeys::shift == ShiftMask && HotKeys::control == ControlMask && HotKeys::alt == Mod1Mask &&
              HotKeys::super == Mod4Mask);

namespace {

// Xlib reports a refused grab asynchronously, through the one error handler of the process;
// it is swapped in only around the round trip that collects the answer.
Display* watchedDisplay = nullptr;
bool requestFailed = false;
XErrorHandler previousHandler = nullptr;

int recordError(Display* display, XErrorEvent* error) {
    if (display == watchedDisplay) {
        // BadAccess: another client holds the combination.
        requestFailed = true;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

X11HotKeys::X11HotKeys(std::optional<QByteArray> display) {
    if (!display) return;
    display_ = XOpenDisplay(display->isEmpty() ? nullptr : display->constData());
    if (!display_) return;
    // Without it a held key arrives as a stream of release and press pairs.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_, True, &supported);
    repeats_ = KeyRepeats(supported == True);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
}

X11HotKeys::~X11HotKeys() {
    if (!display_) return;
    notifier_.reset();
    unregister();
    XCloseDisplay(display_);
}

std::optional<QByteArray> X11HotKeys::sessionDisplay() {
    if (QGuiApplication::platformName() != "xcb") return std::nullopt;
    // An X11 program in a Wayland session sees only the keys typed into X11 windows.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland") return std::nullopt;
    return qgetenv("DISPLAY");
}

bool X11HotKeys::registerKey(const Key& key) {
    unregister();
    if (!display_) return false;
    const unsigned keycode = XKeysymToKeycode(display_, key.keysym);
    if (keycode == 0) return false;
    const Grab grab{keycode, key.modifiers};
    if (!changeGrabs(grab, true)) {
        // The variants that were granted must not stay behind.
        changeGrabs(grab, false);
        return false;
    }
    grabbed_ = grab;
    return true;
}

void X11HotKeys::unregister() {
    if (grabbed_) changeGrabs(*grabbed_, false);
    grabbed_.reset();
    repeats_.reset();
}

bool X11HotKeys::changeGrabs(const Grab& grab, bool take) {
    const unsigned numLock = numLockMask();
    const std::array<unsigned, 4> locks{0u, LockMask, numLock, LockMask | numLock};
    const Window root = DefaultRootWindow(display_);

    watchedDisplay = display_;
    requestFailed = false;
    previousHandler = XSetErrorHandler(recordError);
    for (unsigned lock : locks) {
        if (take)
            XGrabKey(display_, static_cast<int>(grab.keycode), grab.modifiers | lock, root, False, GrabModeAsync,
                     GrabModeAsync);
        else
            XUngrabKey(display_, static_cast<int>(grab.keycode), grab.modifiers | lock, root);
    }
    XSync(display_, False);
    XSetErrorHandler(previousHandler);
    watchedDisplay = nullptr;
    const bool failed = requestFailed;
    // The round trip may have queued key events that the socket will not announce again.
    readEvents();
    return !failed;
}

unsigned X11HotKeys::numLockMask() const {
    // Num Lock sits on whichever modifier the keymap gives it, usually Mod2.
    const KeyCode numLock = XKeysymToKeycode(display_, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display_);
    unsigned mask = 0;
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) mask = 1u << modifier;
    XFreeModifiermap(map);
    return mask;
}

void X11HotKeys::readEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != KeyPress && event.type != KeyRelease) continue;
        if (!grabbed_ || event.xkey.keycode != grabbed_->keycode) continue;
        const auto time = static_cast<std::uint32_t>(event.xkey.time);
        if (event.type == KeyRelease)
            repeats_.release(time);
        else if (repeats_.isPress(time, repeatRate()) && onPress)
            onPress();
    }
}

KeyRepeats::Rate X11HotKeys::repeatRate() const {
    // The server's own defaults, for a server that does not say.
    unsigned delay = 660, interval = 40;
    XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delay, &interval);
    return {delay, interval};
}

}  // namespace tellhaven
