/*
 * Passes both row numbers straight to the plan, which does the move itself.
 */
#include "moverowcommand.h"

#include "plandocument.h"

namespace korvelund {

MoveRowCommand::MoveRowCommand(int from, int to)
    : m_from(from)
    , m_to(to) {}

Outcome MoveRowCommand::perform(PlanDocument& plan) {
    plan.moveRow(m_from, m_to);
    return {};
}

} // namespace korvelund
