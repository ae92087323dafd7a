#pragma once

#include "runtime/Task.h"

#include <QString>

#include <functional>

namespace tellhaven {

// Tells when a calendar meeting is starting.
class CalendarWatcher {
public:
    struct Meeting {
        QString id;
        QString title;
    };

    virtual ~CalendarWatcher() = default;
    virtual void start() = 0;
    // Asks for full access to the calendars; true when granted.
    virtual Task<bool> requestAccess() = 0;

    // Called on the main thread.
    std::function<void(const Meeting&)> onMeetingStarting;
};

}  // namespace tellhaven
