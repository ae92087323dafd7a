// Runs in a session of its own (support/private-session): the calendar store it fills is a
// private one, in a temporary home.
#include "platform/linux/EdsCalendar.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>
#pragma pop_macro("signals")

#include <chrono>
#include <future>
#include <map>

namespace tellhaven {
// Google Test finds this printer by argument-dependent lookup, which is why it sits in the
// attendee's own namespace. Failure messages then show an attendee as "me" or "other", followed by
// " declined" when that flag is set.
static void PrintTo(const CalendarEvent::Attendee& a, std::ostream* out) {
    *out << (a.currentUser ? "me" : "other") << (a.declined ? " declined" : "");
}
}  // namespace tellhaven

using namespace tellhaven;

namespace {

// Builds a UTC time on the given day of the month that every stored event falls in, so the times
// match the events' Z-suffixed stamps. For example, utc(7, 10, 30) is the design review's DTEND.
QDateTime utc(int day, int hour, int minute) {
    return QDateTime(QDate(2030, 1, day), QTime(hour, minute), Qt::UTC);
}

// The user's events, as their calendar application puts them into the store's own calendar.
const char* const storedEvents[] = {
    "BEGIN:VEVENT\nUID:design-review\nSUMMARY:Design review\nDTSTART:20300107T100000Z\nDTEND:20300107T103000Z\n"
    "LOCATION:Room 4\nDESCRIPTION:Agenda\nURL:https://example.zoom.us/j/1\n"
    "ATTENDEE;PARTSTAT=ACCEPTED:mailto:Me@Example.org\nATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:ann@example.org\n"
    "END:VEVENT",
    "BEGIN:VEVENT\nUID:offsite\nSUMMARY:Offsite\nDTSTART;VALUE=DATE:20300107\nDTEND;VALUE=DATE:20300108\nEND:VEVENT",
    "BEGIN:VEVENT\nUID:cancelled\nSUMMARY:Cancelled sync\nSTATUS:CANCELLED\nDTSTART:20300107T101500Z\n"
    "DTEND:20300107T104500Z\nEND:VEVENT",
    "BEGIN:VEVENT\nUID:declined\nSUMMARY:Declined\nDTSTART:20300107T110000Z\nDTEND:20300107T113000Z\n"
    "ATTENDEE;PARTSTAT=ACCEPTED:mailto:ann@example.org\nATTENDEE;PARTSTAT=DECLINED:mailto:me@example.org\n"
    "END:VEVENT",
    "BEGIN:VEVENT\nUID:standup\nSUMMARY:Standup\nDTSTART:20300106T093000Z\nDTEND:20300106T094500Z\n"
    "RRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT",
    "BEGIN:VEVENT\nUID:untitled\nDTSTART:20300107T100000Z\nDTEND:20300107T101500Z\nEND:VEVENT",
    "BEGIN:VEVENT\nUID:tomorrow\nSUMMARY:Tomorrow\nDTSTART:20300108T100000Z\nDTEND:20300108T110000Z\nEND:VEVENT",
};

// What the store answers to the question `ask` puts, waiting for it as long as a slow store takes.
template <class T, class Ask>
T answer(Ask ask) {
    // The promise lives behind a shared pointer, so the callback holds only a copyable handle
    // rather than the move-only promise. The promise also stays alive if the store answers after
    // the wait below has given up.
    auto answered = std::make_shared<std::promise<T>>();
    auto result = answered->get_future();
    ask([answered](T value) { answered->set_value(std::move(value)); });
    // A store that never calls back fails the test through this exception, instead of hanging it.
    // The timeout is sixty seconds.
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) throw std::runtime_error("no answer");
    return result.get();
}

// SetUpTestSuite fills the private store once for the whole suite. Every test then gets its own
// EdsCalendar member, built with the fixture, which reads that same store.
class EdsCalendarTest : public ::testing::Test {
protected:
    // The order matters. First the registry, then the mail identity, so the store knows the user's
    // address. Then the built-in calendar is opened and filled. An ASSERT here returns from this
    // function early, so the tests would run against a store missing the rest.
    static void SetUpTestSuite() {
        GError* error = nullptr;
        ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
        ASSERT_TRUE(registry) << (error ? error->message : "no store");

        // The identity's address is written in lower case, while the design review's first
        // attendee uses capitals. This is what lets the test check that the user is matched in any
        // letter case.
        ESource* identity = e_source_new(nullptr, nullptr, nullptr);
        e_source_set_display_name(identity, "Me");
        auto* mail = E_SOURCE_MAIL_IDENTITY(e_source_get_extension(identity, E_SOURCE_EXTENSION_MAIL_IDENTITY));
        e_source_mail_identity_set_address(mail, "me@example.org");
        ASSERT_TRUE(e_source_registry_commit_source_sync(registry, identity, nullptr, &error))
            << (error ? error->message : "");
        g_object_unref(identity);

        ESource* calendar = e_source_registry_ref_builtin_calendar(registry);
        ASSERT_TRUE(calendar);
        // Passes the largest guint32 as the time to wait for the calendar backend to connect.
        EClient* client = e_cal_client_connect_sync(calendar, E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                   static_cast<guint32>(-1), nullptr, &error);
        ASSERT_TRUE(client) << (error ? error->message : "");
        // Each stored text is parsed and then created in the built-in calendar. A text that does
        // not parse stops the setup and names that text; a creation the store refuses stops it
        // with the store's error message.
        for (const char* text : storedEvents) {
            ICalComponent* event = i_cal_component_new_from_string(text);
            ASSERT_TRUE(event) << text;
            ASSERT_TRUE(e_cal_client_create_object_sync(E_CAL_CLIENT(client), event, E_CAL_OPERATION_FLAG_NONE,
                                                        nullptr, nullptr, &error))
                << (error ? error->message : "");
            g_object_unref(event);
        }
        g_object_unref(client);
        g_object_unref(calendar);
        g_object_unref(registry);
    }

