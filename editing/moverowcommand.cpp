/*
 * Moves one row through the model and saves; the outcome returned is that of the save.
 */
#include "moverowcommand.h"

#include "planmodel.h"
#include "planstore.h"

namespace korvelund {

MoveRowCommand::MoveRowCommand(int from, int to)
    : m_from(from)
    , m_to(to) {}

Outcome MoveRowCommand::perform(PlanModel& model, PlanStore& store) {
    model.movePlanRow(m_from, m_to);
    return store.saveOrders();
}

} // namespace korvelund
