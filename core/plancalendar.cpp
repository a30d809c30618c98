/*
 * Keeps a work calendar in step with the document: three of its signals lead to rebuild(), which
 * the constructor also calls once for the first calendar.
 */
#include "plancalendar.h"

#include "plandocument.h"

namespace korvelund {

PlanCalendar::PlanCalendar(const PlanDocument& document, QObject* parent)
    : QObject(parent)
    , m_document(document) {
    // New settings, a new base date or a loaded plan (other columns) move the days.
    connect(&document, &PlanDocument::calendarChanged, this, &PlanCalendar::rebuild);
    connect(&document, &PlanDocument::baseDateChanged, this, &PlanCalendar::rebuild);
    connect(&document, &PlanDocument::wasReset, this, &PlanCalendar::rebuild);
    rebuild();
}

void PlanCalendar::rebuild() {
    const QDate base = m_document.baseDate();
    const int columns = m_document.table().colCount();
    // When nothing differs, changed() is not sent. Ten columns end at base + 9. An invalid base
    // date never counts as unchanged.
    if (m_workCalendar.first() == base && m_workCalendar.first().isValid() &&
        m_workCalendar.last() == base.addDays(columns - 1) &&
        m_workCalendar.settings() == m_document.calendar())
        return;
    m_workCalendar = WorkCalendar::forPlan(m_document.calendar(), base, columns);
    Q_EMIT changed();
}

} // namespace korvelund
