#pragma once

#include "platform/HotKeys.h"
#include "platform/linux/KeyRepeats.h"

#include <QByteArray>

#include <memory>
#include <optional>

class QSocketNotifier;
struct _XDisplay;

namespace tellhaven {

// A key grabbed on the X11 root window over a connection of its own, so that the shortcut works
// whichever program has the keyboard. The grab covers the key with Caps Lock and Num Lock on or off.
class X11HotKeys final : public HotKeys {
public:
    // Connects to `display` (empty: the DISPLAY of the environment). With none, or when the
    // connection fails, every registration is refused. Needs the Qt event loop of this thread.
    explicit X11HotKeys(std::optional<QByteArray> display);
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    bool registerKey(const Key& key) override;
    void unregister() override;

    // The display to grab on in this session; none where a grab on it would not be global,
    // as under Wayland or on Qt's offscreen platform.
    static std::optional<QByteArray> sessionDisplay();

private:
    struct Grab {
        unsigned keycode;
        unsigned modifiers;
    };

    // Sends the grab of every lock variant, or their release; true when the server took all of them.
    bool changeGrabs(const Grab& grab, bool take);
    unsigned numLockMask() const;
    void readEvents();
    // The keyboard's present auto-repeat timing, which the user may change at any time.
    KeyRepeats::Rate repeatRate() const;

    _XDisplay* display_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::optional<Grab> grabbed_;
    // Set up for the server's kind of auto-repeat once connected.
    KeyRepeats repeats_{false};
};

}  // namespace tellhaven
