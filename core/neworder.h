#pragma once

#include "orderfields.h"
#include "outcome.h"

#include <QDate>

namespace korvelund {

class PlanTable;

// "Neuer Auftrag" (Ctrl+N): where a new order is typed in without touching
// an existing one. The plan does not change until a name is typed and its
// field left; that apply (on a free row) is the one step.
class NewOrder {
public:
    static QString caption() { return QStringLiteral("Neuer Auftrag"); }

    // The first free row and the fields to show there: group and name
    // empty, the start today (the plan's first day when today lies outside
    // the plan), duration and colour those of a new order without a group
    // (defaultsFor). A full plan fails with fullPlanText().
    static Outcome prepare(const PlanTable& table, QDate baseDate, QDate today, int& row,
                           OrderFields& fields);

    // What a new order of `group` starts with, whatever the fields showed
    // before: the duration most of the group's orders with days in the plan
    // have (the shorter on a tie), 1 day for a group without; the colour all
    // of its orders share when it has two or more, else the first colour of
    // the box that none of them has (never white, which would not show on
    // the plan), else the one most of them have. The order in `exceptRow`
    // (the new one itself) does not count.
    struct Defaults {
        QString duration;
        int colorIndex = 0;
        bool operator==(const Defaults&) const = default;
    };
    static Defaults defaultsFor(const PlanTable& table, QDate baseDate, const QString& group,
                                int exceptRow = 0);

    // Whether no row is free, and what the window says then.
    static bool isPlanFull(const PlanTable& table);
    static QString fullPlanText(const PlanTable& table);
};

} // namespace korvelund
