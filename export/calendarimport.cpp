/*
 * Decides for each calendar event whether it changes an order of the plan or becomes a new one.
 * Two lookup tables over the plan's orders, by number and by earlier event id, turn an event's UID
 * into an index; a match takes over the plan's row and number, and a miss is collected as added.
 * The result is all or nothing: one fault empties both lists.
 */
#include "calendarimport.h"

#include "countedtext.h"
#include "ordereventids.h"
#include "plantable.h"

#include <QHash>

namespace korvelund {

CalendarImport matchCalendarEvents(const QList<CalendarEvent>& events, const PlanTable& table,
                                   QDate baseDate, const DateText& dates, const QString& planName) {
    const QList<PlanOrder> current = planOrders(table, baseDate, dates);
    QHash<QString, qsizetype> byEarlierId;
    // Entry i belongs to current[i], so an id's position here serves as the index of its order.
    const QStringList earlier = earlierOrderEventIds(current, planName);
    for (qsizetype i = 0; i < earlier.size(); ++i)
        byEarlierId.insert(earlier[i], i);
    QHash<OrderId, qsizetype> byNumber;
    for (qsizetype i = 0; i < current.size(); ++i)
        if (current[i].id > 0)
            byNumber.insert(current[i].id, i);

    CalendarImport import;
    QHash<qsizetype, int> changedBy; // the order's index: the line of the event changing it
    for (const CalendarEvent& event : events) {
        qsizetype target = -1;
        // A UID that yields a number is not looked up among the earlier ids, even when no order
        // bears that number.
        if (const OrderId id = orderIdOfEventId(event.uid, planName); id > 0) {
            target = byNumber.value(id, -1);
            // A number given anew since the export (a plan whose numbers were
            // not kept) may stand for another order now: one that shares
            // neither group nor name with the event is left alone.
            if (target >= 0 && event.order.name != current[target].name &&
                (!event.hasGroup || event.order.group != current[target].group))
                target = -1;
        } else if (!event.uid.isEmpty())
            target = byEarlierId.value(event.uid, -1);
        if (target < 0) {
            import.added << event.order;
            continue;
        }
        // The first event keeps the order; a later one is reported with both lines and dropped.
        if (changedBy.contains(target)) {
            import.faults << QStringLiteral("Zeile %1: Der Termin „%2“ ändert denselben Auftrag "
                                            "wie der Termin in Zeile %3 (UID %4).")
                                 .arg(event.line)
                                 .arg(QString::fromUtf8(event.order.name))
                                 .arg(changedBy.value(target))
                                 .arg(event.uid);
            continue;
        }
        changedBy.insert(target, event.line);
        const PlanOrder& old = current[target];
        PlanOrder order = event.order;
        order.row = old.row;
        order.id = old.id;
        if (!event.hasGroup)
            order.group = old.group;
        // The plan's colour wins only if it has one; otherwise the event's default stays.
        if (!event.hasColor && !old.colorCode.isEmpty())
            order.colorCode = old.colorCode;
        import.updated << order;
    }

    int free = 0;
    // Row 0 is not an order row, so counting starts at 1.
    for (int row = 1; row < table.rowCount(); ++row)
        free += table.isFreeRow(row) ? 1 : 0;
    if (import.added.size() > free)
        import.faults << QStringLiteral("%1 neu, aber nur %2")
                             .arg(ordersText(import.added.size()), freeRowsText(free));
    if (!import.ok()) {
        import.added.clear();
        import.updated.clear();
    }
    return import;
}

} // namespace korvelund
