/*
 * Holds borrowed pointers to the plan's data and works out what the painters need from it only
 * when asked: clashes, links, marks and load each sit in an optional that stays empty until its
 * getter runs. The setters here swap a pointer and empty the caches built on it, so a change
 * inside the table itself has to be announced through tableChanged() or ordersChanged(). A
 * returned reference points into its cache and ends with the next reset.
 */
#include "planpicture.h"

#include "plandocument.h"
#include "plantable.h"
#include "workcalendar.h"

namespace korvelund {

void PlanPicture::setTable(const PlanTable* table) {
    m_table = table;
    tableChanged();
}

void PlanPicture::setAttributes(const QMap<OrderId, OrderAttributes>* attributes) {
    m_attributes = attributes;
    // The marks read their attributes from the document, so only the links are stale here.
    m_links.reset();
}

const QList<RowLink>& PlanPicture::links() const {
    if (!m_links) {
        m_links.emplace();
        if (m_table && m_attributes)
            m_links = OrderLinks(*m_table, *m_attributes).rowLinks();
    }
    return *m_links;
}

const PlanClashes& PlanPicture::clashes() const {
    if (!m_clashes)
        m_clashes = m_table ? PlanClashes(*m_table) : PlanClashes();
    return *m_clashes;
}

void PlanPicture::setDocument(const PlanDocument* document) {
    m_document = document;
    ordersChanged();
}

const OrderMarks& PlanPicture::orderMarks(QDate today) const {
    // Lateness depends on the day, so marks made for another day are dropped even though the plan
    // is unchanged.
    if (m_marks && m_marks->today() != today)
        m_marks.reset();
    if (!m_marks)
        m_marks = m_document ? OrderMarks(m_document->table(), m_document->baseDate(),
                                          m_document->allAttributes(), today, m_workCalendar)
                             : OrderMarks();
    return *m_marks;
}

const GroupLoad& PlanPicture::groupLoad() const {
    if (!m_load) {
        // The document's calendar is the one the machines are set in now.
        const CalendarSettings settings =
            m_document ? m_document->calendar()
                       : (m_workCalendar ? m_workCalendar->settings() : CalendarSettings());
        m_load = m_table ? GroupLoad(*m_table, baseDate(), settings) : GroupLoad();
    }
    return *m_load;
}

} // namespace korvelund
