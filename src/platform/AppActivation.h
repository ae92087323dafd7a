#pragma once

namespace tellhaven {

// This application as the desktop sees it.
class AppActivation {
public:
    virtual ~AppActivation() = default;
    // Brings this application to the front, with keyboard focus.
    virtual void activate() = 0;
};

}  // namespace tellhaven
