#pragma once

#include "runtime/Observed.h"

#include <functional>

namespace tellhaven {

// This application as the desktop sees it.
class AppActivation {
public:
    virtual ~AppActivation() = default;
    // Whether one of this application's windows has the keyboard.
    virtual bool isActive() const = 0;
    // Brings this application to the front, with keyboard focus.
    virtual void activate() = 0;
    // Calls `changed` on the main thread each time `isActive` changes.
    virtual Subscription observe(std::function<void()> changed) = 0;
};

}  // namespace tellhaven
