#pragma once

#include "outcome.h"
#include "plansnapshot.h"

#include <QObject>
#include <QUndoStack>

namespace korvelund {

class PlanCommand;
class PlanStore;

// The undo history of one run (it is not stored). Every user change is a
// command run here as one step: the plan before and after it. After the
// command, the undo and the redo the history saves what changed, once, so
// the files read exactly as they did after the change or before it. A state
// carries its base date: an undo after a roll puts the base date back with
// the cells, so every order stays on its dates. It holds the workshop's
// calendar too: a change of it is a step like any other.
class PlanHistory : public QObject {
    Q_OBJECT
public:
    explicit PlanHistory(PlanStore& store, QObject* parent = nullptr);

    // The steps, for the undo and redo actions' texts and states.
    QUndoStack& stack() { return m_stack; }

    // Runs `command` as one step named after it and saves it; a command that
    // leaves the plan as it was makes no step. Returns what the command and
    // the save have to tell.
    Outcome run(PlanCommand& command);
    // Takes the last step back, or makes it again, and saves it; what the
    // save had to tell.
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
    struct Parts {
        bool plan = false;
        bool dayWidth = false;
        bool calendar = false;
    };
    // `other` is the step's other side: what differs between them is what
    // the step changed.
    void restore(const PlanSnapshot& state, const PlanSnapshot& other, Parts parts);

    PlanStore& m_store;
    QUndoStack m_stack;
    Outcome m_restoreOutcome;
    bool m_restoring = false;
    bool m_settingAside = false;
};

} // namespace korvelund
