/*
 * Reads events from Evolution Data Server, with every store call made on the worker thread. Each
 * public call posts a job that goes through Store: it opens the source registry once and keeps it,
 * lists the enabled calendars, and connects to each calendar for that one fetch. It then expands
 * the events and recurrences in the range into CalendarEvent values through the collect callback.
 * The user's addresses mark which attendee is the current user: those of the mail identities, plus
 * each calendar's own. Store keeps one cancellable for all its calls, and the destructor cancels
 * it before the worker stops.
 */
#include "platform/linux/EdsCalendar.h"

#include <QStringList>

// GLib names a field after a word that Qt defines.
#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>
#pragma pop_macro("signals")

namespace tellhaven {

namespace {

// Tells the store not to wait until a calendar of a remote account has gone online.
constexpr guint32 dontWaitForConnection = static_cast<guint32>(-1);

// A missing field stays unset rather than becoming an empty string.
std::optional<QString> text(const char* value) {
    if (!value) return std::nullopt;
    return QString::fromUtf8(value);
}

// An attendee's or identity's address, as compared: without "mailto:", in lower case.
QString address(const char* value) {
    QString address = QString::fromUtf8(value).trimmed();
    // Trimmed first, so leading spaces do not hide the prefix; the prefix matches in any case, and
    // 7 is its length.
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) address.remove(0, 7);
    return address.toLower();
}

std::optional<QDateTime> dateTime(ICalTime* time) {
    if (!time || i_cal_time_is_null_time(time)) return std::nullopt;
    // A date without a time, as in an all-day event, becomes midnight of that day in local time,
    // with no zone conversion.
    if (i_cal_time_is_date(time))
        return QDateTime(QDate(i_cal_time_get_year(time), i_cal_time_get_month(time), i_cal_time_get_day(time)),
                         QTime(0, 0));
    // A time without a zone is the user's own local time.
    ICalTimezone* zone = i_cal_time_get_timezone(time);
    if (!zone) zone = e_cal_util_get_system_timezone();
    return QDateTime::fromSecsSinceEpoch(i_cal_time_as_timet_with_zone(time, zone));
}

// Reaches collect through the callback's data pointer: the one list filled across all calendars,
// and the addresses that count as the user for the calendar being read.
struct Collected {
    std::vector<CalendarEvent>* events;
    QStringList userAddresses;
};

// Called once for each instance, so a recurring event gives one CalendarEvent, with the same
// identifier, for every occurrence in the range. Returning TRUE asks for the next instance.
gboolean collect(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data, GCancellable*, GError**) {
    auto& collected = *static_cast<Collected*>(data);
    CalendarEvent event;
    event.identifier = text(i_cal_component_get_uid(component));
    event.title = text(i_cal_component_get_summary(component));
    // An empty summary counts as no title.
    if (event.title && event.title->isEmpty()) event.title.reset();
    event.start = dateTime(start);
    event.end = dateTime(end);
    // An event is all-day when its start is a date without a time.
    event.allDay = start && i_cal_time_is_date(start);
    event.cancelled = i_cal_component_get_status(component) == I_CAL_STATUS_CANCELLED;
    event.location = text(i_cal_component_get_location(component));
    event.notes = text(i_cal_component_get_description(component));
    if (ICalProperty* url = i_cal_component_get_first_property(component, I_CAL_URL_PROPERTY)) {
        event.url = text(i_cal_property_get_url(url));
        g_object_unref(url);
    }
    // Walks the attendee properties in turn. Each one found is released after use, and
    // get_next_property continues from the component's own position.
    for (ICalProperty* attendee = i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY); attendee;) {
        CalendarEvent::Attendee entry;
        // Compared after address(), so case and a "mailto:" prefix do not matter.
        entry.currentUser = collected.userAddresses.contains(address(i_cal_property_get_attendee(attendee)));
        if (ICalParameter* status = i_cal_property_get_first_parameter(attendee, I_CAL_PARTSTAT_PARAMETER)) {
            // Without a PARTSTAT parameter, declined keeps its default.
            entry.declined = i_cal_parameter_get_partstat(status) == I_CAL_PARTSTAT_DECLINED;
            g_object_unref(status);
        }
        event.attendees.push_back(entry);
        g_object_unref(attendee);
        attendee = i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY);
    }
    collected.events->push_back(std::move(event));
    return TRUE;
}

}  // namespace

