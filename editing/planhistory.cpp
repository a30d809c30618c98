#include "planhistory.h"

#include "orderarchive.h"
#include "plancommand.h"
#include "planstore.h"
#include "roll.h"

#include <QScopeGuard>
#include <QUndoCommand>

namespace korvelund {

// A change of the plan: its state before and after. It puts back only what
// the change changed: the orders and the base date, the day width, the
// calendar, or several of them.
class PlanStep : public QUndoCommand {
public:
    // QUndoStack offers a pushed step to mergeWith only when its id equals that of the step before
    // it and is not -1.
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

    void undo() override { restore(m_before, m_after); }
    void redo() override {
        // The change itself was made before the step was pushed.
        if (m_done)
            restore(m_after, m_before);
        m_done = true;
    }

private:
    bool changesPlan() const { return !m_before.samePlan(m_after); }
    void restore(const PlanSnapshot& state, const PlanSnapshot& other) {
        m_history.restore(state, other,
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
    // With this flag set restore returns at once, so only the stack's position moves: nothing is
    // saved and restored() is not emitted.
    m_settingAside = true;
    m_stack.undo();
    m_settingAside = false;
}

namespace {

// The archived order `id` in `archive`; null when it is not there.
const ArchivedOrder* archived(const OrderArchive& archive, OrderId id) {
    const qsizetype index = archiveIndexOf(archive, id);
    return index < 0 ? nullptr : &archive.at(index);
}

// `current` with each archived order that differs between `state` and
// `other` (the step took it into the archive, brought it back or changed it)
// as `state` has it; the orders others archived since stay.
OrderArchive archiveOnto(const OrderArchive& current, const OrderArchive& state,
                         const OrderArchive& other) {
    OrderArchive target = current;
    const auto follow = [&](OrderId id) {
        const ArchivedOrder* wanted = archived(state, id);
        const ArchivedOrder* unwanted = archived(other, id);
        if (wanted == unwanted || (wanted && unwanted && *wanted == *unwanted))
            return;
        const qsizetype index = archiveIndexOf(target, id);
        if (!wanted) {
            if (index >= 0)
                target.removeAt(index);
        } else if (index >= 0) {
            target[index] = *wanted;
        } else {
            target.append(*wanted);
        }
    };
    for (const ArchivedOrder& each : state)
        follow(each.order.id);
    for (const ArchivedOrder& each : other)
        follow(each.order.id);
    return target;
}

// `state` with only what the step changed (the rows, the orders' attributes
// and the archived orders that differ between its two sides) put over
// `current`, so that what others changed since stays.
PlanSnapshot stepOnto(const PlanSnapshot& current, const PlanSnapshot& state,
                      const PlanSnapshot& other, QList<int>* rows) {
    PlanSnapshot target = state;
    if (state.table.rowCount() != other.table.rowCount() ||
        state.table.colCount() != other.table.colCount())
        return target; // a plan of another size: the whole plan
    for (int row = 1; row < state.table.rowCount(); ++row) {
        if (!state.table.sameRow(row, other.table, row))
            rows->append(row);
    }
    target.attributes = current.attributes;
    QList<OrderId> ids = state.attributes.keys() + other.attributes.keys();
    for (OrderId id : std::as_const(ids)) {
        if (state.attributes.value(id) == other.attributes.value(id))
            continue;
        if (state.attributes.contains(id))
            target.attributes.insert(id, state.attributes.value(id));
        else
            target.attributes.remove(id);
    }
    target.archive = archiveOnto(current.archive, state.archive, other.archive);
    return target;
}

} // namespace

void PlanHistory::restore(const PlanSnapshot& state, const PlanSnapshot& other, Parts parts) {
    if (m_settingAside)
        return;
    m_restoring = true;
    const auto done = qScopeGuard([this] { m_restoring = false; });
    PlanDocument& plan = m_store.document();
    if (parts.plan) {
        const int daysRolledSince = static_cast<int>(state.baseDate.daysTo(plan.baseDate()));
        if (m_store.keepsBaseDate()) {
            // Other PCs change the plan too: only what this step changed goes
            // back, and if the plan rolled for everybody since, the state
            // moves onto today's base date, so every order keeps its dates.
            QList<int> rows;
            PlanSnapshot target = stepOnto(plan.snapshot(), state, other, &rows);
            if (daysRolledSince > 0)
                shiftDayCells(target.table, daysRolledSince);
            target.baseDate = plan.baseDate();
            const bool wholePlan = target.table.rowCount() != plan.table().rowCount() ||
                                   target.table.colCount() != plan.table().colCount();
            plan.restore(target, wholePlan ? nullptr : &rows);
        } else {
            plan.restore(state);
        }
    }
    if (parts.dayWidth)
        plan.setDayWidth(state.dayWidth);
    if (parts.calendar)
        plan.setCalendar(state.calendar);
    m_restoreOutcome += m_store.save();
    Q_EMIT restored();
}

} // namespace korvelund
