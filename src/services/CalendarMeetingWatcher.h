#pragma once

#include "runtime/Task.h"
#include "services/CalendarWatcher.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace tellhaven {

class Calendar;
class Preferences;
class Runtime;
struct CalendarEvent;

// While calendar offers are on and allowed, looks every 20 s at the events around now and tells
// once about the first real meeting that is starting. Main thread only.
class CalendarMeetingWatcher final : public CalendarWatcher {
public:
    CalendarMeetingWatcher(Runtime& runtime, Preferences& preferences, Calendar& calendar);
    ~CalendarMeetingWatcher() override;
    CalendarMeetingWatcher(const CalendarMeetingWatcher&) = delete;
    CalendarMeetingWatcher& operator=(const CalendarMeetingWatcher&) = delete;

    void start() override;
    Task<bool> requestAccess() override;

    static bool isMeeting(const CalendarEvent& event);
    // Tells one occurrence of an event from every other; an event with no start has none.
    static std::optional<QString> announceKey(const CalendarEvent& event);

private:
    Task<> poll(std::weak_ptr<int> alive);

    Runtime& runtime_;
    Preferences& preferences_;
    Calendar& calendar_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::optional<TaskHandle> task_;
    // Only grows: a meeting is told once for the life of the application.
    QSet<QString> announced_;
};

}  // namespace tellhaven
