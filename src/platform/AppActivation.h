#pragma once

namespace tellhaven {

// This application as the desktop sees it.
class AppActivation {
public:
    virtual ~AppActivation() = default;
    // Whether one of this application's windows has the keyboard.
    virtual bool isActive() const = 0;
    // Brings this application to the front, with keyboard focus.
    virtual void activate() = 0;
};

}  // namespace tellhaven
