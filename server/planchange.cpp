/*
 * Turns the step from one plan state to another into a PlanChange, and plays such a change back
 * onto a table or a plan. Comparing starts in rowsThatDiffer; changeBetween collects the new
 * contents of those rows, and detectKind names the step from the rows alone. A change that numbers
 * new orders can be shifted with renumberNewOrders before applyChange writes it, so that its
 * numbers don't meet ones given elsewhere. giveMissingNumbers settles a plan's order numbers
 * against an earlier state. Throughout, table row 0 is no plan row, and order number 0 means that
 * the row holds no order.
 */
#include "planchange.h"

#include "orderlabel.h"

#include <QSet>
#include <algorithm>

namespace korvelund {

namespace {

// Cells compare equal when one row only lacks trailing empty cells: a table
// that was widened reads the same.
bool sameCells(const std::vector<QByteArray>& a, const std::vector<QByteArray>& b) {
    const size_t common = std::min(a.size(), b.size());
    if (!std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin()))
        return false;
    const auto& longer = a.size() > b.size() ? a : b;
    return std::all_of(longer.begin() + static_cast<std::ptrdiff_t>(common), longer.end(),
                       [](const QByteArray& cell) { return cell.isEmpty(); });
}

bool sameRow(const ChangedRow& a, const ChangedRow& b) {
    return a.orderId == b.orderId && sameCells(a.cells, b.cells);
}

// A row outside the table reads as an empty ChangedRow, so that callers can compare rows that only
// one of two tables has.
ChangedRow rowOf(const PlanTable& table, int row) {
    if (row < 1 || row >= table.rowCount())
        return {};
    return {table.rowCells(row), table.orderId(row)};
}

// Whether plan row `row` reads the same in both tables (a row either lacks
// counts as a free row), without copying a cell: most rows of two plans a
// step apart are still shared, and those are the same at a glance.
bool sameRowIn(const PlanTable& before, const PlanTable& after, int row) {
    const bool inBefore = row >= 1 && row < before.rowCount();
    const bool inAfter = row >= 1 && row < after.rowCount();
    if (inBefore && inAfter) {
        if (before.sharesRow(row, after, row))
            return true;
        return before.orderId(row) == after.orderId(row) &&
               sameCells(before.rowCells(row), after.rowCells(row));
    }
    static const std::vector<QByteArray> none;
    if (!inBefore && !inAfter)
        return true;
    const PlanTable& there = inBefore ? before : after;
    // The row exists on one side only, so it counts as unchanged if it has neither a number nor a
    // filled cell; a table that merely grew by blank rows shows no difference.
    return there.orderId(row) == 0 && sameCells(there.rowCells(row), none);
}

} // namespace

QList<int> PlanChange::rowNumbers() const {
    QList<int> numbers;
    numbers.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& entry : rows)
        numbers.append(entry.first);
    return numbers;
}

// Numbers from `knownNext` on were not yet given when the plan was read, so a row carrying one
// holds a new order.
bool PlanChange::numbersNewOrders(OrderId knownNext) const {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const auto& entry) { return entry.second.orderId >= knownNext; });
}

// Runs to the end of the longer table, so rows that only one side has are compared too. The result
// is in ascending order.
QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after) {
    QList<int> rows;
    const int rowCount = std::max(before.rowCount(), after.rowCount());
    for (int row = 1; row < rowCount; ++row) {
        if (!sameRowIn(before, after, row))
            rows.append(row);
    }
    return rows;
}

