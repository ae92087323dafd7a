/*
 * A calendar store whose access, grant and events the test sets. Each call answers synchronously
 * before it returns, and every fetch window and access request is recorded.
 */
#pragma once

#include "platform/Calendar.h"

#include <utility>

namespace tellhaven {

// A calendar store scripted by the test. Answers at once; remembers the windows it was asked for.
class FakeCalendar final : public Calendar {
public:
    struct Window {
        QDateTime from;
        QDateTime to;
        friend bool operator==(const Window&, const Window&) = default;
    };

    void accessStatus(std::function<void(CalendarAccess)> answer) override { answer(access); }
    void requestFullAccess(std::function<void(bool)> answer) override {
        ++accessRequests;
        // A granted request also changes `access`, so later accessStatus calls report full access.
        // A refusal leaves `access` as it was.
        if (grants) access = CalendarAccess::fullAccess;
        answer(grants);
    }
    void events(const QDateTime& from, const QDateTime& to,
                std::function<void(std::vector<CalendarEvent>)> answer) override {
        fetches.push_back({from, to});
        // Every window gets the same `stored` events. They are not filtered by the dates asked
        // for.
        answer(stored);
    }

    CalendarAccess access = CalendarAccess::fullAccess;
    bool grants = true;
    std::vector<CalendarEvent> stored;
    std::vector<Window> fetches;
    int accessRequests = 0;
};

}  // namespace tellhaven
