/*
 * Works out where orders land when some of them get new days, and writes nothing to the table. A
 * Rescheduler made for one call first settles how far the plan's start moves back, then checks the
 * last day, then follows the links to the successors. The steps share m_days, the new days by row,
 * which daysOf() consults before the row's cells. They must run in this order, because daysEarlier
 * shifts both edges of the plan that the later steps measure against. A refusal can leave the rest
 * of the result half filled, so test refused() before using places or the counts.
 */
#include "planreschedule.h"

#include "dayspan.h"
#include "orderlabel.h"
#include "orderlinks.h"
#include "workcalendar.h"

#include <QHash>

#include <optional>

namespace korvelund {

namespace {

QString daysText(int days) {
    return days == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(days);
}

const QString NothingChanged = QStringLiteral("Es wurde nichts geändert.");

// Works out one change; each step may refuse it.
class Rescheduler {
public:
    // Apart from the base date, the arguments are held by reference, so the object must not
    // outlive them; rescheduleOrders() uses it up within one expression.
    Rescheduler(const PlanTable& draft, QDate baseDate, const DateText& dates,
                const QMap<OrderId, OrderAttributes>& attributes, const CalendarSettings& calendar,
                const QList<OrderPlace>& changed)
        : m_table(draft)
        , m_base(baseDate)
        , m_dates(dates)
        , m_attributes(attributes)
        , m_settings(calendar)
        , m_changed(changed) {}

    Reschedule run() {
        // The true days go in before any step runs, because the draft's cells may hold an order
        // cut off at the plan's edge.
        for (const OrderPlace& place : m_changed)
            m_days.insert(place.row, place.days);
        if (!moveFirstDayBack() || !keepWithinLastDay())
            return m_result;
        pushSuccessors();
        return m_result;
    }

private:
    // Column 1 stands for the day after the base date. With 730 columns and daysEarlier 3, the
    // plan runs from base - 2 to base + 726: its length stays the same, so days gained in front
    // are lost at the back.
    QDate firstDay() const { return m_base.addDays(1 - m_result.daysEarlier); }
    QDate lastDay() const { return m_base.addDays(m_table.colCount() - 1 - m_result.daysEarlier); }
    QString title(int row) const { return orderTitle(m_table.cell(0, row)); }
    qsizetype changedIndex(int row) const {
        for (qsizetype i = 0; i < m_changed.size(); ++i) {
            if (m_changed[i].row == row)
                return i;
        }
        return -1;
    }
    // An entry in m_days wins even when its range is invalid: a changed order without days then
    // counts as having none, whatever its cells show.
    DayRange daysOf(int row) const {
        const auto it = m_days.constFind(row);
        return it != m_days.constEnd() ? *it : orderDays(m_table, row, m_base);
    }

    // Returns false so that a step can refuse and leave in one statement. Only the message is set;
    // whatever the result already holds stays in it.
    bool refuse(const QString& why) {
        m_result.refusal = why + QLatin1Char(' ') + NothingChanged;
        return false;
    }

    // An order that started before the plan's first day: the plan starts
    // earlier, unless that pushes another order off its last day.
    bool moveFirstDayBack() {
        int earliestRow = 0;
        for (const OrderPlace& place : m_changed) {
            if (!place.days.isValid())
                continue;
            const int before = int(place.days.first.daysTo(firstDay()));
            if (before > m_result.daysEarlier) {
                m_result.daysEarlier = before;
                earliestRow = place.row;
            }
        }
        if (m_result.daysEarlier == 0)
            return true;
        // The last column whose day stays in the plan. With 730 columns and 3 days earlier it is
        // 726: cells in column 727 would move to 730, one past the last column, 729.
        const int keptColumns = m_table.colCount() - 1 - m_result.daysEarlier;
        for (int row = 1; row < m_table.rowCount(); ++row) {
            // Changed orders are left to keepWithinLastDay(), which tests their true days; their
            // cells in the draft may be cut short.
            if (m_table.isFreeRow(row) || changedIndex(row) >= 0)
                continue;
            const DaySpan span = orderDaySpan(m_table, row);
            if (!span.isValid() || span.last <= keptColumns)
                continue;
            // Not firstDay(): daysEarlier is already set here, and the message has to name the day
            // the plan starts on now.
            const QDate planStart = m_base.addDays(1);
            return refuse(
                QStringLiteral("%1 beginnt am %2, vor dem ersten Tag des Plans (%3). Dafür müsste "
                               "der Plan %4 früher beginnen, und %5 (bis %6) fiele hinten aus "
                               "dem Plan.")
                    .arg(title(earliestRow), m_dates.toText(daysOf(earliestRow).first),
                         m_dates.toText(planStart), daysText(m_result.daysEarlier), title(row),
                         m_dates.toText(dateOfColumn(m_base, span.last))));
        }
        return true;
    }

    // Runs after the move back, so lastDay() is already the earlier one that the shifted plan
    // would end on.
    bool keepWithinLastDay() {
        for (const OrderPlace& place : m_changed) {
            if (place.days.isValid() && place.days.last > lastDay())
                return refuse(endsTooLate(place.row, place.days.last));
        }
        return true;
    }

    // The texts go into one arg() call, which fills every placeholder in a single pass; with
    // chained calls, a "%1" inside an order's title would be taken for a placeholder.
    QString endsTooLate(int row, QDate last) const {
        return QStringLiteral("%1 liefe bis zum %2, über den letzten Tag des Plans hinaus. Der "
                              "letzte mögliche Tag ist der %3.")
            .arg(title(row), m_dates.toText(last), m_dates.toText(lastDay()));
    }

