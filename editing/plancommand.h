#pragma once

#include "outcome.h"

#include <QString>

namespace korvelund {

class PlanModel;
class PlanStore;

// One change of the plan as the user asks for it. The window builds one and
// hands it to the history (PlanHistory::run), which makes it one step that
// undo and redo take back and forth. A command changes the plan only through
// the model's operations, saves through the store, and returns what the user
// must be told; it never throws. What a window needs to know afterwards (the
// row an order went into, the fields as cleaned) it keeps for reading.
//
// A new command is a small subclass: a name and `perform`.
class PlanCommand {
public:
    virtual ~PlanCommand() = default;

    // The step's name, as "Rückgängig: …" and "Wiederholen: …" show it.
    virtual QString name() const = 0;
    // Makes the change and saves it.
    virtual Outcome perform(PlanModel& model, PlanStore& store) = 0;
};

} // namespace korvelund
