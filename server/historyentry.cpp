/*
 * Gives the cells of recorded rows and builds the change that puts a recorded entry's old state
 * back onto the current plan. The old bytes go into a scratch table, are shifted there to the
 * current base date and only then read out as rows. Order numbers are settled next, and attributes
 * last, because they depend on which numbers are in use. The current plan is only read; the caller
 * gets a change to apply or a reason.
 */
#include "historyentry.h"

#include "planrowbytes.h"
#include "roll.h"

#include <QSet>

namespace korvelund {

namespace {

// The scratch table has two rows because order rows count from 1.
std::vector<QByteArray> cellsOf(const QByteArray& label, const QByteArray& dayCells) {
    PlanTable one(1, 2);
    setRowBytes(one, 1, label, dayCells);
    return one.rowCells(1);
}

} // namespace

std::vector<QByteArray> HistoryRow::oldCells() const {
    return cellsOf(oldLabel, oldDayCells);
}

std::vector<QByteArray> HistoryRow::cells() const {
    return cellsOf(label, dayCells);
}

QString HistoryEntry::pc() const {
    // The address is the server's own knowledge; the name only what the
    // client said of itself, and marked so.
    QString name = application;
    // The prefix is ten characters long. If nothing follows it, the name is empty and only the
    // address is shown.
    if (name.startsWith(QLatin1String("korvelund@")))
        name = name.mid(10);
    const QString from = clientAddress.isEmpty() ? QStringLiteral("lokal") : clientAddress;
    if (name.isEmpty())
        return from;
    return QStringLiteral("%1 (angegeben: %2)").arg(from, name);
}

QList<int> HistoryEntry::rowNumbers() const {
    QList<int> numbers;
    for (const HistoryRow& row : rows)
        numbers.append(row.row);
    return numbers;
}

std::optional<PlanChange> restoringChange(const HistoryEntry& entry, const ServerPlan& current,
                                          QString* whyNot) {
    const auto refuse = [whyNot](const QString& reason) -> std::optional<PlanChange> {
        if (whyNot)
            *whyNot = reason;
        return std::nullopt;
    };
    if (entry.kind == ChangeKind::Roll)
        return refuse(QStringLiteral("Das Weiterrollen des Plans kann nicht zurückgenommen "
                                     "werden: jeder Auftrag steht weiter auf seinen Tagen."));
    PlanChange change;
    change.kind = ChangeKind::Restore;
    if (entry.rows.isEmpty() && entry.attributes.isEmpty()) {
        // Only an entry without rows and attributes gets its width put back; when it has either,
        // the width is left alone.
        if (entry.oldDayWidth <= 0 || entry.oldDayWidth == entry.dayWidth)
            return refuse(QStringLiteral("Dieser Eintrag enthält nichts zum Wiederherstellen."));
        change.dayWidth = entry.oldDayWidth;
        return change;
    }
    // The old day cells stand on the entry's base date; the plan has rolled
    // on since, so they move left by the days between.
    PlanTable old(current.table.colCount(), current.table.rowCount());
    // Rows that lie outside the current table are left out, here and when the change is filled.
    for (const HistoryRow& row : entry.rows) {
        if (row.row >= 1 && row.row < old.rowCount())
            setRowBytes(old, row.row, row.oldLabel, row.oldDayCells);
    }
    // An entry based three days before the current plan has its cells moved three columns left.
    // Without a positive difference nothing moves.
    const qint64 rolled = entry.baseDate.daysTo(current.baseDate);
    if (rolled > 0)
        shiftDayCells(old, static_cast<int>(rolled));
    for (const HistoryRow& row : entry.rows) {
        if (row.row >= 1 && row.row < old.rowCount())
            change.rows.emplace(row.row, ChangedRow{old.rowCells(row.row),
                                                    row.oldLabel.isEmpty() ? 0 : row.oldOrderId});
    }
    // A number stays where it is unique: an order that stands in a row the
    // restore leaves alone keeps its number there.
    QSet<OrderId> taken;
    for (int row = 1; row < current.table.rowCount(); ++row) {
        if (!change.rows.contains(row) && current.table.orderId(row) != 0)
            taken.insert(current.table.orderId(row));
    }
    OrderId next = current.nextOrderId;
    // With the counter at 12, a row whose number 5 stands elsewhere gets 12 and the counter goes
    // to 13, while a free 7 is kept. Each number is marked as taken at once, so two restored rows
    // cannot share one.
    for (auto& [row, restored] : change.rows) {
        if (restored.cells.empty() || restored.cells.front().isEmpty())
            continue;
        if (restored.orderId == 0 || taken.contains(restored.orderId))
            restored.orderId = next++;
        taken.insert(restored.orderId);
        // Lifts the counter above a restored number that is higher than it, so the number is not
        // given out again.
        next = std::max(next, restored.orderId + 1);
    }
    if (next > current.nextOrderId)
        change.nextOrderId = next;
    // Attributes follow the number, not the row: they are put back only for numbers in use after
    // the restore, and only where they differ from what the plan knows now.
    for (const HistoryAttributes& known : entry.attributes) {
        if (taken.contains(known.orderId) &&
            current.attributes.value(known.orderId) != known.before)
            change.attributes.emplace(known.orderId, known.before);
    }
    // Reached, for instance, when all of the entry's rows lie outside the current table.
    if (change.rows.empty() && change.attributes.empty())
        return refuse(QStringLiteral("Dieser Eintrag enthält nichts zum Wiederherstellen."));
    return change;
}

} // namespace korvelund
