#pragma once

namespace tellhaven {

// The recorder panel as the model moves it about.
class PanelWindow {
public:
    virtual ~PanelWindow() = default;
    virtual bool isVisible() const = 0;
    // Shows it in front without activating the application or taking the keyboard.
    virtual void orderFrontRegardless() = 0;
    // Shows it in front with the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    virtual void orderOut() = 0;
};

}  // namespace tellhaven
