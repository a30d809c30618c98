#pragma once

#include "outcome.h"
#include "planstate.h"

#include <QObject>
#include <QUndoStack>

namespace korvelund {

class PlanCalendar;
class PlanCommand;
class PlanModel;
class PlanStore;

// The undo history of one run (it is not stored). Every user change is a
// command run here as one step: the state of the plan before and after it.
// Undo and redo put the state back through the model and save it through
// the store, so both files read exactly as they did after the change or
// before it. A state carries its base date: an undo after a roll puts the
// base date back with the cells, so every order stays on its dates. With a
// calendar set, a state holds the workshop's calendar too: a change of it is
// a step like any other, and an undo saves the calendar as it was.
class PlanHistory : public QObject {
    Q_OBJECT
public:
    PlanHistory(PlanStore& store, PlanModel& model, QObject* parent = nullptr);

    // The steps, for the undo and redo actions' texts and states.
    QUndoStack& stack() { return m_stack; }
    // The calendar whose changes are steps too (not owned; null: none).
    void setCalendar(PlanCalendar* calendar) { m_calendar = calendar; }
    PlanCalendar* calendar() const { return m_calendar; }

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
    struct Parts {
        bool plan = false;
        bool dayWidth = false;
        bool calendar = false;
    };
    void restore(const PlanState& state, Parts parts);
    PlanState current() const;

    PlanStore& m_store;
    PlanModel& m_model;
    PlanCalendar* m_calendar = nullptr;
    QUndoStack m_stack;
    Outcome m_restoreOutcome;
    bool m_restoring = false;
    bool m_settingAside = false;
};

} // namespace korvelund
