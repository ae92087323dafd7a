#pragma once

#include <QRect>

#include <functional>
#include <optional>

namespace tellhaven {

// The recorder panel as the model moves it about. Frames are in the desktop's coordinates (top
// left origin, y growing downwards); the panel has no border, so its frame is its content.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;
    virtual bool isVisible() const = 0;
    // Shows it in front without activating the application or taking the keyboard.
    virtual void orderFrontRegardless() = 0;
    // Shows it in front with the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    virtual void orderOut() = 0;

    virtual QRect frame() const = 0;
    virtual void setFrame(const QRect& frame) = 0;
    virtual void setContentSize(QSize size) = 0;
    // The usable part of the panel's screen, else of the main screen; none without a screen.
    virtual std::optional<QRect> visibleArea() const = 0;
    // Above ordinary windows, or one of them.
    virtual void setFloating(bool floating) = 0;
    // On every desktop, or only the current one.
    virtual void setOnAllDesktops(bool all) = 0;
    // Called after each resize and each move, whoever made it, as long as the panel lives.
    virtual void observeFrame(std::function<void()> resized, std::function<void()> moved) = 0;
};

}  // namespace tellhaven
