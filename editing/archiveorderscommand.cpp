/*
 * Moves finished orders from their rows into the plan's archive, and brings a single one back.
 * Archiving first collects and checks the rows and only then changes the plan, so a refusal leaves
 * it untouched. Restoring looks the order up by its number and puts it into the topmost free row.
 */
#include "archiveorderscommand.h"

#include "orderrules.h"
#include "plandocument.h"

namespace korvelund {

namespace {

bool isDone(const PlanDocument& plan, OrderId id) {
    return plan.attributes(id).progress >= OrderAttributes::MaxProgress;
}

} // namespace

ArchiveOrdersCommand::ArchiveOrdersCommand(OrderId id, QDate today)
    : m_id(id)
    , m_today(today) {}

ArchiveOrdersCommand::ArchiveOrdersCommand(QDate today)
    : m_all(true)
    , m_today(today) {}

Outcome ArchiveOrdersCommand::perform(PlanDocument& plan) {
    // Emptied first, so that a repeated run lists only its own orders.
    m_archived.clear();
    QList<int> rows;
    if (m_all) {
        for (int row = 1; row < plan.table().rowCount(); ++row) {
            // An id of 0 marks a row without an order.
            if (plan.orderId(row) != 0 && isDone(plan, plan.orderId(row)))
                rows.append(row);
        }
        if (rows.isEmpty())
            return Outcome::failure(QStringLiteral("Kein Auftrag ist fertig (100 %); archiviert "
                                                   "wurde nichts."));
    } else {
        // Id 0 never reaches the lookup; it gives -1 and so the same refusal as an order that has
        // no row.
        const int row = m_id == 0 ? -1 : plan.rowOf(m_id);
        if (row < 1)
            return Outcome::failure(QStringLiteral("Unter dem Cursor steht kein Auftrag."));
        if (!isDone(plan, m_id))
            return Outcome::failure(
                QStringLiteral("„%1“ ist erst %2 % fertig; archiviert werden nur fertige "
                               "Aufträge.")
                    .arg(QString::fromUtf8(plan.table().cell(0, row)))
                    .arg(plan.attributes(m_id).progress));
        rows.append(row);
    }
    // The collected row numbers stay right throughout the loop because archiving frees a row
    // without shifting the others.
    for (int row : std::as_const(rows)) {
        plan.archiveOrder(row, m_today);
        // Relies on archiveOrder having just appended this order at the end of the archive.
        m_archived.append(plan.archive().last());
    }
    return {};
}

RestoreArchivedCommand::RestoreArchivedCommand(OrderId id)
    : m_id(id) {}

Outcome RestoreArchivedCommand::perform(PlanDocument& plan) {
    // Reset up front so that each refusal below leaves row() at 0.
    m_row = 0;
    if (archiveIndexOf(plan.archive(), m_id) < 0)
        return Outcome::failure(
            QStringLiteral("Der Auftrag Nr. %1 ist nicht im Archiv.").arg(m_id));
    const int row = firstFreeRow(plan.table());
    // The row is tested first, so the restore is not tried without one. A restore that fails gets
    // the same message.
    if (row < 1 || !plan.restoreArchived(m_id, row))
        return Outcome::failure(QStringLiteral("Der Plan hat keine freie Zeile; zurückgeholt "
                                               "wurde nichts."));
    m_row = row;
    return {};
}

} // namespace korvelund
