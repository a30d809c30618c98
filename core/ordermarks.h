#pragma once

#include "orderattributes.h"

#include <QDate>
#include <QMap>

#include <vector>

namespace korvelund {

class PlanDocument;
class PlanTable;
class WorkCalendar;

// What a picture of the plan shows of each order beyond its bar: how far
// along it is, where its due date lies and whether it is late (see
// orderLateness), by plan row. Made once per change of the plan (or of the
// day); rows without a mark read as the default.
struct OrderMark {
    int progress = 0;   // "Fertig", 0 to 100
    int dueColumn = -1; // the due date's day column; -1: no due date
    bool late = false;

    bool isDone() const { return progress >= OrderAttributes::MaxProgress; }
    bool isEmpty() const { return progress == 0 && dueColumn < 0 && !late; }
};

class OrderMarks {
public:
    OrderMarks() = default;
    // The marks of `table`'s orders, numbered as the table carries them,
    // with what is known of them in `attributes`, late as of `today`.
    OrderMarks(const PlanTable& table, QDate baseDate,
               const QMap<OrderId, OrderAttributes>& attributes, QDate today,
               const WorkCalendar* calendar);
    // The same for the plan as it stands, on its today.
    OrderMarks(const PlanDocument& plan, const WorkCalendar* calendar);

    const OrderMark& of(int row) const;
    // No row has a mark: nothing to paint.
    bool isEmpty() const { return m_rows.empty(); }
    int lateCount() const { return m_lateCount; }
    // The day the marks were made for (lateness depends on it).
    QDate today() const { return m_today; }

private:
    std::vector<OrderMark> m_rows; // empty when no row has a mark
    int m_lateCount = 0;
    QDate m_today;
};

} // namespace korvelund
