#pragma once

#include "platform/Calendar.h"
#include "runtime/JobThread.h"

#include <functional>
#include <memory>

namespace tellhaven {

// The desktop's calendar store, Evolution Data Server, over libecal: the events of every enabled
// calendar. The store answers slowly and its calls block, so they run on a thread of their own,
// one after another. There is nobody to ask for access: the calendars are open when the store
// answers, and closed when it does not.
class EdsCalendar final : public Calendar {
public:
    EdsCalendar();
    // Calls off what the store is doing; questions not answered yet stay unanswered.
    ~EdsCalendar() override;
    EdsCalendar(const EdsCalendar&) = delete;
    EdsCalendar& operator=(const EdsCalendar&) = delete;

    void accessStatus(std::function<void(CalendarAccess)> answer) override;
    void requestFullAccess(std::function<void(bool granted)> answer) override;
    void events(const QDateTime& from, const QDateTime& to,
                std::function<void(std::vector<CalendarEvent>)> answer) override;

private:
    struct Store;

    // Touched on the worker thread only.
    std::unique_ptr<Store> store_;

    // Declared last: stopped first, before the store it works on goes.
    JobThread worker_;
};

}  // namespace tellhaven
