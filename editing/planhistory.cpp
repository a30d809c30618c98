/*
 * Records each change of the plan as a pair of states and puts one of them back on undo or redo.
 * PlanHistory::run takes a state before and after the command and pushes a PlanStep when they
 * differ. Undo and redo go through the QUndoStack to the step, which calls back into
 * PlanHistory::restore. QUndoStack hands no result back, so what the saves report travels through
 * m_restoreOutcome, which is cleared before the stack moves and handed out afterwards.
 */
#include "planhistory.h"

#include "plancalendar.h"
#include "plancommand.h"
#include "planmodel.h"
#include "planstore.h"
#include "roll.h"

#include <QScopeGuard>
#include <QUndoCommand>

namespace korvelund {

// A change of the plan: its state before and after. It puts back only what
// the change changed: the cells and the base date, the day width, the
// calendar, or several of them.
class PlanStep : public QUndoCommand {
public:
    // QUndoStack offers a pushed step to mergeWith only when its id equals that of the step before
    // it and is not -1.
    static constexpr int DayWidthOnly = 1;

    PlanStep(const QString& text, PlanHistory& history, PlanState before, PlanState after)
        : QUndoCommand(text)
        , m_history(history)
        , m_before(std::move(before))
        , m_after(std::move(after)) {}

    // Widths set one after the other make one step.
    int id() const override {
        const bool widthOnly = !changesPlan() && m_before.calendar() == m_after.calendar();
        return widthOnly ? DayWidthOnly : -1;
    }
    bool mergeWith(const QUndoCommand* other) override {
        // m_before stays, so a step from width 20 to 24 followed by one from 24 to 30 becomes a
        // single step from 20 to 30.
        m_after = static_cast<const PlanStep*>(other)->m_after;
        return true;
    }

    void undo() override { restore(m_before); }
    void redo() override {
        // The change itself was made before the step was pushed.
        if (m_done)
            restore(m_after);
        // QUndoStack::push calls redo at once; that first call only sets this flag, and later
        // calls restore.
        m_done = true;
    }

private:
    bool changesPlan() const { return !m_before.samePlan(m_after); }
    void restore(const PlanState& state) {
        m_history.restore(state, {changesPlan(), m_before.dayWidth() != m_after.dayWidth(),
                                  m_before.calendar() != m_after.calendar()});
    }

    PlanHistory& m_history;
    PlanState m_before;
    PlanState m_after;
    bool m_done = false;
};

PlanHistory::PlanHistory(PlanStore& store, PlanModel& model, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_model(model) {}

PlanState PlanHistory::current() const {
    PlanState state = PlanState::of(m_store.table(), m_store.baseDate(), m_store.cellWidth());
    if (m_calendar)
        state.setCalendar(m_calendar->settings());
    return state;
}

Outcome PlanHistory::run(PlanCommand& command) {
    PlanState before = current();
    Outcome outcome = command.perform(m_model, m_store);
    PlanState after = current();
    // The states decide, not the outcome: a command that reports a failure but did change the plan
    // still gets its step. The stack owns the step.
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
    // With this flag set restore returns at once, so only the stack's position moves: nothing is
    // saved and restored() is not emitted.
    m_settingAside = true;
    m_stack.undo();
    m_settingAside = false;
}

void PlanHistory::restore(const PlanState& state, Parts parts) {
    if (m_settingAside)
        return;
    m_restoring = true;
    // The guard runs when the function ends, so isRestoring() is still true in slots connected
    // directly to restored().
    const auto done = qScopeGuard([this] { m_restoring = false; });
    if (parts.plan) {
        PlanTable table = state.table();
        // Positive when the store's base date is the later one: a state from 1 March and a store
        // at 4 March give 3.
        const int daysRolledSince = static_cast<int>(state.baseDate().daysTo(m_store.baseDate()));
        if (m_store.keepsBaseDate() && daysRolledSince != 0) {
            // The plan rolled for everybody since: the state moves onto
            // today's base date, so every order keeps its dates.
            if (daysRolledSince > 0)
                shiftDayCells(table, daysRolledSince);
            m_model.restore(table, m_store.baseDate());
        } else {
            // Compared before the model is restored, so it tells whether the base date differed at
            // the start.
            const bool baseDateMoves = state.baseDate() != m_store.baseDate();
            m_model.restore(table, state.baseDate());
            if (baseDateMoves)
                m_restoreOutcome += m_store.storeBaseDate(state.baseDate());
        }
        m_restoreOutcome += m_store.saveOrders();
    }
    if (parts.dayWidth) {
        m_model.setDayWidth(state.dayWidth());
        m_restoreOutcome += m_store.storeCellWidth(state.dayWidth());
    }
    if (parts.calendar && m_calendar)
        m_restoreOutcome += m_calendar->change(state.calendar());
    Q_EMIT restored();
}

} // namespace korvelund
