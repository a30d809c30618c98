/*
 * Fills a plan with sample orders by performing one AddOrderCommand for each, directly on the
 * model and the store. The base date is stored and set on the model before the first order is
 * added.
 */
#include "seedsamples.h"

#include "addordercommand.h"
#include "planmodel.h"
#include "planstore.h"
#include "sampleorders.h"

namespace korvelund {

Outcome seedSampleOrders(PlanModel& model, PlanStore& store, QDate today) {
    Outcome outcome;
    const QDate base = sampleBaseDate(store.baseDate(), today, model.table().colCount());
    if (base != store.baseDate()) {
        outcome += store.storeBaseDate(base);
        model.setBaseDate(base);
    }
    for (const SampleOrder& sample : sampleOrders()) {
        // startOffset counts days from today: with today on the 10th, an offset of -3 starts the
        // order on the 7th.
        AddOrderCommand add(OrderFields{QString::fromUtf8(sample.group),
                                        QString::fromUtf8(sample.name),
                                        today.addDays(sample.startOffset),
                                        QString::number(sample.duration), sample.colorIndex});
        outcome += add.perform(model, store);
    }
    return outcome;
}

} // namespace korvelund
