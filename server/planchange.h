#pragma once

#include "plantable.h"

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

// What one command changed in the plan: the new cells of each row it touched
// and, when it was set, the day width. The server writes only these rows.
struct PlanChange {
    std::map<int, std::vector<QByteArray>> rows; // plan row -> all its cells afterwards
    std::optional<int> dayWidth;
    ChangeKind kind = ChangeKind::Edit;

    bool isEmpty() const { return rows.empty() && !dayWidth; }
    QList<int> rowNumbers() const;
    // A step made from the whole plan (a sort, the day width): it is written
    // only onto the plan it was made from, not onto rows changed meanwhile.
    bool isPlanWide() const {
        return kind == ChangeKind::Sort || kind == ChangeKind::DayWidth ||
               (rows.empty() && dayWidth.has_value());
    }
};

// Move when the change only moves one row to another place (the rows between
// shift by one), Sort when it only puts the rows in another order, otherwise
// Edit.
ChangeKind detectKind(const PlanTable& before, const PlanChange& change);

// The rows 1.. whose cells differ between the two tables.
PlanChange changeBetween(const PlanTable& before, const PlanTable& after);
QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after);
// The same among `candidates` only (rows known to be the only ones that can
// differ), in ascending order.
QList<int> rowsThatDiffer(const PlanTable& before, const PlanTable& after,
                          const QList<int>& candidates);

// Writes the change's rows into the table, widening it for longer rows.
void applyChange(PlanTable& table, const PlanChange& change);

} // namespace korvelund
