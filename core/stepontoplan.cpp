#include "stepontoplan.h"

#include <QSet>

namespace korvelund {

namespace {

bool sameShape(const PlanTable& a, const PlanTable& b) {
    return a.rowCount() == b.rowCount() && a.colCount() == b.colCount();
}

std::optional<ArchivedOrder> entryOf(const OrderArchive& archive, OrderId id) {
    const qsizetype index = archiveIndexOf(archive, id);
    return index < 0 ? std::nullopt : std::optional(archive[index]);
}

} // namespace

PlanSnapshot stepOntoPlan(const PlanSnapshot& current, const PlanSnapshot& from,
                          const PlanSnapshot& to) {
    if (!sameShape(current.table, to.table) || !sameShape(from.table, to.table)) {
        PlanSnapshot whole = to;
        whole.baseDate = current.baseDate;
        whole.dayWidth = current.dayWidth;
        whole.calendar = current.calendar;
        whole.nextOrderId = std::max(current.nextOrderId, to.nextOrderId);
        return whole;
    }
    PlanSnapshot result = current;
    for (int row = 1; row < to.table.rowCount(); ++row) {
        if (!from.table.sameRow(row, to.table, row))
            result.table.shareRow(row, to.table, row);
    }
    QSet<OrderId> known;
    for (auto it = from.attributes.begin(); it != from.attributes.end(); ++it)
        known.insert(it.key());
    for (auto it = to.attributes.begin(); it != to.attributes.end(); ++it)
        known.insert(it.key());
    for (OrderId id : std::as_const(known)) {
        if (from.attributes.value(id) == to.attributes.value(id))
            continue;
        if (to.attributes.contains(id))
            result.attributes.insert(id, to.attributes.value(id));
        else
            result.attributes.remove(id);
    }
    // The entries the step changed leave the archive, and those it holds
    // afterwards come in where the step has them.
    QList<OrderId> changed;
    for (const OrderArchive* archive : {&from.archive, &to.archive}) {
        for (const ArchivedOrder& entry : *archive) {
            const OrderId id = entry.order.id;
            if (!changed.contains(id) && entryOf(from.archive, id) != entryOf(to.archive, id))
                changed.append(id);
        }
    }
    for (OrderId id : std::as_const(changed)) {
        if (const qsizetype index = archiveIndexOf(result.archive, id); index >= 0)
            result.archive.removeAt(index);
    }
    for (qsizetype index = 0; index < to.archive.size(); ++index) {
        if (changed.contains(to.archive[index].order.id))
            result.archive.insert(std::min(index, result.archive.size()), to.archive[index]);
    }
    result.nextOrderId = std::max(current.nextOrderId, to.nextOrderId);
    return result;
}

} // namespace korvelund
