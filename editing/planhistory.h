#pragma once

#include "outcome.h"
#include "planstate.h"

#include <QObject>
#include <QUndoStack>

namespace korvelund {

class PlanCommand;
class PlanModel;
class PlanStore;

// The undo history of one run (it is not stored). Every user change is a
// command run here as one step: the state of the plan before and after it.
// Undo and redo put the state back through the model and save it through
// the store, so both files read exactly as they did after the change or
// before it. A state carries its base date: an undo after a roll puts the
// base date back with the cells, so every order stays on its dates.
class PlanHistory : public QObject {
    Q_OBJECT
public:
    PlanHistory(PlanStore& store, PlanModel& model, QObject* parent = nullptr);

    // The steps, for the undo and redo actions' texts and states.
    QUndoStack& stack() { return m_stack; }

    // Runs `command` as one step named after it; a command that leaves the
    // plan as it was makes no step. Returns what the command has to tell.
    Outcome run(PlanCommand& command);
    // Takes the last step back, or makes it again; what the saves had to tell.
    Outcome undo();
    Outcome redo();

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
    // Puts back what `state` holds of what a step changed.
    void restore(const PlanState& state, bool plan, bool dayWidth);
    PlanState current() const;

    PlanStore& m_store;
    PlanModel& m_model;
    QUndoStack m_stack;
    Outcome m_restoreOutcome;
    bool m_restoring = false;
    bool m_settingAside = false;
};

} // namespace korvelund
