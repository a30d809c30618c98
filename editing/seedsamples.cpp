/*
 * Sets the plan's base date, then adds the samples in turn, with start days counted from today.
 */
#include "seedsamples.h"

#include "addordercommand.h"
#include "plandocument.h"
#include "sampleorders.h"

namespace korvelund {

Outcome seedSampleOrders(PlanDocument& plan, QDate today) {
    Outcome outcome;
    plan.setBaseDate(sampleBaseDate(plan.baseDate(), today, plan.table().colCount()));
    for (const SampleOrder& sample : sampleOrders()) {
        AddOrderCommand add(OrderFields{QString::fromUtf8(sample.group),
                                        QString::fromUtf8(sample.name),
                                        today.addDays(sample.startOffset),
                                        QString::number(sample.duration), sample.colorIndex});
        // Performed directly, not through PlanHistory::run, so no undo step is made here; a failed
        // add does not stop the ones after it.
        outcome += add.perform(plan);
    }
    return outcome;
}

} // namespace korvelund
