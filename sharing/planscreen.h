#pragma once

#include <QList>

class QWidget;

namespace korvelund {

struct PlanSnapshot;

// What the shared-plan screens ask of the window that shows the plan: its
// title and controls, following a plan changed elsewhere, editing on or off,
// and the history's last step.
class PlanScreen {
public:
    virtual ~PlanScreen() = default;

    // The window itself (its title, its controls by object name).
    virtual QWidget& screenWidget() = 0;
    // Shows the plan as another PC left it (its rows with their order
    // numbers, the base date, the day width, the next number and what is
    // known of orders; not the calendar): only rows that differ change, the
    // cursor stays, and a field being edited keeps what is typed in it. With
    // `rows`, only those rows can differ from the plan shown.
    virtual void followPlan(const PlanSnapshot& plan, const QList<int>* rows = nullptr) = 0;
    // Shows the plan as the files hold it now (another window saved it).
    // Steps recorded against the old plan are dropped.
    virtual void reloadPlan() = 0;
    // Turns the controls that change the plan on or off (a server out of reach).
    virtual void setEditingEnabled(bool enabled) = 0;
    // The last step was not stored: it waits on the redo side.
    virtual void setLastStepAside() = 0;
    // True while an undo or a redo puts a step back.
    virtual bool isRestoringStep() const = 0;
};

} // namespace korvelund