// Compares just the candidates, which may come in any order and repeat; numbers below 1 are
// dropped, and the result is ascending without duplicates.
QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after,
                          const QList<int>& candidates) {
    QList<int> rows;
    for (int row : candidates) {
        if (row < 1 || rows.contains(row))
            continue;
        if (!sameRowIn(before, after, row))
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

PlanChange changeBetween(const PlanTable& before, const PlanTable& after) {
    PlanChange change;
    for (int row : rowsThatDiffer(before, after)) {
        // A row beyond the end of `after` has no contents to write and is left out of the change.
        if (row < after.rowCount())
            change.rows.emplace(row, rowOf(after, row));
    }
    return change;
}

PlanChange changeBetween(const ServerPlan& before, const ServerPlan& after) {
    PlanChange change = changeBetween(before.table, after.table);
    // Runs before the attributes and the day width are filled in, so the kind rests on the rows
    // alone; a change of nothing but the width gets its kind further down.
    change.kind = detectKind(before.table, change);
    for (auto it = after.attributes.begin(); it != after.attributes.end(); ++it) {
        // A missing entry reads as default attributes, so an order that newly appears with nothing
        // but defaults is no change.
        if (before.attributes.value(it.key()) != *it)
            change.attributes.emplace(it.key(), *it);
    }
    for (auto it = before.attributes.begin(); it != before.attributes.end(); ++it) {
        // An order that lost its entry is sent with empty attributes, which applyChange takes as
        // the sign to remove it.
        if (!after.attributes.contains(it.key()))
            change.attributes.emplace(it.key(), OrderAttributes());
    }
    if (after.nextOrderId > before.nextOrderId)
        change.nextOrderId = after.nextOrderId;
    if (after.dayWidth != before.dayWidth) {
        change.dayWidth = after.dayWidth;
        if (change.rows.empty() && change.attributes.empty())
            change.kind = ChangeKind::DayWidth;
    }
    return change;
}

void applyChange(PlanTable& table, const PlanChange& change) {
    for (const auto& [row, written] : change.rows) {
        // The table is widened to fit the row but never narrowed, since other rows may still use
        // the columns.
        if (static_cast<int>(written.cells.size()) > table.colCount())
            table.setColCount(static_cast<int>(written.cells.size()));
        table.setRowCells(row, written.cells);
        table.setOrderId(row, written.orderId);
    }
}

void applyChange(ServerPlan& plan, const PlanChange& change, qint64 version) {
    applyChange(plan.table, change);
    for (const auto& entry : change.rows)
        plan.setRowVersion(entry.first, version);
    for (const auto& [id, attributes] : change.attributes) {
        if (attributes.isEmpty())
            plan.attributes.remove(id);
        else
            plan.attributes.insert(id, attributes);
        // The version is kept for a removed entry too, so the removal itself remains dated.
        plan.attributeVersions.insert(id, version);
    }
    if (change.nextOrderId)
        plan.nextOrderId = std::max(plan.nextOrderId, *change.nextOrderId);
    if (change.dayWidth)
        plan.dayWidth = *change.dayWidth;
}

// Moves numbers from `knownNext` on by `shift` and leaves older ones alone. With knownNext 10 and
// shift 3, order 10 becomes 13, a link to 11 becomes 14, a link to 9 stays, and a next number of
// 12 becomes 15. Rows, attribute keys and links must move together, or links would point at other
// orders.
PlanChange renumberNewOrders(const PlanChange& change, OrderId knownNext, OrderId shift) {
    PlanChange moved = change;
    if (shift == 0)
        return moved;
    const auto renumbered = [&](OrderId id) { return id >= knownNext ? id + shift : id; };
    for (auto& entry : moved.rows) {
        if (entry.second.orderId != 0)
            entry.second.orderId = renumbered(entry.second.orderId);
    }
    // The keys themselves change, so the entries are built anew from the unshifted change.
    moved.attributes.clear();
    for (const auto& [id, attributes] : change.attributes) {
        OrderAttributes links = attributes;
        for (OrderLink& link : links.predecessors)
            link.predecessor = renumbered(link.predecessor);
        moved.attributes.emplace(renumbered(id), links);
    }
    if (moved.nextOrderId)
        *moved.nextOrderId += shift;
    return moved;
}

void giveMissingNumbers(ServerPlan& plan, const ServerPlan& before) {
    // A free row holds no order; a number held twice stays with the first row.
    QSet<OrderId> taken;
    for (int row = 1; row < plan.table.rowCount(); ++row) {
        const OrderId id = plan.table.orderId(row);
        if (plan.table.isFreeRow(row) || taken.contains(id))
            plan.table.setOrderId(row, 0);
        else if (id != 0)
            taken.insert(id);
    }
    // The next number has to lie above every number in use before fresh ones are drawn. With 1 and
    // 7 taken and an earlier next number of 5, it becomes 8.
    plan.nextOrderId = std::max(plan.nextOrderId, before.nextOrderId);
    for (OrderId id : std::as_const(taken))
        plan.nextOrderId = std::max(plan.nextOrderId, id + 1);
    for (int row = 1; row < plan.table.rowCount(); ++row) {
        if (plan.table.orderId(row) != 0 || plan.table.isFreeRow(row))
            continue;
        const QByteArray& label = plan.table.cell(0, row);
        // The same cells first (a row that only moved), then the same order.
        OrderId found = 0;
        for (int pass = 0; pass < 2 && found == 0; ++pass) {
            for (int old = 1; old < before.table.rowCount() && found == 0; ++old) {
                const OrderId id = before.table.orderId(old);
                // A number still held by a row of the plan, or handed out earlier in this loop,
                // can't be claimed again; copies of one order therefore end up with different
                // numbers.
                if (id == 0 || taken.contains(id))
                    continue;
                const bool same =
                    pass == 0 ? sameCells(before.table.rowCells(old), plan.table.rowCells(row))
                              : labelGroup(before.table.cell(0, old)) == labelGroup(label) &&
                                    labelName(before.table.cell(0, old)) == labelName(label);
                if (same)
                    found = id;
            }
        }
        if (found == 0)
            found = plan.nextOrderId++;
        plan.table.setOrderId(row, found);
        taken.insert(found);
    }
}

namespace {

// Read in both directions by the two functions below, so each name must stay unique. The SQL of
// orderNumbersMigration spells 'roll' and 'fill' out itself and has to agree with these.
const std::pair<ChangeKind, const char*> KindNames[] = {
    {ChangeKind::Edit, "edit"},       {ChangeKind::Move, "move"}, {ChangeKind::Sort, "sort"},
    {ChangeKind::DayWidth, "width"},  {ChangeKind::Roll, "roll"}, {ChangeKind::Fill, "fill"},
    {ChangeKind::Restore, "restore"},
};

} // namespace

QString changeKindName(ChangeKind kind) {
    for (const auto& [known, name] : KindNames) {
        if (known == kind)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("edit");
}

// An unknown name reads as a plain edit.
ChangeKind changeKindFromName(const QString& name) {
    for (const auto& [kind, known] : KindNames) {
        if (name == QLatin1String(known))
            return kind;
    }
    return ChangeKind::Edit;
}

// Tells only Edit, Move, Sort and DayWidth apart; any other kind must be set by the caller.
ChangeKind detectKind(const PlanTable& before, const PlanChange& change) {
    if (change.rows.size() < 2)
        return change.rows.empty() && change.attributes.empty() && change.dayWidth
                   ? ChangeKind::DayWidth
                   : ChangeKind::Edit;
    std::vector<ChangedRow> was;
    std::vector<ChangedRow> now;
    for (const auto& [row, written] : change.rows) {
        was.push_back(rowOf(before, row));
        now.push_back(written);
    }
    // One row taken out and put in elsewhere, the rows between moving up or
    // down by one: the changed rows are a contiguous run rotated by one.
    const QList<int> numbers = change.rowNumbers();
    // Relies on ascending row numbers: 3, 4, 5 pass because 5 - 3 is 2, while 3 and 5 alone don't.
    const bool contiguous = numbers.last() - numbers.first() == numbers.size() - 1;
    if (contiguous) {
        std::vector<ChangedRow> movedDown(was.size());
        // For rows A, B, C this gives C, A, B: the last row went to the top. The other rotation
        // gives B, C, A. Two neighbours that swapped match both and count as a move.
        std::rotate_copy(was.begin(), was.end() - 1, was.end(), movedDown.begin());
        std::vector<ChangedRow> movedUp(was.size());
        std::rotate_copy(was.begin(), was.begin() + 1, was.end(), movedUp.begin());
        if (std::equal(now.begin(), now.end(), movedDown.begin(), sameRow) ||
            std::equal(now.begin(), now.end(), movedUp.begin(), sameRow))
            return ChangeKind::Move;
    }
    // The same rows in another order.
    std::vector<bool> used(was.size(), false);
    for (const ChangedRow& row : now) {
        bool found = false;
        for (size_t i = 0; i < was.size() && !found; ++i) {
            // Each old row is used up by one match, so duplicates must occur equally often on both
            // sides. Rows 2 and 5 swapped end here as a sort, not being contiguous.
            if (!used[i] && sameRow(was[i], row)) {
                used[i] = true;
                found = true;
            }
        }
        if (!found)
            return ChangeKind::Edit;
    }
    return ChangeKind::Sort;
}

} // namespace korvelund
