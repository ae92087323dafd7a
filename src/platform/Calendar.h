#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tellhaven {

enum class CalendarAccess { notDetermined, restricted, denied, fullAccess, writeOnly };

// One occurrence of an event, as the calendar store has it.
struct CalendarEvent {
    struct Attendee {
        bool currentUser = false;
        bool declined = false;
        friend bool operator==(const Attendee&, const Attendee&) = default;
    };

    std::optional<QString> identifier;
    std::optional<QString> title;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    bool allDay = false;
    bool cancelled = false;
    std::vector<Attendee> attendees;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QString> url;
    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

// The user's calendars. The store may be slow: every call answers once, later, on any thread.
class Calendar {
public:
    virtual ~Calendar() = default;
    virtual void accessStatus(std::function<void(CalendarAccess)> answer) = 0;
    // Asks the user where the desktop does; the answer is whether full access is granted.
    virtual void requestFullAccess(std::function<void(bool granted)> answer) = 0;
    // The occurrences in every calendar that overlap [from, to], in the store's order; empty when
    // the store cannot be read.
    virtual void events(const QDateTime& from, const QDateTime& to,
                        std::function<void(std::vector<CalendarEvent>)> answer) = 0;
};

}  // namespace tellhaven
