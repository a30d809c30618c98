#pragma once

class QWidget;

namespace korvelund {

class PlanLock;
class PlanStore;
class PlanScreen;
class UserMessages;

// One writer per plan. Takes the plan's lock; when another window holds it,
// asks whether to open the plan read-only or to quit. Returns false to quit.
bool claimPlan(PlanLock& lock, PlanStore& store, UserMessages& messages);

// Marks the window's title "nur lesen" and turns editing off (once).
void markReadOnly(QWidget& window);

// For a read-only store: marks the window's title, turns editing off and
// follows the saves of the window that writes the plan.
void followAsReadOnly(PlanScreen& screen, PlanStore& store);

} // namespace korvelund
