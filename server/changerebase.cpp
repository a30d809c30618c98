/*
 * Decides whether a change made on an outdated copy of the plan can still be applied to the
 * server's fresh one. rebaseChange brings our plan, with and without the change, forward to the
 * fresh base date, finds what the other side altered and compares that with what the change
 * touches. Without a clash it hands back the change with its cells brought up to date; otherwise
 * it returns a German message, for which the describe helpers word the rows and orders concerned.
 */
#include "changerebase.h"

#include "roll.h"

#include <QStringList>

namespace korvelund {

namespace {

// Cell 0 of a row holds its label. A row past the table's end reads as empty, so tables of
// different length can be compared row by row.
QString labelText(const PlanTable& table, int row) {
    return row < table.rowCount() ? QString::fromUtf8(table.cell(0, row)) : QString();
}

QString describeRow(const PlanTable& before, const PlanTable& after, int row) {
    const QString was = labelText(before, row);
    const QString now = labelText(after, row);
    if (was.isEmpty() && !now.isEmpty())
        return QStringLiteral("Zeile %1: neuer Auftrag „%2“").arg(row).arg(now);
    if (!was.isEmpty() && now.isEmpty())
        return QStringLiteral("Zeile %1: Auftrag „%2“ gelöscht").arg(row).arg(was);
    // Both labels go into a single arg() call below, so that a "%3" inside the old label is not
    // taken for a placeholder.
    if (was != now)
        return QStringLiteral("Zeile %1: „%2“ geändert in „%3“").arg(row).arg(was, now);
    if (now.isEmpty())
        return QStringLiteral("Zeile %1: Tage einer freien Zeile geändert").arg(row);
    return QStringLiteral("Zeile %1: Tage von „%2“ geändert").arg(row).arg(now);
}

QString describeOrder(const ServerPlan& plan, OrderId id) {
    const int row = plan.table.rowOfOrder(id);
    // The archive is consulted for the wording only when the order has no row in the plan, that
    // is, when row is below 1.
    if (const qsizetype archived = archiveIndexOf(plan.archive, id); row < 1 && archived >= 0) {
        const PlanOrder& order = plan.archive[archived].order;
        return QStringLiteral("Auftrag Nr. %1 „%2|%3“: archiviert")
            .arg(id)
            .arg(QString::fromUtf8(order.group), QString::fromUtf8(order.name));
    }
    if (row < 1)
        return QStringLiteral("Auftrag Nr. %1: Angaben geändert").arg(id);
    return QStringLiteral("Auftrag Nr. %1 „%2“: Angaben geändert")
        .arg(id)
        .arg(labelText(plan.table, row));
}

} // namespace

QString describeOtherChanges(const PlanTable& before, const PlanTable& after,
                             const QList<int>& rows) {
    QStringList lines;
    for (int row : rows)
        lines << describeRow(before, after, row);
    return lines.join(u'\n');
}

RebasedChange rebaseChange(const ServerPlan& ours, const ServerPlan& fresh,
                           const PlanChange& change) {
    RebasedChange result;
    const qint64 rolled = ours.baseDate.daysTo(fresh.baseDate);
    // Our plan and our change as they read after the other side's roll.
    PlanTable base = ours.table;
    PlanTable mine = ours.table;
    // Applied before the shift, because the change's cells are laid out for our base date. If the
    // server's base date is two days later, rolled is 2 and both tables move by 2, so the roll
    // alone does not make rows differ.
    applyChange(mine, change);
    if (rolled > 0) {
        shiftDayCells(base, static_cast<int>(rolled));
        shiftDayCells(mine, static_cast<int>(rolled));
    }

    if (rolled < 0) {
        // A base date that moved back leaves no row comparable.
        for (int row = 1; row < fresh.table.rowCount(); ++row)
            result.otherRows.append(row);
    } else {
        result.otherRows = rowsThatDiffer(base, fresh.table);
    }

    // An edit clashes with the other side's changes on its own rows and on
    // what is known of its orders; a sort, made from the whole plan, with
    // any row the other side changed; the day width with another width.
    QList<int> clashing;
    // A plan-wide change without rows is no sort, so rows altered by the other side do not block
    // it.
    const bool sort = change.isPlanWide() && !change.rows.empty();
    for (int row : std::as_const(result.otherRows)) {
        if (sort || change.rows.contains(row))
            clashing.append(row);
    }
    // New orders (numbers the server will move past the ones it gave
    // meanwhile) clash with nothing.
    QList<OrderId> clashingOrders;
    // With ours.nextOrderId at 40, order 40 was numbered here and is skipped, while order 39
    // clashes if its version differs between the two plans.
    for (const auto& entry : change.attributes) {
        if (entry.first < ours.nextOrderId &&
            fresh.attributeVersion(entry.first) != ours.attributeVersion(entry.first))
            clashingOrders.append(entry.first);
    }
    // So does an archive entry the other side wrote meanwhile.
    for (const auto& entry : change.archive) {
        // The contains() check keeps an order already listed for its attributes from being
        // described twice.
        if (entry.first < ours.nextOrderId && !clashingOrders.contains(entry.first) &&
            fresh.archiveVersion(entry.first) != ours.archiveVersion(entry.first))
            clashingOrders.append(entry.first);
    }
    // Two sides choosing the same width do not clash: with ours at 20 and fresh at 24, a change to
    // 28 clashes but a change to 24 passes.
    const bool widthClash = change.dayWidth && change.rows.empty() &&
                            fresh.dayWidth != ours.dayWidth && fresh.dayWidth != *change.dayWidth;

    if (widthClash) {
        result.message = QStringLiteral("Ein anderer Arbeitsplatz hat die Breite der Zellen "
                                        "inzwischen auf %1 Pixel gesetzt. Ihre Änderung wurde "
                                        "nicht gespeichert, damit nichts überschrieben wird.")
                             .arg(fresh.dayWidth);
        return result;
    }
    if (clashing.isEmpty() && clashingOrders.isEmpty()) {
        result.reapplicable = true;
        result.change = change;
        // The cells are taken from the shifted table, since those in the change still belong to
        // our old base date and would land on the wrong days after a roll. The rest of the change
        // is copied as it is.
        for (auto& [row, written] : result.change.rows)
            written.cells = mine.rowCells(row);
        return result;
    }
    QStringList others;
    // Only the clashing rows are described, against the shifted base; result.otherRows still lists
    // every row found to differ.
    if (!clashing.isEmpty())
        others << describeOtherChanges(base, fresh.table, clashing);
    for (OrderId id : std::as_const(clashingOrders))
        others << describeOrder(fresh, id);
    if (sort) {
        result.message = QStringLiteral("Ein anderer Arbeitsplatz hat den Plan inzwischen "
                                        "geändert:\n%1\n\nDie Sortierung wurde nicht "
                                        "gespeichert, damit nichts überschrieben wird. Angezeigt "
                                        "wird jetzt der aktuelle Plan.")
                             .arg(others.join(u'\n'));
        return result;
    }

    result.message = QStringLiteral("Ein anderer Arbeitsplatz hat dieselben Aufträge inzwischen "
                                    "geändert:\n%1\n\nIhre Änderung wurde nicht gespeichert, damit "
                                    "nichts überschrieben wird. Angezeigt wird jetzt der aktuelle "
                                    "Plan.")
                         .arg(others.join(u'\n'));
    return result;
}

} // namespace korvelund