    // The occurrences between 09:00 and 12:00 on the 7th, by identifier.
    std::map<QString, CalendarEvent> morning() {
        // The window from 09:00 to 12:00 on the 7th leaves out "tomorrow", which is on the 8th. It
        // keeps the all-day "offsite", because that day overlaps the window. An event with no
        // identifier is filed under "?". An identifier seen twice fails the test, so each
        // recurring event must show up only once.
        const auto events = answer<std::vector<CalendarEvent>>(
            [&](auto done) { calendar.events(utc(7, 9, 0), utc(7, 12, 0), std::move(done)); });
        std::map<QString, CalendarEvent> byId;
        for (const CalendarEvent& event : events) {
            EXPECT_FALSE(byId.contains(event.identifier.value_or("?"))) << "twice: " << event.identifier->toStdString();
            byId[event.identifier.value_or("?")] = event;
        }
        return byId;
    }

    EdsCalendar calendar;
};

// With the private store running, the calendars report full access, and a request for full access
// is granted.
TEST_F(EdsCalendarTest, TheCalendarsAreOpenWhileTheStoreAnswers) {
    EXPECT_EQ(answer<CalendarAccess>([&](auto done) { calendar.accessStatus(std::move(done)); }),
              CalendarAccess::fullAccess);
    EXPECT_TRUE(answer<bool>([&](auto done) { calendar.requestFullAccess(std::move(done)); }));
}

TEST_F(EdsCalendarTest, EachOccurrenceAsTheStoreHasIt) {
    auto events = morning();
    std::vector<QString> ids;
    for (const auto& [id, event] : events) ids.push_back(id);
    // The order is std::map's sorted order of the identifiers. The cancelled and declined events
    // are still listed. The daily standup shows up once, as its single occurrence inside the
    // window.
    EXPECT_EQ(ids, (std::vector<QString>{"cancelled", "declined", "design-review", "offsite", "standup", "untitled"}));

    const CalendarEvent& review = events["design-review"];
    EXPECT_EQ(review.title, "Design review");
    EXPECT_EQ(review.start, utc(7, 10, 0));
    EXPECT_EQ(review.end, utc(7, 10, 30));
    EXPECT_FALSE(review.allDay);
    EXPECT_FALSE(review.cancelled);
    EXPECT_EQ(review.location, "Room 4");
    EXPECT_EQ(review.notes, "Agenda");
    EXPECT_EQ(review.url, "https://example.zoom.us/j/1");
    // The attendees come in the order the event lists them. The user is the first one. The other
    // attendee, whose status is NEEDS-ACTION, counts as not declined.
    EXPECT_EQ(review.attendees, (std::vector<CalendarEvent::Attendee>{{true, false}, {false, false}}))
        << "the user is the attendee with a mail identity's address, in any letter case";

    EXPECT_TRUE(events["offsite"].allDay);
    EXPECT_TRUE(events["cancelled"].cancelled);
    EXPECT_EQ(events["declined"].attendees, (std::vector<CalendarEvent::Attendee>{{false, false}, {true, true}}));
    // The standup recurs daily from the 6th, so its occurrence inside the window is the one on the
    // 7th, from 09:30 to 09:45.
    EXPECT_EQ(events["standup"].start, utc(7, 9, 30)) << "the occurrence of the day";
    EXPECT_EQ(events["standup"].end, utc(7, 9, 45));
    // An event with no SUMMARY and no LOCATION gives nullopt for both fields, not an empty string.
    EXPECT_EQ(events["untitled"].title, std::nullopt);
    EXPECT_EQ(events["untitled"].location, std::nullopt);
}

// Run by CTest with no session bus at all.
TEST(EdsCalendarWithoutAStoreTest, TheCalendarsAreClosed) {
    // With no session bus, each call must still answer through its callback. Access is denied, the
    // request is refused and the event list is empty. A call that never answered would make
    // answer() throw instead.
    EdsCalendar calendar;
    EXPECT_EQ(answer<CalendarAccess>([&](auto done) { calendar.accessStatus(std::move(done)); }),
              CalendarAccess::denied);
    EXPECT_FALSE(answer<bool>([&](auto done) { calendar.requestFullAccess(std::move(done)); }));
    EXPECT_TRUE(answer<std::vector<CalendarEvent>>([&](auto done) {
                    calendar.events(utc(7, 9, 0), utc(7, 12, 0), std::move(done));
                }).empty());
}

}  // namespace
