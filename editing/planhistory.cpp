#include "planhistory.h"

#include "orderarchive.h"
#include "plancommand.h"
#include "planstore.h"
#include "roll.h"
#include "stepontoplan.h"

#include <QScopeGuard>
#include <QUndoCommand>

namespace korvelund {

// A change of the plan: its state before and after. It puts back only what
// the change changed: the orders and the base date, the day width, the
// calendar, or several of them.
class PlanStep : public QUndoCommand {
public:
    static constexpr int DayWidthOnly = 1;

    PlanStep(const QString& text, PlanHistory& history, PlanSnapshot before, PlanSnapshot after)
        : QUndoCommand(text)
        , m_history(history)
        , m_before(std::move(before))
        , m_after(std::move(after)) {}

    // Widths set one after the other make one step.
    int id() const override {
        const bool widthOnly = !changesPlan() && m_before.calendar == m_after.calendar;
        return widthOnly ? DayWidthOnly : -1;
    }
    bool mergeWith(const QUndoCommand* other) override {
        m_after = static_cast<const PlanStep*>(other)->m_after;
        return true;
    }

    void undo() override { restore(m_after, m_before); }
    void redo() override {
        // The change itself was made before the step was pushed.
        if (m_done)
            restore(m_before, m_after);
        m_done = true;
    }

private:
    bool changesPlan() const { return !m_before.samePlan(m_after); }
    void restore(const PlanSnapshot& from, const PlanSnapshot& to) {
        m_history.restore(from, to,
                          {changesPlan(), m_before.dayWidth != m_after.dayWidth,
                           m_before.calendar != m_after.calendar});
    }

    PlanHistory& m_history;
    PlanSnapshot m_before;
    PlanSnapshot m_after;
    bool m_done = false;
};

PlanHistory::PlanHistory(PlanStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store) {}

Outcome PlanHistory::run(PlanCommand& command) {
    PlanDocument& plan = m_store.document();
    PlanSnapshot before = plan.snapshot();
    Outcome outcome = command.perform(plan);
    outcome += m_store.save();
    if (const std::optional<QDate> today = command.rollsTowards())
        outcome += m_store.rollStartDate(*today).outcome;
    PlanSnapshot after = plan.snapshot();
    if (after != before)
        m_stack.push(new PlanStep(command.name(), *this, std::move(before), std::move(after)));
    return outcome;
}

Outcome PlanHistory::undo() {
    m_restoreOutcome = Outcome();
    m_stack.undo();
    return std::exchange(m_restoreOutcome, Outcome());
}

Outcome PlanHistory::redo() {
    m_restoreOutcome = Outcome();
    m_stack.redo();
    return std::exchange(m_restoreOutcome, Outcome());
}

void PlanHistory::setLastStepAside() {
    if (!m_stack.canUndo())
        return;
    m_settingAside = true;
    m_stack.undo();
    m_settingAside = false;
}

void PlanHistory::restore(const PlanSnapshot& from, const PlanSnapshot& state, Parts parts) {
    if (m_settingAside)
        return;
    m_restoring = true;
    const auto done = qScopeGuard([this] { m_restoring = false; });
    PlanDocument& plan = m_store.document();
    if (!m_store.keepsBaseDate()) {
        // The plan is this PC's alone: the state as it was.
        if (parts.plan)
            plan.restore(state);
        if (parts.dayWidth)
            plan.setDayWidth(state.dayWidth);
        if (parts.calendar)
            plan.setCalendar(state.calendar);
    } else {
        // A plan shared with other PCs: they may have changed it since, and
        // only what this step changed goes back, the calendar too. The plan
        // rolled for everybody since: both states move onto today's base
        // date, so every order keeps its dates.
        const int daysRolledSince = static_cast<int>(state.baseDate.daysTo(plan.baseDate()));
        PlanSnapshot movedFrom = from;
        PlanSnapshot moved = state;
        if (daysRolledSince > 0) {
            shiftDayCells(movedFrom.table, daysRolledSince);
            shiftDayCells(moved.table, daysRolledSince);
        }
        movedFrom.baseDate = plan.baseDate();
        moved.baseDate = plan.baseDate();
        QList<int> rows;
        const PlanSnapshot target = stepOntoPlan(plan.snapshot(), movedFrom, moved, &rows);
        if (parts.plan) {
            const bool wholeTable = target.table.rowCount() != plan.table().rowCount() ||
                                    target.table.colCount() != plan.table().colCount();
            plan.restore(target, wholeTable ? nullptr : &rows);
        }
        if (parts.dayWidth)
            plan.setDayWidth(target.dayWidth);
        if (parts.calendar)
            plan.setCalendar(target.calendar);
    }
    m_restoreOutcome += m_store.save();
    Q_EMIT restored();
}

} // namespace korvelund
