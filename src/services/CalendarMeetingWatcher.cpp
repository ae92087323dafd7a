#include "services/CalendarMeetingWatcher.h"

#include "platform/Calendar.h"
#include "platform/Preferences.h"
#include "runtime/Polling.h"
#include "runtime/Runtime.h"

#include <array>
#include <charconv>

namespace tellhaven {

namespace {

constexpr double pollInterval = 20;
// The fetch reaches a little further than the start window, so that no starting event is missed.
constexpr qint64 fetchBefore = 90;
constexpr qint64 fetchAfter = 60;
// An event is starting from 60 s before its start to 90 s after it, both ends included.
constexpr qint64 startsWithin = 60;
constexpr qint64 startedWithin = 90;
// Shorter events are reminders, not meetings.
constexpr qint64 shortestMeeting = 600;

// Lower-case pieces of the meeting-link addresses of the video services.
constexpr std::array videoMarkers{"zoom.us",     "teams.microsoft.com", "meet.google.com", "webex.com",
                                  "facetime.apple.com", "whereby.com", "gotomeeting.com"};

// The shortest text that reads back as the same number; whole seconds end in ".0".
QString secondsText(double secs) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), secs);
    QString text = QString::fromLatin1(buffer.data(), error == std::errc() ? end - buffer.data() : 0);
    if (!text.contains('.') && !text.contains('e')) text += ".0";
    return text;
}

}  // namespace

CalendarMeetingWatcher::CalendarMeetingWatcher(Runtime& runtime, Preferences& preferences, Calendar& calendar)
    : runtime_(runtime), preferences_(preferences), calendar_(calendar) {}

CalendarMeetingWatcher::~CalendarMeetingWatcher() {
    if (task_) task_->cancel();
}

void CalendarMeetingWatcher::start() {
    if (task_) return;
    task_ = spawn(runtime_.main(), pollEvery(seconds(pollInterval), alive_, [this, alive = std::weak_ptr<int>(alive_)] { return poll(alive); }));
}

Task<bool> CalendarMeetingWatcher::requestAccess() {
    auto ask = [this](std::function<void(bool)> answer) { calendar_.requestFullAccess(std::move(answer)); };
    const bool granted = co_await awaitCallback<bool>(ask);
    co_return granted;
}

Task<> CalendarMeetingWatcher::poll(std::weak_ptr<int> alive) {
    if (!preferences_.boolValue("calendarPrompts")) co_return;
    auto askStatus = [this](std::function<void(CalendarAccess)> answer) { calendar_.accessStatus(std::move(answer)); };
    const CalendarAccess access = co_await awaitCallback<CalendarAccess>(askStatus);
    if (alive.expired() || access != CalendarAccess::fullAccess) co_return;

    const QDateTime now = runtime_.wallNow();
    auto fetch = [this, from = now.addSecs(-fetchBefore), to = now.addSecs(fetchAfter)](
                     std::function<void(std::vector<CalendarEvent>)> answer) {
        calendar_.events(from, to, std::move(answer));
    };
    const std::vector<CalendarEvent> events = co_await awaitCallback<std::vector<CalendarEvent>>(fetch);
    if (alive.expired()) co_return;

    for (const CalendarEvent& event : events) {
        if (!isMeeting(event)) continue;
        const qint64 sinceStart = event.start->msecsTo(now);
        if (sinceStart < -startsWithin * 1000 || sinceStart > startedWithin * 1000) continue;
        const QString key = *announceKey(event);
        if (announced_.contains(key)) continue;
        announced_.insert(key);
        // One a poll: a second meeting starting now is told at the next one, still in its window.
        if (onMeetingStarting) onMeetingStarting(Meeting{key, event.title.value_or("Meeting")});
        co_return;
    }
}

bool CalendarMeetingWatcher::isMeeting(const CalendarEvent& event) {
    if (event.allDay || event.cancelled) return false;
    if (!event.start || !event.end) return false;
    if (event.start->msecsTo(*event.end) < shortestMeeting * 1000) return false;

    // Only the user's first entry among the attendees counts.
    for (const CalendarEvent::Attendee& attendee : event.attendees) {
        if (!attendee.currentUser) continue;
        if (attendee.declined) return false;
        break;
    }
    int others = 0;
    for (const CalendarEvent::Attendee& attendee : event.attendees)
        if (!attendee.currentUser) ++others;

    QStringList parts;
    for (const auto& part : {event.location, event.notes, event.url})
        if (part) parts << *part;
    const QString text = parts.join(' ').toLower();
    for (const char* marker : videoMarkers)
        if (text.contains(QLatin1String(marker))) return true;
    return others > 0;
}

std::optional<QString> CalendarMeetingWatcher::announceKey(const CalendarEvent& event) {
    if (!event.start) return std::nullopt;
    const QString name = event.identifier.value_or(event.title.value_or("?"));
    return name + '@' + secondsText(static_cast<double>(event.start->toMSecsSinceEpoch()) / 1000.0);
}

}  // namespace tellhaven
