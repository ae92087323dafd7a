#pragma once

#include "platform/Dock.h"
#include "platform/linux/X11Urgency.h"

#include <QImage>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tellhaven {

// The desktop's task bar as this application's dock: attention is the urgency hint of one window
// of ours, and the tile is the icon of every window of ours (`isOurs`), drawn from `icon`.
class DesktopDock final : public Dock {
public:
    // `attentionWindow` gives the window that asks for attention, or none while there is none.
    DesktopDock(std::optional<QByteArray> display, std::function<QWidget*()> attentionWindow, QImage icon,
                std::function<bool(const QWidget* window)> isOurs);

    int requestUserAttention() override;
    void cancelUserAttentionRequest(int request) override;
    void displayTile(std::optional<double> lift) override;

private:
    struct Marked {
        int request;
        unsigned long window;
    };

    X11Urgency urgency_;
    std::function<QWidget*()> attentionWindow_;
    QImage icon_;
    std::function<bool(const QWidget*)> isOurs_;
    int lastRequest_ = 0;
    // The window whose hint is set, kept so that the same one is cleared.
    std::optional<Marked> marked_;
    // What the windows show, so that a frame that changes nothing sets no icon: each costs a
    // picture of the tile sent to the X server for every window, and the icon rests for 0.7 s of
    // each 1.6 s hop cycle.
    struct Shown {
        std::optional<double> lift;
        std::vector<QWidget*> windows;
    };
    std::optional<Shown> shown_;
};

}  // namespace tellhaven
