/*
 * Turns the difference between two states of a plan or of the workshop's calendar into German
 * history texts. Rows are compared as bytes, and those that differ are collected into one history
 * entry, which describeHistoryEntry() then puts into words. The calendar is compared setting by
 * setting, and its closures are matched as whole values. Nothing is kept between calls, and equal
 * states give an empty result.
 */
#include "historychanges.h"

#include "countedtext.h"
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

// "Betriebsruhe", or "Stillstand Presse" for a group's downtime.
QString closureKind(const Closure& closure) {
    return closure.isDowntime() ? QStringLiteral("Stillstand ") + closure.group
                                : QStringLiteral("Betriebsruhe");
}

// "Mo, Di, Mi, Do, Fr".
QString weekdaysText(Weekdays weekdays) {
    QStringList days;
    // Bit 0 stands for day 1, so a mask of 31 (binary 0011111) lists days 1 to 5, and bit 5 would
    // add day 6.
    for (int day = 1; day <= 7; ++day) {
        if ((weekdays >> (day - 1)) & 1)
            days << weekdayShortName(day);
    }
    return days.join(QStringLiteral(", "));
}

// Keeps the closures that have no equal in the other list, in their old order. A closure that was
// edited equals neither its old nor its new self, so it turns up once in each direction.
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
    // Row 0 is never compared, since 0 asks for all rows. With row 3 the loop starts at 3 and ends
    // at 4; a row beyond both tables gives no pass at all. A row that just one table has is
    // compared with empty bytes.
    for (int r = row > 0 ? row : 1; r < rows && (row == 0 || r == row); ++r) {
        const RowBytes old = r < before.rowCount() ? rowBytes(before, r) : RowBytes();
        const RowBytes now = r < after.rowCount() ? rowBytes(after, r) : RowBytes();
        // Empty days at the end of a row say nothing.
        auto trimmed = [](QByteArray cells) {
            while (cells.endsWith('\t'))
                cells.chop(1);
            return cells;
        };
        // Trimming serves the comparison alone: "A\t\t" and "A" count as equal, but a row that
        // does differ goes into the entry with its cells untrimmed.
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
    if (before.workingWeekdays != after.workingWeekdays)
        changes << QStringLiteral("Kalender: Arbeitstage %1 statt %2")
                       .arg(weekdaysText(after.workingWeekdays),
                            weekdaysText(before.workingWeekdays));
    if (before.durationInWorkingDays != after.durationInWorkingDays)
        changes << (after.durationInWorkingDays
                        ? QStringLiteral("Kalender: Dauer in Arbeitstagen eingeschaltet")
                        : QStringLiteral("Kalender: Dauer in Arbeitstagen ausgeschaltet"));
    // Each machine whose capacity changed: set, changed or back to one.
    QStringList groups;
    // Both lists are walked because a group may stand in only one of them. A group found twice is
    // kept once, in the spelling of the earlier state.
    for (const QList<MachineSettings>* machines : {&before.machines, &after.machines}) {
        for (const MachineSettings& machine : *machines) {
            if (std::none_of(groups.begin(), groups.end(),
                             [&](const QString& group) { return sameGroup(group, machine.group); }))
                groups << machine.group;
        }
    }
    for (const QString& group : std::as_const(groups)) {
        const int was = before.machine(group).capacity;
        const int now = after.machine(group).capacity;
        if (was != now)
            changes << QStringLiteral("Kalender: Maschine %1: %2 zugleich statt %3")
                           .arg(group, ordersText(now))
                           .arg(was);
    }
    const QList<Closure> removed = without(before.closures, after.closures);
    const QList<Closure> added = without(after.closures, before.closures);
    // One closure gone and one new are told as a single change, whatever they have in common. Two
    // edited closures give two removed and two added, so they are told as four separate texts.
    if (removed.size() == 1 && added.size() == 1) {
        const Closure& was = removed.first();
        const Closure& now = added.first();
        // The new one's kind is named only where it is another.
        const QString into = closureKind(now) == closureKind(was)
                                 ? closureText(now)
                                 : closureKind(now) + u' ' + closureText(now);
        changes << QStringLiteral("Kalender: %1 %2 geändert in %3")
                       .arg(closureKind(was), closureText(was), into);
        return changes;
    }
    for (const Closure& closure : removed)
        changes << QStringLiteral("Kalender: %1 %2 entfernt")
                       .arg(closureKind(closure), closureText(closure));
    for (const Closure& closure : added)
        changes << QStringLiteral("Kalender: %1 %2 hinzugefügt")
                       .arg(closureKind(closure), closureText(closure));
    return changes;
}

} // namespace korvelund
