#pragma once

#include "planstore.h"

#include <functional>

namespace korvelund::test {

// Puts `table` on `base` into the plan, as an undo would: only rows that
// differ change, a table of another size is a reset.
inline void showPlan(PlanDocument& plan, const PlanTable& table, QDate base) {
    PlanSnapshot shown = plan.snapshot();
    shown.table = table;
    shown.baseDate = base;
    plan.restore(shown);
}

// A store whose plan a test changes directly, for tests of the files, which
// have no commands: each edit goes into the document as one change, and each
// store...() call saves just that part of the plan, as a step of the history
// would that changed only it.
class WritableStore : public PlanStore {
public:
    using PlanStore::PlanStore;

    // The plan's base date, as if read from the files: nothing to save.
    void setBaseDate(QDate date) {
        document().takeAsSaved([&] { document().setBaseDate(date); });
    }
    // `edit` changes a copy of the table, which then replaces the plan's.
    void editTable(const std::function<void(PlanTable&)>& edit) {
        PlanSnapshot plan = document().snapshot();
        edit(plan.table);
        document().restore(plan);
    }
    Outcome saveOrders() { return savePart({.orders = true}); }
    Outcome storeBaseDate(QDate date) {
        document().setBaseDate(date);
        return savePart({.baseDate = true});
    }
    Outcome storeCellWidth(int width) {
        document().setDayWidth(width);
        return savePart({.dayWidth = true});
    }

private:
    // Saves `part` whether or not it changed; other changes wait.
    Outcome savePart(PlanChanges part) {
        PlanChanges waiting = document().takeChanges();
        document().markUnsaved(part);
        Outcome outcome = save();
        if (part.orders)
            waiting.orders = waiting.orderInfo = false;
        if (part.baseDate)
            waiting.baseDate = false;
        if (part.dayWidth)
            waiting.dayWidth = false;
        document().markUnsaved(waiting);
        return outcome;
    }
};

} // namespace korvelund::test