    // Built on first use, so a change that reaches no successor with days needs no calendar. It
    // stands on the shifted base date and must not be asked for before daysEarlier is final. The
    // calendar is never rebuilt within a run.
    const WorkCalendar& calendarOf(int row) {
        if (!m_calendar) {
            m_calendar.emplace(WorkCalendar::forPlan(
                m_settings, m_base.addDays(-m_result.daysEarlier), m_table.colCount()));
        }
        return m_calendar->forGroup(QString::fromUtf8(labelGroup(m_table.cell(0, row))));
    }

    void pushSuccessors() {
        // The changed orders come first and in their own order, so an index from changedIndex()
        // also fits m_result.places. They are listed even when the plan has no links.
        for (const OrderPlace& place : m_changed)
            m_result.places.append(place);
        const OrderLinks links(m_table, m_attributes);
        if (links.isEmpty())
            return;
        QList<OrderId> changedIds;
        for (const OrderPlace& place : m_changed)
            changedIds.append(m_table.orderId(place.row));
        // A single pass: each order is placed by its predecessors' days as m_days has them at that
        // moment. This relies on downstreamOf() naming a predecessor ahead of its successors;
        // otherwise an order would be placed by days that still change.
        for (const OrderId order : links.downstreamOf(changedIds)) {
            const int row = m_table.rowOfOrder(order);
            const DayRange days = daysOf(row);
            if (!days.isValid())
                continue;
            const WorkCalendar& calendar = calendarOf(row);
            QDate earliest;
            int cause = 0;
            for (const OrderLink& link : links.predecessorsOf(order)) {
                const int predecessor = m_table.rowOfOrder(link.predecessor);
                const DayRange before = daysOf(predecessor);
                if (!before.isValid())
                    continue;
                // The successor's own calendar counts, not the predecessor's. With weekends free,
                // a predecessor ending on Friday and a lag of 0 give Monday; a lag of 1 asks for
                // the second working day and gives Tuesday.
                const QDate start = calendar.workingDayAfter(before.last, 1 + link.lagDays);
                if (!start.isValid())
                    return (void)refuse(QStringLiteral("Nach %1 findet %2 keinen Arbeitstag mehr.")
                                            .arg(title(predecessor), title(row)));
                // The latest of these starts decides, since the order has to wait for all its
                // predecessors; cause keeps the one responsible for the messages.
                if (!earliest.isValid() || start > earliest) {
                    earliest = start;
                    cause = predecessor;
                }
            }
            // An order without a dated predecessor, or one that starts late enough already, stays
            // where it is, gaps included.
            if (!earliest.isValid() || days.first >= earliest)
                continue;
            const DayRange moved =
                movedRange(calendar, days, earliest, m_settings.durationInWorkingDays);
            if (!moved.isValid())
                return (void)refuse(QStringLiteral("Nach %1 findet %2 keine Arbeitstage mehr.")
                                        .arg(title(cause), title(row)));
            if (moved.last > lastDay())
                return (void)refuse(
                    QStringLiteral("%1 müsste als Nachfolger von %2 bis zum %3 laufen, über den "
                                   "letzten Tag des Plans hinaus (%4).")
                        .arg(title(row), title(cause), m_dates.toText(moved.last),
                             m_dates.toText(lastDay())));
            // Recorded at once so that orders further down the chain see the new days through
            // daysOf().
            m_days.insert(row, moved);
            // A changed order already has its place in the list and is corrected there; appending
            // it again would list its row twice.
            if (const qsizetype index = changedIndex(row); index >= 0) {
                m_result.places[index].days = moved;
                ++m_result.adjusted;
            } else {
                m_result.places.append({row, moved});
                ++m_result.pushed;
            }
        }
    }

    const PlanTable& m_table;
    const QDate m_base;
    const DateText& m_dates;
    const QMap<OrderId, OrderAttributes>& m_attributes;
    const CalendarSettings& m_settings;
    const QList<OrderPlace>& m_changed;
    QHash<int, DayRange> m_days; // rows whose days differ from their cells
    std::optional<WorkCalendar> m_calendar;
    Reschedule m_result;
};

} // namespace

Reschedule rescheduleOrders(const PlanTable& draft, QDate baseDate, const DateText& dates,
                            const QMap<OrderId, OrderAttributes>& attributes,
                            const CalendarSettings& calendar, const QList<OrderPlace>& changed) {
    return Rescheduler(draft, baseDate, dates, attributes, calendar, changed).run();
}

// Reads the cells alone, so an order reaching past the plan's edge comes back with only the days
// that lie inside it.
DayRange orderDays(const PlanTable& table, int row, QDate baseDate) {
    const DaySpan span = orderDaySpan(table, row);
    if (!span.isValid())
        return {};
    return {dateOfColumn(baseDate, span.first), dateOfColumn(baseDate, span.last)};
}

// The label's second date is the day after the last one: 3 March and 6 March give 3 to 5 March.
// Equal or reversed dates leave no day and give an invalid range, as does a date that cannot be
// read.
DayRange labelDays(const QByteArray& label, const DateText& dates) {
    QString start;
    QString end;
    if (!labelDateTexts(label, &start, &end))
        return {};
    const QDate first = readStoredDate(start, dates);
    const QDate after = readStoredDate(end, dates);
    if (!first.isValid() || !after.isValid() || after <= first)
        return {};
    return {first, after.addDays(-1)};
}

QString orderTitle(const QByteArray& label) {
    const QByteArray group = labelGroup(label);
    const QByteArray name = labelName(label);
    return QStringLiteral("„%1“").arg(
        QString::fromUtf8(group.isEmpty() ? name : group + '|' + name));
}

} // namespace korvelund
