/*
 * Carries the difference between two plan snapshots over to a third that may have changed on its
 * own meanwhile. stepOntoPlan copies the current plan and goes through it part by part: where both
 * ends of the step agree the copy is left alone, where they differ the step's result goes in.
 * Single values are replaced whole, while archive, closures and machines are merged entry by
 * entry. Those merges share placeAmong, which finds a place by neighbouring entries because an
 * index into one list means little in another.
 */
#include "stepontoplan.h"

#include <QSet>

#include <algorithm>

namespace korvelund {

namespace {

bool sameShape(const PlanTable& a, const PlanTable& b) {
    return a.rowCount() == b.rowCount() && a.colCount() == b.colCount();
}

template <typename T> const T& changedOrCurrent(const T& current, const T& from, const T& to) {
    return from == to ? current : to;
}

// Where `to[index]` goes in `result`, which lacks it: right after the
// nearest entry before it in `to` that `result` still holds, else right
// before the nearest one after it, else at its own index in `to` (as far
// as `result` reaches). `indexIn(list, item)` finds an item of `to` in
// `list` (-1: not there).
template <typename List, typename IndexIn>
qsizetype placeAmong(const List& result, const List& to, qsizetype index, IndexIn indexIn) {
    // With `to` A, B, C and `result` A, X, C, B finds A at 0 and goes in at 1: A, B, X, C.
    for (qsizetype before = index - 1; before >= 0; --before) {
        if (const qsizetype at = indexIn(result, to[before]); at >= 0)
            return at + 1;
    }
    for (qsizetype after = index + 1; after < to.size(); ++after) {
        if (const qsizetype at = indexIn(result, to[after]); at >= 0)
            return at;
    }
    // No neighbour is left to go by; the limit keeps the index valid for an insert into a shorter
    // list.
    return std::min(index, result.size());
}

// An absent entry becomes nullopt, so comparing two results tells added, removed and edited
// entries alike from unchanged ones.
std::optional<ArchivedOrder> entryOf(const OrderArchive& archive, OrderId id) {
    const qsizetype index = archiveIndexOf(archive, id);
    return index < 0 ? std::nullopt : std::optional(archive[index]);
}

OrderArchive archiveOnto(const OrderArchive& current, const OrderArchive& from,
                         const OrderArchive& to) {
    // Most steps leave the archive alone.
    if (from == to)
        return current;
    QList<OrderId> changed;
    // Both sides are walked because an entry taken out stands only in `from` and one put in only
    // in `to`; the contains check lists an order found in both just once.
    for (const OrderArchive* archive : {&from, &to}) {
        for (const ArchivedOrder& entry : *archive) {
            const OrderId id = entry.order.id;
            if (!changed.contains(id) && entryOf(from, id) != entryOf(to, id))
                changed.append(id);
        }
    }
    OrderArchive result = current;
    // What the step took out first, so that the entries put back find their
    // neighbours among those that stay.
    for (OrderId id : std::as_const(changed)) {
        if (archiveIndexOf(to, id) < 0) {
            if (const qsizetype index = archiveIndexOf(result, id); index >= 0)
                result.removeAt(index);
        }
    }
    const auto indexIn = [](const OrderArchive& archive, const ArchivedOrder& entry) {
        return archiveIndexOf(archive, entry.order.id);
    };
    // Going through `to` from the front lets an entry just put back serve as the neighbour of the
    // next: A and B, both missing, come out as A, B.
    for (qsizetype index = 0; index < to.size(); ++index) {
        const ArchivedOrder& wanted = to[index];
        if (!changed.contains(wanted.order.id))
            continue;
        if (const qsizetype at = archiveIndexOf(result, wanted.order.id); at >= 0)
            result[at] = wanted; // where the plan has it now
        else
            result.insert(placeAmong(result, to, index, indexIn), wanted);
    }
    return result;
}

// Closures are compared by value as a whole, so an edited one counts as one taken away and another
// added. `added` starts as all of `to` and loses one match for each closure in `from`: from A, B
// to B, C, A is removed from the result and C is left to insert.
QList<Closure> closuresOnto(const QList<Closure>& current, const QList<Closure>& from,
                            const QList<Closure>& to) {
    if (from == to)
        return current;
    QList<Closure> result = current;
    QList<Closure> added = to;
    for (const Closure& closure : from) {
        // A closure in both sides stays; one only in `from` the step took away.
        if (const qsizetype index = added.indexOf(closure); index >= 0)
            added.removeAt(index);
        else if (const qsizetype there = result.indexOf(closure); there >= 0)
            result.removeAt(there);
    }
    const auto indexIn = [](const QList<Closure>& list, const Closure& closure) {
        return list.indexOf(closure);
    };
    for (qsizetype index = 0; index < to.size(); ++index) {
        // A closure the plan already holds, perhaps entered there separately, is not put in a
        // second time.
        if (!added.contains(to[index]) || result.contains(to[index]))
            continue;
        added.removeOne(to[index]);
        result.insert(placeAmong(result, to, index, indexIn), to[index]);
    }
    return result;
}

// The machines whose capacity the step set take `to`'s, in place.
QList<MachineSettings> machinesOnto(const CalendarSettings& current, const CalendarSettings& from,
                                    const CalendarSettings& to) {
    if (from.machines == to.machines)
        return current.machines;
    QList<MachineSettings> result = current.machines;
    // Machines are matched with sameGroup, here and when collecting the groups, so that one
    // machine is recognised by the same rule throughout.
    const auto indexIn = [](const QList<MachineSettings>& list, const MachineSettings& machine) {
        const auto found = std::find_if(list.begin(), list.end(), [&](const MachineSettings& each) {
            return sameGroup(each.group, machine.group);
        });
        return found == list.end() ? qsizetype(-1) : qsizetype(found - list.begin());
    };
    QList<QString> groups;
    for (const CalendarSettings* side : {&from, &to}) {
        for (const MachineSettings& machine : side->machines) {
            const bool listed = std::any_of(groups.begin(), groups.end(), [&](const QString& g) {
                return sameGroup(g, machine.group);
            });
            // Capacities are compared through machine() instead of entry by entry, since a group
            // may be listed on one side only.
            if (!listed &&
                from.machine(machine.group).capacity != to.machine(machine.group).capacity)
                groups.append(machine.group);
        }
    }
    for (const QString& group : std::as_const(groups)) {
        const MachineSettings wanted = to.machine(group);
        const qsizetype at = indexIn(result, wanted);
        // A machine set back to the default capacity loses its entry instead of keeping one that
        // states the default; if the plan has none, nothing is left to do.
        if (wanted.capacity == MachineSettings::DefaultCapacity) {
            if (at >= 0)
                result.removeAt(at);
        } else if (at >= 0) {
            result[at] = wanted;
        } else {
            // The place is looked up from the machine's position in `to`, not from its position in
            // `groups`, which holds changed machines only.
            result.insert(placeAmong(result, to.machines, indexIn(to.machines, wanted), indexIn),
                          wanted);
        }
    }
    return result;
}

} // namespace

CalendarSettings calendarOnto(const CalendarSettings& current, const CalendarSettings& from,
                              const CalendarSettings& to) {
    if (from == to)
        return current;
    // Starting from `current` means that a field without a line of its own below ignores the step,
    // so a new calendar setting has to be added here too.
    CalendarSettings result = current;
    result.state = changedOrCurrent(current.state, from.state, to.state);
    result.workingWeekdays =
        changedOrCurrent(current.workingWeekdays, from.workingWeekdays, to.workingWeekdays);
    result.durationInWorkingDays = changedOrCurrent(
        current.durationInWorkingDays, from.durationInWorkingDays, to.durationInWorkingDays);
    result.closures = closuresOnto(current.closures, from.closures, to.closures);
    result.machines = machinesOnto(current, from, to);
    return result;
}

PlanSnapshot stepOntoPlan(const PlanSnapshot& current, const PlanSnapshot& from,
                          const PlanSnapshot& to, QList<int>* rows) {
    PlanSnapshot result = current;
    // Rows are matched by index alone, which needs all three tables to have the same size.
    if (!sameShape(current.table, to.table) || !sameShape(from.table, to.table)) {
        result.table = to.table;
    } else {
        // Row 0 is left out of the comparison and stays as `current` has it. The other rows are
        // taken whole, so a cell changed meanwhile in a row the step also changed gives way to the
        // step's row.
        for (int row = 1; row < to.table.rowCount(); ++row) {
            if (from.table.sameRow(row, to.table, row))
                continue;
            result.table.shareRow(row, to.table, row);
            if (rows)
                rows->append(row);
        }
    }
    // The ids of both sides are needed to notice attributes the step added as well as those it
    // removed.
    QSet<OrderId> known;
    for (auto it = from.attributes.begin(); it != from.attributes.end(); ++it)
        known.insert(it.key());
    for (auto it = to.attributes.begin(); it != to.attributes.end(); ++it)
        known.insert(it.key());
    for (OrderId id : std::as_const(known)) {
        if (from.attributes.value(id) == to.attributes.value(id))
            continue;
        // value() also answers for an id that is missing, with default attributes, so contains()
        // decides whether the entry is written or removed.
        if (to.attributes.contains(id))
            result.attributes.insert(id, to.attributes.value(id));
        else
            result.attributes.remove(id);
    }
    result.archive = archiveOnto(current.archive, from.archive, to.archive);
    result.calendar = calendarOnto(current.calendar, from.calendar, to.calendar);
    result.baseDate = changedOrCurrent(current.baseDate, from.baseDate, to.baseDate);
    result.dayWidth = changedOrCurrent(current.dayWidth, from.dayWidth, to.dayWidth);
    // If the step leads back to 9 while the plan has reached 12, 12 stays, so that 9 to 11 are not
    // given out twice.
    result.nextOrderId = std::max(current.nextOrderId, to.nextOrderId);
    return result;
}

} // namespace korvelund
