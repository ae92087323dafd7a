/*
 * Tests CalendarMeetingWatcher on virtual time over a scripted FakeCalendar. Each poll, 20 s
 * apart, fetches events near the current time. It calls onMeetingStarting once per occurrence that
 * counts as a meeting and is starting, provided calendar offers are on and full access is granted.
 * The fixture sets the virtual launch time, registers default preferences, turns calendarPrompts
 * on and records each call as "key title". Separate suites check the start window, the static
 * isMeeting filter and the static announceKey format.
 */
#include "app/Prefs.h"
#include "platform/Calendar.h"
#include "services/CalendarMeetingWatcher.h"
#include "support/CaseName.h"
#include "support/FakeCalendar.h"
#include "support/MemoryPreferences.h"
#include "support/QtPrinters.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tellhaven;

namespace {

QDateTime at(const char* time) {
    // A '.' at index 8, right after "HH:mm:ss", means milliseconds follow, so "10:00:00.250" is
    // read with the zzz format.
    return QDateTime(QDate(2026, 3, 14), QTime::fromString(time, time[8] == '.' ? "HH:mm:ss.zzz" : "HH:mm:ss"), Qt::UTC);
}

// A 30-minute call with a Zoom link and one other attendee, starting at `start`.
CalendarEvent meeting(const char* start, const char* id = "A1B2") {
    CalendarEvent e;
    e.identifier = id;
    e.title = "Weekly sync";
    e.start = at(start);
    e.end = e.start->addSecs(30 * 60);
    e.location = "https://example.zoom.us/j/123";
    // The first entry is the user's own and the second belongs to another person; neither has
    // declined.
    e.attendees = {{true, false}, {false, false}};
    return e;
}

// The watcher on virtual time over a scripted calendar; calendar offers are on and allowed.
class CalendarMeetingWatcherTest : public ::testing::Test {
protected:
    // Launching at 09:59:30 puts the 10:00 meeting inside the start window at the first poll.
    explicit CalendarMeetingWatcherTest(QDateTime launch = at("09:59:30")) : scheduler(launch) {
        Prefs::registerDefaults(preferences);
        preferences.setValue("calendarPrompts", true);
        watcher.onMeetingStarting = [this](const CalendarWatcher::Meeting& m) { told << m.id + " " + m.title; };
    }

    void start() {
        watcher.start();
        scheduler.runUntilIdle();
    }
    // What the next poll, 20 s on, told.
    QStringList nextPoll() {
        told.clear();
        scheduler.advanceBy(seconds(20));
        return told;
    }

