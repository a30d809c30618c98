#pragma once

#include "groupload.h"
#include "orderattributes.h"
#include "orderlinks.h"
#include "ordermarks.h"
#include "planclashes.h"
#include "planpainter.h"
#include "timeline.h"

#include <QMap>

#include <QDate>
#include <optional>
#include <utility>

namespace korvelund {

class PlanDocument;
class PlanTable;
class WorkCalendar;

// What the grid and its two headers paint from: the table, the timeline (the
// store's: base date and today), whether the calendar details show, the
// workshop's calendar, what the plan knows of its orders, and the clashes
// and the links between rows, found once per change of the table; with the
// plan document, the orders' marks (progress, due dates, late orders) and
// each machine's load, found once per change of the plan.
class PlanPicture {
public:
    const PlanTable* table() const { return m_table; }
    void setTable(const PlanTable* table);

    const Timeline* timeline() const { return m_timeline; }
    void setTimeline(const Timeline* timeline) { m_timeline = timeline; }
    // Without a timeline there is no base date, and today is the system's.
    QDate baseDate() const { return m_timeline ? m_timeline->baseDate() : QDate(); }
    QDate today() const { return m_timeline ? m_timeline->today() : QDate::currentDate(); }

    bool calendar() const { return m_calendar; }
    void setCalendar(bool shown) { m_calendar = shown; }

    // Holidays and closures; null: weekends only. Not owned.
    const WorkCalendar* workCalendar() const { return m_workCalendar; }
    void setWorkCalendar(const WorkCalendar* calendar) {
        m_workCalendar = calendar;
        ordersChanged();
    }

    // The document the table belongs to; null: no marks, no load.
    const PlanDocument* document() const { return m_document; }
    void setDocument(const PlanDocument* document);

    // What the plan knows of its orders (their links); null: nothing. Not owned.
    const QMap<OrderId, OrderAttributes>* attributes() const { return m_attributes; }
    void setAttributes(const QMap<OrderId, OrderAttributes>* attributes);

    const PlanClashes& clashes() const;
    // The links between the table's rows.
    const QList<RowLink>& links() const;
    void tableChanged() {
        m_clashes.reset();
        m_links.reset();
        ordersChanged();
    }
    // Progress, due dates and late orders by row, late as of `today` (the
    // paint's; made anew when it is another day than last time).
    const OrderMarks& orderMarks(QDate today) const;
    // Each group's load against its machine's capacity.
    const GroupLoad& groupLoad() const;
    // What the marks and the load depend on changed (a row, what the plan
    // knows of an order, the base date, the calendar).
    void ordersChanged() {
        m_marks.reset();
        m_load.reset();
    }
    // The clashes as last found, if they were, forgotten: the table changed.
    std::optional<PlanClashes> takeClashes() { return std::exchange(m_clashes, std::nullopt); }
    // The same for the links.
    std::optional<QList<RowLink>> takeLinks() { return std::exchange(m_links, std::nullopt); }

private:
    const PlanTable* m_table = nullptr;
    const Timeline* m_timeline = nullptr;
    bool m_calendar = false;
    const WorkCalendar* m_workCalendar = nullptr;
    const QMap<OrderId, OrderAttributes>* m_attributes = nullptr;
    const PlanDocument* m_document = nullptr;
    mutable std::optional<PlanClashes> m_clashes;
    mutable std::optional<QList<RowLink>> m_links;
    mutable std::optional<OrderMarks> m_marks;
    mutable std::optional<GroupLoad> m_load;
};

} // namespace korvelund
