/*
 * Keeps the calendar of a shared plan on the server: load() parses the text the plan store holds,
 * save() turns settings back into text and hands it to the store, and the store's calendarChanged
 * signal is passed on as a change made elsewhere.
 */
#include "servercalendar.h"

#include "calendartext.h"
#include "serverplanstore.h"

namespace korvelund {

ServerCalendar::ServerCalendar(ServerPlanStore& server, QObject* parent)
    : QObject(parent)
    , m_server(server) {
    connect(&server, &ServerPlanStore::calendarChanged, this, [this] { tellChangedElsewhere(); });
}

CalendarLoad ServerCalendar::load() {
    CalendarLoad result;
    const CalendarText text = readCalendarText(m_server.calendarContent());
    result.settings = text.settings;
    // Problems do not fail the load: the parsed settings are returned beside the message.
    if (!text.problems.isEmpty())
        result.problem = QStringLiteral("Der Kalender des Plans „%1“ auf dem Server wurde nicht "
                                        "vollständig gelesen.\n\n%2")
                             .arg(m_server.options().planName, text.problems.join(u'\n'));
    return result;
}

CalendarSave ServerCalendar::save(const CalendarSettings& settings) {
    CalendarSave result;
    const ServerWriteResult written =
        m_server.writeCalendar(calendarFileContent(settings), m_restoredVersion);
    if (!written.saved())
        result.error = written.message;
    return result;
}

} // namespace korvelund