    VirtualScheduler scheduler;
    MemoryPreferences preferences{scheduler.main()};
    FakeCalendar calendar;
    CalendarMeetingWatcher watcher{scheduler, preferences, calendar};
    QStringList told;
};

TEST_F(CalendarMeetingWatcherTest, AStartingMeetingIsToldOnce) {
    calendar.stored = {meeting("10:00:00")};
    start();
    EXPECT_EQ(told, QStringList{"A1B2@1773482400.0 Weekly sync"});
    // The fetch spans from launch minus 90 s to launch plus 60 s, so a launch at 09:59:30 gives
    // 09:58:00 to 10:00:30.
    EXPECT_EQ(calendar.fetches, (std::vector<FakeCalendar::Window>{{at("09:58:00"), at("10:00:30")}}));
    EXPECT_EQ(nextPoll(), QStringList{});
    EXPECT_EQ(nextPoll(), QStringList{});

    // Off and on again does not tell it a second time.
    preferences.setValue("calendarPrompts", false);
    EXPECT_EQ(nextPoll(), QStringList{});
    // There are only three fetches, so the poll with offers switched off did not fetch.
    EXPECT_EQ(calendar.fetches.size(), 3u) << "fetched while calendar offers were off";
    preferences.setValue("calendarPrompts", true);
    // The told key outlives switching offers off and on again, so the meeting is not told a second
    // time.
    EXPECT_EQ(nextPoll(), QStringList{});
}

TEST_F(CalendarMeetingWatcherTest, MeetingsStartingTogetherAreToldOneAPoll) {
    CalendarEvent untitled = meeting("10:00:00", "C3");
    // Without a title the notification falls back to "Meeting", while the key still uses the
    // identifier C3.
    untitled.title.reset();
    calendar.stored = {meeting("10:00:00"), untitled};
    start();
    // Only one of the two meetings is told per poll; the second follows 20 s later.
    EXPECT_EQ(told, QStringList{"A1B2@1773482400.0 Weekly sync"});
    EXPECT_EQ(nextPoll(), QStringList{"C3@1773482400.0 Meeting"});
    EXPECT_EQ(nextPoll(), QStringList{});
}

TEST_F(CalendarMeetingWatcherTest, NothingIsToldWithoutFullAccess) {
    calendar.stored = {meeting("10:00:00")};
    calendar.access = CalendarAccess::notDetermined;
    start();
    EXPECT_EQ(told, QStringList{});
    for (CalendarAccess access : {CalendarAccess::restricted, CalendarAccess::denied, CalendarAccess::writeOnly}) {
        calendar.access = access;
        EXPECT_EQ(nextPoll(), QStringList{});
    }
    // No fetch happens without full access, and write-only access is not enough.
    EXPECT_TRUE(calendar.fetches.empty());
    EXPECT_EQ(calendar.accessRequests, 0) << "a poll asked for access";

    // Access granted later takes effect at the next poll.
    bool granted = false;
    // Access is asked for only on an explicit request, made here from a coroutine on main.
    spawn(scheduler.main(), [](CalendarMeetingWatcher& w, bool& result) -> Task<> {
        result = co_await w.requestAccess();
    }(watcher, granted));
    scheduler.runUntilIdle();
    EXPECT_TRUE(granted);
    // This fifth poll, at 10:00:50, is still within 90 s of the start, so it tells the meeting.
    EXPECT_EQ(nextPoll(), QStringList{"A1B2@1773482400.0 Weekly sync"});
}

// A poll at `now` and a meeting starting at 10:00:00.
struct WindowCase {
    const char* name;
    const char* now;
    bool told;
};

class MeetingStartWindowTest : public CalendarMeetingWatcherTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    // Each case launches at its own time, so the first poll happens exactly there.
    MeetingStartWindowTest() : CalendarMeetingWatcherTest(at(GetParam().now)) {}
};

