#pragma once

#include "outcome.h"

#include <QDate>
#include <QString>

#include <optional>

namespace korvelund {

class PlanDocument;

// One change of the plan as the user asks for it. The window builds one and
// hands it to the history (PlanHistory::run), which makes it one step that
// undo and redo take back and forth, and saves what it changed. A command
// changes the plan document only, and returns what the user must be told;
// it never saves and never throws. What a window needs to know afterwards
// (the row an order went into, the fields as cleaned) it keeps for reading.
//
// A new command is a small subclass: a name and `perform`.
class PlanCommand {
public:
    virtual ~PlanCommand() = default;

    // The step's name, as "Rückgängig: …" and "Wiederholen: …" show it.
    virtual QString name() const = 0;
    // Makes the change in `plan`.
    virtual Outcome perform(PlanDocument& plan) = 0;
    // When set, the plan rolls towards this day once the change is saved,
    // in the same step (a delete frees the first days).
    virtual std::optional<QDate> rollsTowards() const { return std::nullopt; }
};

} // namespace korvelund
