#include "planhistory.h"

#include "planerror.h"
#include "planmodel.h"
#include "planstore.h"
#include "roll.h"
#include "usermessages.h"

#include <QScopeGuard>
#include <QUndoCommand>

namespace korvelund {

// A change of the orders: the plan before and after it.
class PlanStep : public QUndoCommand {
public:
    PlanStep(const QString& text, PlanHistory& history, PlanState before, PlanState after)
        : QUndoCommand(text)
        , m_history(history)
        , m_before(std::move(before))
        , m_after(std::move(after)) {}

    void undo() override { m_history.restore(m_before); }
    void redo() override {
        // The change itself was made before the step was pushed.
        if (m_done)
            m_history.restore(m_after);
        m_done = true;
    }

private:
    PlanHistory& m_history;
    PlanState m_before;
    PlanState m_after;
    bool m_done = false;
};

namespace {

class CellWidthStep : public QUndoCommand {
public:
    static constexpr int Id = 1;

    CellWidthStep(int before, int after, std::function<void(int)> apply)
        : QUndoCommand(QStringLiteral("Breite der Zellen ändern"))
        , m_before(before)
        , m_after(after)
        , m_apply(std::move(apply)) {}

    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override {
        m_after = static_cast<const CellWidthStep*>(other)->m_after;
        return true;
    }
    void undo() override { m_apply(m_before); }
    void redo() override {
        if (m_done)
            m_apply(m_after);
        m_done = true;
    }

private:
    int m_before;
    int m_after;
    std::function<void(int)> m_apply;
    bool m_done = false;
};

} // namespace

PlanHistory::PlanHistory(PlanStore& store, PlanModel& model, UserMessages& messages,
                         QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_model(model)
    , m_messages(messages) {}

PlanState PlanHistory::current() const {
    return PlanState::of(m_store.table(), m_store.baseDate());
}

void PlanHistory::record(const QString& text, const std::function<void()>& change) {
    PlanState before = current();
    const auto push = [&] {
        PlanState after = current();
        if (after == before)
            return;
        m_stack.push(new PlanStep(text, *this, std::move(before), std::move(after)));
    };
    try {
        change();
    } catch (...) {
        push();
        throw;
    }
    push();
}

void PlanHistory::recordMade(const QString& text, PlanState before) {
    PlanState after = current();
    if (after != before)
        m_stack.push(new PlanStep(text, *this, std::move(before), std::move(after)));
}

void PlanHistory::recordCellWidth(int before, int after, std::function<void(int)> apply) {
    if (before != after)
        m_stack.push(new CellWidthStep(before, after, std::move(apply)));
}

void PlanHistory::setLastStepAside() {
    if (!m_stack.canUndo())
        return;
    m_settingAside = true;
    m_stack.undo();
    m_settingAside = false;
}

void PlanHistory::restore(const PlanState& state) {
    if (m_settingAside)
        return;
    m_restoring = true;
    const auto done = qScopeGuard([this] { m_restoring = false; });
    PlanTable table = state.table();
    const int daysRolledSince = static_cast<int>(state.baseDate().daysTo(m_store.baseDate()));
    if (m_store.keepsBaseDate() && daysRolledSince != 0) {
        // The plan rolled for everybody since: the state moves onto today's
        // base date, so every order keeps its dates.
        if (daysRolledSince > 0)
            shiftDayCells(table, daysRolledSince);
        m_model.restore(table, m_store.baseDate());
        m_messages.show(m_store.saveOrders());
        Q_EMIT restored();
        return;
    }
    const bool baseDateMoves = state.baseDate() != m_store.baseDate();
    m_model.restore(table, state.baseDate());
    if (baseDateMoves)
        m_messages.show(m_store.storeBaseDate(state.baseDate()));
    m_messages.show(m_store.saveOrders());
    Q_EMIT restored();
}

} // namespace korvelund
