/*
 * Maps a sort key to its caption, which also names the history step, and to the sort function that
 * rearranges the rows. The sort runs inside one rearrangeRows call of the model, and the orders
 * are saved afterwards even if no row moved.
 */
#include "sortorderscommand.h"

#include "ordersorting.h"
#include "planmodel.h"
#include "planstore.h"

#include <QCollator>

namespace korvelund {

SortOrdersCommand::SortOrdersCommand(SortKey key)
    : m_key(key) {}

QString SortOrdersCommand::caption(SortKey key) {
    switch (key) {
    case SortKey::Start:
        return QStringLiteral("Nach Startdatum sortieren");
    case SortKey::End:
        return QStringLiteral("Nach Enddatum sortieren");
    case SortKey::Duration:
        return QStringLiteral("Nach Auftragsdauer sortieren");
    case SortKey::Group:
        return QStringLiteral("Nach Auftragsgruppe sortieren");
    }
    // Reached only with a value outside the enumerators above; it gives an empty caption.
    return {};
}

Outcome SortOrdersCommand::perform(PlanModel& model, PlanStore& store) {
    // A new SortKey needs a case here as well as in caption.
    model.rearrangeRows([this](PlanTable& table) {
        switch (m_key) {
        case SortKey::Start:
            sortByStart(table);
            break;
        case SortKey::End:
            sortByEnd(table);
            break;
        case SortKey::Duration:
            sortByDuration(table);
            break;
        case SortKey::Group:
            // The groups in the user's language, letter case ignored.
            sortByGroup(table, QCollator());
            break;
        }
    });
    return store.saveOrders();
}

} // namespace korvelund
