/*
 * Rewrites one row from edited fields, either as a change to an order or as a new one on a free
 * row. The command decides which case it is and whether the edit counts as a move;
 * writeOrderFields then checks the fields, settles the days and writes through OrderChanges.
 * Results come back through the fields and the FieldsWrite, which the command keeps for its name
 * and its getters.
 */
#include "applyorderfieldscommand.h"

#include "orderchanges.h"
#include "orderrules.h"
#include "plandocument.h"
#include "planerror.h"
#include "workcalendar.h"

namespace korvelund {

ApplyOrderFieldsCommand::ApplyOrderFieldsCommand(int row, OrderFields fields,
                                                 std::optional<OrderFields> shown)
    : m_row(row)
    , m_fields(std::move(fields))
    , m_shown(std::move(shown)) {}

QString ApplyOrderFieldsCommand::name() const {
    // Both the wording and the push count are set by perform, so the name is complete only after
    // it has run.
    return OrderChanges::nameWithPushes(
        m_newOrder ? QStringLiteral("Neuer Auftrag") : QStringLiteral("Auftrag ändern"), m_pushed);
}

bool ApplyOrderFieldsCommand::differ(const OrderFields& fields, const OrderFields& shown) {
    // Group and name are compared in cleaned form, so a difference that cleaning removes does not
    // turn a free row into an order.
    return cleanGroupField(fields.group) != cleanGroupField(shown.group) ||
           cleanNameField(fields.name) != cleanNameField(shown.name) ||
           fields.start != shown.start || fields.duration != shown.duration ||
           fields.colorIndex != shown.colorIndex;
}

Outcome ApplyOrderFieldsCommand::perform(PlanDocument& plan) {
    const PlanTable& table = plan.table();
    // Has to be read before the write, since the row is no longer free afterwards.
    m_newOrder = m_row >= 1 && m_row < table.rowCount() && table.isFreeRow(m_row);
    if (m_newOrder && m_shown && !differ(m_fields, *m_shown)) {
        // Nothing typed: the free row and its fields stay as shown.
        m_fields = *m_shown;
        return {};
    }
    FieldsWrite write;
    // Another start with the duration as shown moves the order.
    if (!m_newOrder && m_shown && m_shown->start != m_fields.start &&
        m_shown->duration == m_fields.duration) {
        try {
            // Left unset, movedFrom makes the write use the typed start and duration as they are.
            write.movedFrom = orderFieldDays(*m_shown);
        } catch (const PlanError&) {
            // What was shown was no order of days: nothing to keep.
        }
    }
    Outcome written = writeOrderFields(plan, m_row, m_fields, write);
    m_applied = written.succeeded();
    m_pushed = write.pushed;
    return written;
}

Outcome writeOrderFields(PlanDocument& plan, int row, OrderFields& fields, FieldsWrite& write) {
    // Comes before the checks so that the caller sees the cut texts even when the fields are
    // refused.
    cutGroupAndName(fields);
    DayRange days;
    try {
        days = orderFieldDays(fields);
    } catch (const PlanError& error) {
        return Outcome::failure(error.message());
    }
    const CalendarSettings& settings = plan.calendar();
    if (write.movedFrom && write.movedFrom->isValid() && days.isValid() &&
        settings.durationInWorkingDays) {
        const WorkCalendar calendar =
            WorkCalendar::forPlan(settings, plan.baseDate(), plan.table().colCount());
        // The calendar is that of the group in the new fields, so an order that also changes its
        // group is measured by the downtime of its new one. An invalid result leaves the days from
        // the fields in place.
        const DayRange kept =
            movedRange(calendar.forGroup(fields.group), *write.movedFrom, days.first, true);
        if (kept.isValid())
            days = kept;
    }
    OrderChanges changes(plan);
    const QByteArray ownCode = write.ownCode;
    // The callback holds copies of the fields and the colour code, and writes on the days it is
    // given, which may differ from those asked for.
    changes.add(row, days,
                [&plan, fields, ownCode](PlanTable& table, int at, QDate base, DayRange placed) {
                    OrderFields onDays = fieldsOnDays(fields, placed);
                    applyOrderFields(table, at, onDays, base, plan.dates());
                    if (ownCode.isEmpty() || !placed.isValid())
                        return;
                    // Column 0 holds the label, so the colour run is cut to the day columns: days
                    // on columns -2 to 3 would paint 1 to 3. This follows applyOrderFields so that
                    // the own code is what remains in the cells.
                    const int first = std::max(dayColumn(base, placed.first), 1);
                    const int last = std::min(dayColumn(base, placed.last), table.colCount() - 1);
                    for (int col = first; col <= last; ++col)
                        table.setCell(col, at, ownCode);
                });
    Outcome outcome = changes.apply();
    if (!outcome.succeeded())
        return outcome;
    write.pushed = changes.pushed();
    write.placed = changes.daysOf(row);
    // Reached only on success; a refused write leaves start and duration as typed.
    fields = fieldsOnDays(fields, write.placed);
    return outcome;
}

} // namespace korvelund
