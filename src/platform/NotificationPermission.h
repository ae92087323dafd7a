#pragma once

#include <functional>

namespace tellhaven {

// Whether the desktop shows this application's notifications now. Main thread only.
class NotificationPermission {
public:
    virtual ~NotificationPermission() = default;

    // Asks without blocking; `done` runs later on the main thread with the answer.
    virtual void read(std::function<void(bool allowed)> done) = 0;
};

}  // namespace tellhaven
