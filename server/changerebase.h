#pragma once

#include "planchange.h"
#include "serverplan.h"

#include <QList>
#include <QString>

namespace korvelund {

// What becomes of a change that was made on an older plan than the server's.
struct RebasedChange {
    bool reapplicable = false; // the change touches none of the rows the other side changed
    PlanChange change;         // the change moved onto the fresh plan (when reapplicable)
    QList<int> otherRows;      // the rows the other side changed since `ours`
    QString message;           // when not reapplicable: what the other side changed, in German
};

// `ours` is the plan the change was made on, `fresh` the server's plan now.
// When the other side rolled the plan, the change's day cells roll with it.
// The change is re-applied when it touches other rows than the other side
// changed; otherwise nothing of it is kept and the message says why.
RebasedChange rebaseChange(const ServerPlan& ours, const ServerPlan& fresh,
                           const PlanChange& change);

// "Zeile 3: neuer Auftrag „…“" and the like, one line per row.
QString describeOtherChanges(const PlanTable& before, const PlanTable& after,
                             const QList<int>& rows);

} // namespace korvelund
