#pragma once

#include "planstate.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

namespace korvelund {

class PlanModel;
class PlanStore;
class UserMessages;

// The undo history of one run (it is not stored). Every user change is one
// step: the state of the plan before and after it. Undo and redo put a state
// back through the model and save it through the store, so both files read
// exactly as they did after the change or before it. A state carries its
// base date: an undo after a roll puts the base date back with the cells, so
// every order stays on its dates.
class PlanHistory : public QObject {
    Q_OBJECT
public:
    PlanHistory(PlanStore& store, PlanModel& model, UserMessages& messages,
                QObject* parent = nullptr);

    QUndoStack& stack() { return m_stack; }

    // Runs `change` (which saves like any command) as one step named `text`.
    // A change that leaves the plan as it was makes no step. When `change`
    // throws, what it changed before is still a step, and the error goes on.
    void record(const QString& text, const std::function<void()>& change);

    // A change that was made already (a row the grid has moved), with the
    // plan as it was before it.
    void recordMade(const QString& text, PlanState before);

    // A change of the day width from `before` to `after`, already made.
    // `apply` sets a width everywhere it lives. Changes that follow one
    // another (typing "12", clicking an arrow) make one step.
    void recordCellWidth(int before, int after, std::function<void(int)> apply);

    // True while an undo or a redo puts a state back.
    bool isRestoring() const { return m_restoring; }
    // The last step never reached the stored plan (another PC had changed
    // the same rows): it moves to the redo side without touching the plan,
    // so that the user can make it again on purpose.
    void setLastStepAside();

Q_SIGNALS:
    // After an undo or a redo put a state back.
    void restored();

private:
    friend class PlanStep;
    void restore(const PlanState& state);
    PlanState current() const;

    PlanStore& m_store;
    PlanModel& m_model;
    UserMessages& m_messages;
    QUndoStack m_stack;
    bool m_restoring = false;
    bool m_settingAside = false;
};

} // namespace korvelund
