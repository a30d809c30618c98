#include "historychanges.h"

#include "historytext.h"
#include "planrowbytes.h"

namespace korvelund {

namespace {

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString closureText(const Closure& closure) {
    const QString days =
        closure.first == closure.last
            ? dateText(closure.first)
            : QStringLiteral("%1–%2").arg(dateText(closure.first), dateText(closure.last));
    return closure.text.isEmpty() ? days : QStringLiteral("%1 „%2“").arg(days, closure.text);
}

QList<Closure> without(const QList<Closure>& closures, const QList<Closure>& others) {
    QList<Closure> rest;
    for (const Closure& closure : closures) {
        if (!others.contains(closure))
            rest.append(closure);
    }
    return rest;
}

} // namespace

QString describeRowChanges(const PlanTable& before, const PlanTable& after, int row) {
    HistoryEntry entry;
    const int rows = std::max(before.rowCount(), after.rowCount());
    for (int r = row > 0 ? row : 1; r < rows && (row == 0 || r == row); ++r) {
        const RowBytes old = r < before.rowCount() ? rowBytes(before, r) : RowBytes();
        const RowBytes now = r < after.rowCount() ? rowBytes(after, r) : RowBytes();
        // Empty days at the end of a row say nothing.
        auto trimmed = [](QByteArray cells) {
            while (cells.endsWith('\t'))
                cells.chop(1);
            return cells;
        };
        if (old.label == now.label && trimmed(old.dayCells) == trimmed(now.dayCells))
            continue;
        entry.rows.append({r, old.label, old.dayCells, now.label, now.dayCells});
    }
    return entry.rows.isEmpty() ? QString() : describeHistoryEntry(entry);
}

QStringList describeCalendarChanges(const CalendarSettings& before, const CalendarSettings& after) {
    QStringList changes;
    if (before.state != after.state)
        changes << QStringLiteral("Kalender: Bundesland %1 statt %2")
                       .arg(federalStateName(after.state), federalStateName(before.state));
    const QList<Closure> removed = without(before.closures, after.closures);
    const QList<Closure> added = without(after.closures, before.closures);
    if (removed.size() == 1 && added.size() == 1) {
        changes << QStringLiteral("Kalender: Betriebsruhe %1 geändert in %2")
                       .arg(closureText(removed.first()), closureText(added.first()));
        return changes;
    }
    for (const Closure& closure : removed)
        changes << QStringLiteral("Kalender: Betriebsruhe %1 entfernt").arg(closureText(closure));
    for (const Closure& closure : added)
        changes
            << QStringLiteral("Kalender: Betriebsruhe %1 hinzugefügt").arg(closureText(closure));
    return changes;
}

} // namespace korvelund