TEST_P(MeetingStartWindowTest, AMeetingIsStartingFromAMinuteBeforeToNinetySecondsAfter) {
    calendar.stored = {meeting("10:00:00")};
    start();
    // The window runs from 60 s before to 90 s after the start, with both ends included; a
    // millisecond outside either end tells nothing.
    EXPECT_EQ(told.size(), GetParam().told ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeetingStartWindowTest,
                         ::testing::Values(WindowCase{"just before", "09:58:59.999", false},
                                           WindowCase{"a minute before", "09:59:00", true},
                                           WindowCase{"at the start", "10:00:00", true},
                                           WindowCase{"ninety seconds after", "10:01:30", true},
                                           WindowCase{"just after", "10:01:30.001", false}),
                         CaseName());

struct MeetingCase {
    const char* name;
    std::function<void(CalendarEvent&)> change;  // made to the 30-minute Zoom call with one other attendee
    bool meeting;
};

class IsMeetingTest : public ::testing::TestWithParam<MeetingCase> {};

TEST_P(IsMeetingTest, RealMeetingsOnly) {
    CalendarEvent event = meeting("10:00:00");
    GetParam().change(event);
    // A meeting needs a start and an end at least 10 minutes apart and must be neither all-day nor
    // cancelled. The user's first entry must not be declined. It also needs another attendee or a
    // call link in location, notes or url, where links match regardless of case.
    EXPECT_EQ(CalendarMeetingWatcher::isMeeting(event), GetParam().meeting);
}

// The same call with no other attendee, and `where` in one of its texts.
auto alone(std::optional<QString> CalendarEvent::*field, const char* where) {
    // Leaves only the user, clears location, and writes where into the chosen text through the
    // member pointer.
    return [field, where](CalendarEvent& e) {
        e.attendees = {{true, false}};
        e.location.reset();
        e.*field = where;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsMeetingTest,
    ::testing::Values(
        MeetingCase{"a call", [](CalendarEvent&) {}, true},
        MeetingCase{"all day", [](CalendarEvent& e) { e.allDay = true; }, false},
        MeetingCase{"cancelled", [](CalendarEvent& e) { e.cancelled = true; }, false},
        MeetingCase{"five minutes", [](CalendarEvent& e) { e.end = e.start->addSecs(300); }, false},
        MeetingCase{"just short of ten minutes", [](CalendarEvent& e) { e.end = e.start->addMSecs(599'999); }, false},
        MeetingCase{"ten minutes", [](CalendarEvent& e) { e.end = e.start->addSecs(600); }, true},
        MeetingCase{"no end", [](CalendarEvent& e) { e.end.reset(); }, false},
        MeetingCase{"no start", [](CalendarEvent& e) { e.start.reset(); }, false},
        MeetingCase{"declined", [](CalendarEvent& e) { e.attendees[0].declined = true; }, false},
        MeetingCase{"declined only in a later entry of the user",
                    [](CalendarEvent& e) { e.attendees.push_back({true, true}); }, true},
        MeetingCase{"another attendee declined", [](CalendarEvent& e) { e.attendees[1].declined = true; }, true},
        MeetingCase{"alone without a link", alone(&CalendarEvent::notes, "Agenda: budget"), false},
        MeetingCase{"with others without a link", [](CalendarEvent& e) { e.location = "Room 4"; }, true},
        MeetingCase{"alone with a Zoom link in capitals", alone(&CalendarEvent::notes, "Join: HTTPS://ZOOM.US/j/1"), true},
        MeetingCase{"alone with a Teams link", alone(&CalendarEvent::url, "https://teams.microsoft.com/l/x"), true},
        MeetingCase{"alone with a Meet link", alone(&CalendarEvent::location, "meet.google.com/abc"), true},
        MeetingCase{"alone with a Webex link", alone(&CalendarEvent::notes, "acme.webex.com/meet"), true},
        MeetingCase{"alone with a FaceTime link", alone(&CalendarEvent::url, "https://facetime.apple.com/join"), true},
        MeetingCase{"alone with a Whereby link", alone(&CalendarEvent::notes, "whereby.com/team"), true},
        MeetingCase{"alone with a GoToMeeting link", alone(&CalendarEvent::notes, "gotomeeting.com/join/1"), true},
        MeetingCase{"alone with a link only across two texts",
                    [](CalendarEvent& e) {
                        alone(&CalendarEvent::location, "zoom")(e);
                        // The two halves of a link sit in different texts, and each text is
                        // matched on its own.
                        e.notes = ".us";
                    },
                    false},
        MeetingCase{"alone", [](CalendarEvent& e) { e.attendees = {{true, false}}, e.location.reset(); }, false}),
    CaseName());

struct KeyCase {
    const char* name;
    std::optional<QString> identifier;
    std::optional<QString> title;
    const char* start;
    const char* key;
};

class AnnounceKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AnnounceKeyTest, NamesOneOccurrence) {
    CalendarEvent event;
    event.identifier = GetParam().identifier;
    event.title = GetParam().title;
    event.start = at(GetParam().start);
    // The key is the identifier, else the title, else "?", followed by "@" and the start in
    // seconds with any fraction. The 10:30 occurrence is 1800 more than the 10:00 one, and .250 s
    // shows as .25.
    EXPECT_EQ(CalendarMeetingWatcher::announceKey(event), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnnounceKeyTest,
    ::testing::Values(KeyCase{"by identifier", "A1B2", "Sync", "10:00:00", "A1B2@1773482400.0"},
                      KeyCase{"the next occurrence", "A1B2", "Sync", "10:30:00", "A1B2@1773484200.0"},
                      KeyCase{"by title", std::nullopt, "Sync", "10:00:00", "Sync@1773482400.0"},
                      KeyCase{"by neither", std::nullopt, std::nullopt, "10:00:00", "?@1773482400.0"},
                      KeyCase{"part of a second", "A1B2", std::nullopt, "10:00:00.250", "A1B2@1773482400.25"}),
    CaseName());

}  // namespace
