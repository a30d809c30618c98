#pragma once

#include "orderattributes.h"
#include "plantable.h"
#include "serverplan.h"

#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace korvelund {

// What kind of step a change is. The history names it; a sort is checked
// against the whole plan, an edit or a move only against its own rows.
enum class ChangeKind { Edit, Move, Sort, DayWidth, Roll, Fill, Restore };

// The name stored on the server ("edit", "sort", …) and back; an unknown
// name reads as an edit.
QString changeKindName(ChangeKind kind);
ChangeKind changeKindFromName(const QString& name);

// A plan row as a change leaves it: all its cells and the order it holds.
struct ChangedRow {
    std::vector<QByteArray> cells;
    OrderId orderId = 0;
    bool operator==(const ChangedRow& other) const = default;
};

// An order's entry in the plan's archive as a change leaves it, and where it
// stands there (the archive is in ascending position).
struct ArchiveWrite {
    std::optional<ArchivedOrder> archived; // nothing: not in the archive (any more)
    qint64 position = 0;
    bool operator==(const ArchiveWrite& other) const = default;
};

// What one step changed in the plan: each row it touched (cells and order
// number), what is known of the orders it touched, the archive entries it
// wrote, the next order number when new orders took numbers, and, when it
// was set, the day width. The server writes only these, as one transaction.
struct PlanChange {
    std::map<int, ChangedRow> rows; // plan row -> the row afterwards
    // What is known of an order afterwards; empty attributes: nothing any more.
    std::map<OrderId, OrderAttributes> attributes;
    std::optional<OrderId> nextOrderId;
    std::optional<int> dayWidth;
    ChangeKind kind = ChangeKind::Edit;
    std::map<OrderId, ArchiveWrite> archive = {};
    // For a restore: the version of the history entry whose state it puts
    // back (0: none named), recorded with it.
    qint64 restoredVersion = 0;

    bool isEmpty() const {
        return rows.empty() && attributes.empty() && archive.empty() && !nextOrderId && !dayWidth;
    }
    QList<int> rowNumbers() const;
    // Whether it gives numbers to new orders: numbers at or above `knownNext`
    // (the next number of the plan it was made on).
    bool numbersNewOrders(OrderId knownNext) const;
    // A step made from the whole plan (a sort, the day width): it is written
    // only onto the plan it was made from, not onto rows changed meanwhile.
    bool isPlanWide() const {
        return kind == ChangeKind::Sort || kind == ChangeKind::DayWidth ||
               (rows.empty() && attributes.empty() && archive.empty() && dayWidth.has_value());
    }
};

// Move when the change only moves one row to another place (the rows between
// shift by one), Sort when it only puts the rows in another order, otherwise
// Edit.
ChangeKind detectKind(const PlanTable& before, const PlanChange& change);

// The rows 1.. whose cells or order numbers differ between the two tables.
PlanChange changeBetween(const PlanTable& before, const PlanTable& after);
// Everything `after` changed of `before`: the rows, what is known of orders,
// the archive, a higher next number, another day width; the kind read from
// the rows.
PlanChange changeBetween(const ServerPlan& before, const ServerPlan& after);
QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after);
// The same among `candidates` only (rows known to be the only ones that can
// differ), in ascending order.
QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after,
                          const QList<int>& candidates);

// Writes the change's rows with their order numbers into the table, widening
// it for longer rows.
void applyChange(PlanTable& table, const PlanChange& change);
// Writes all of the change into the plan; what it wrote carries `version`.
void applyChange(ServerPlan& plan, const PlanChange& change, qint64 version);

// Puts the archive in the order of its positions (an order without one
// last), equal positions by number: every client reads the same order.
void sortArchive(ServerPlan& plan);

// The change with the numbers of its new orders (those from `knownNext` on)
// moved up by `shift`, everywhere: rows, what is known of them, links to
// them, their archive entries, the next number. The server does that when other clients gave
// numbers since the change was made.
PlanChange renumberNewOrders(const PlanChange& change, OrderId knownNext, OrderId shift);

// Labelled rows of `plan` without a number get one: the number of the same
// order in `before` (a row not yet taken with the same cells, else the same
// group and name), or else the next one; free rows hold none, and a number
// held twice stays with its first row. For plans made without numbers (an
// import, a plan put together by hand).
void giveMissingNumbers(ServerPlan& plan, const ServerPlan& before);

} // namespace korvelund