// The connection to the store, made when first needed and kept; used on the worker thread only.
struct EdsCalendar::Store {
    // Shared by every call of the store, so cancelling it in EdsCalendar's destructor stops
    // whichever call is blocking.
    GCancellable* cancellable = g_cancellable_new();
    ESourceRegistry* registry = nullptr;

    ~Store() {
        if (registry) g_object_unref(registry);
        g_object_unref(cancellable);
    }

    // None while the store does not answer; asked again next time.
    ESourceRegistry* sources() {
        // Errors are dropped, and a null result is not remembered.
        if (!registry) registry = e_source_registry_new_sync(cancellable, nullptr);
        return registry;
    }

    // Opened for each fetch: one kept would not learn that its calendar's service has restarted.
    ECalClient* open(ESource* calendar) {
        EClient* made = e_cal_client_connect_sync(calendar, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, dontWaitForConnection,
                                                  cancellable, nullptr);
        if (!made) return nullptr;
        auto* client = E_CAL_CLIENT(made);
        // Times in the calendar that carry no zone are read in the system's zone.
        e_cal_client_set_default_timezone(client, e_cal_util_get_system_timezone());
        return client;
    }

    // The user's addresses: those of the mail identities.
    QStringList identities() {
        QStringList addresses;
        // Only enabled identities are listed; the list and its sources belong to the caller, which
        // g_list_free_full releases below.
        GList* found = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_MAIL_IDENTITY);
        for (GList* item = found; item; item = item->next) {
            auto* identity = E_SOURCE_MAIL_IDENTITY(e_source_get_extension(E_SOURCE(item->data),
                                                                           E_SOURCE_EXTENSION_MAIL_IDENTITY));
            // Identities without an address add nothing.
            if (const char* value = e_source_mail_identity_get_address(identity)) addresses << address(value);
        }
        g_list_free_full(found, g_object_unref);
        return addresses;
    }

    // The calendar's own address, which is the user's in its events.
    static std::optional<QString> ownAddress(ECalClient* client) {
        gchar* value = nullptr;
        // Errors are ignored: a calendar that reports no address simply adds none.
        e_client_get_backend_property_sync(E_CLIENT(client), E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &value,
                                           nullptr, nullptr);
        std::optional<QString> found;
        if (value && *value) found = address(value);
        g_free(value);
        return found;
    }

    std::vector<CalendarEvent> events(const QDateTime& from, const QDateTime& to) {
        std::vector<CalendarEvent> events;
        if (!sources()) return events;
        // Read once per fetch and copied into each calendar's Collected, so one calendar's own
        // address never marks attendees of another.
        const QStringList user = identities();
        GList* calendars = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
        for (GList* item = calendars; item; item = item->next) {
            ECalClient* calendar = open(E_SOURCE(item->data));
            // A calendar that cannot be opened is skipped; the others still contribute.
            if (!calendar) continue;
            Collected collected{&events, user};
            if (auto own = ownAddress(calendar)) collected.userAddresses << *own;
            // The range goes over as epoch seconds. Events from every calendar land in one vector,
            // in the order the calendars are listed.
            e_cal_client_generate_instances_sync(calendar, from.toSecsSinceEpoch(), to.toSecsSinceEpoch(), cancellable,
                                                 collect, &collected);
            g_object_unref(calendar);
        }
        g_list_free_full(calendars, g_object_unref);
        return events;
    }
};

EdsCalendar::EdsCalendar() : store_(std::make_unique<Store>()) {}

EdsCalendar::~EdsCalendar() {
    // A store that does not answer must not hold up the end.
    g_cancellable_cancel(store_->cancellable);
    worker_.stop();
}

void EdsCalendar::accessStatus(std::function<void(CalendarAccess)> answer) {
    worker_.post([this, answer = std::move(answer)] {
        // The answer runs on the worker thread, not on the caller's.
        answer(store_->sources() ? CalendarAccess::fullAccess : CalendarAccess::denied);
    });
}

void EdsCalendar::requestFullAccess(std::function<void(bool)> answer) {
    // Nothing to grant: it reports whether the registry opens, as accessStatus does.
    worker_.post([this, answer = std::move(answer)] { answer(store_->sources() != nullptr); });
}

void EdsCalendar::events(const QDateTime& from, const QDateTime& to,
                         std::function<void(std::vector<CalendarEvent>)> answer) {
    // from and to are copied into the job, which runs later on the worker.
    worker_.post([this, from, to, answer = std::move(answer)] { answer(store_->events(from, to)); });
}

}  // namespace tellhaven
