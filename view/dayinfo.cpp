#include "dayinfo.h"

#include "orderlabel.h"
#include "plandocument.h"
#include "planstore.h"
#include "workcalendar.h"

#include <algorithm>

namespace korvelund {

namespace {

// Starts at row 1, so row 0 is never counted.
int activeCount(const PlanTable& table, int col) {
    int count = 0;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.isOccupied(col, row))
            ++count;
    }
    return count;
}

// The last column of the row's first run of occupied day cells, 0 when none.
int endColumn(const PlanTable& table, int row) {
    const auto& cells = table.rowCells(row);
    bool inRun = false;
    for (int col = 1; col < table.colCount(); ++col) {
        const bool occupied = !cells[static_cast<size_t>(col)].isEmpty();
        if (occupied)
            inRun = true;
        else if (inRun)
            return col - 1;
    }
    return inRun ? table.colCount() - 1 : 0;
}

} // namespace

QString dayInfo(const PlanTable& table, int column, int row, QDate baseDate, const DateText& dates,
                const WorkCalendar* workingDays) {
    const int active = activeCount(table, column);
    const int end = endColumn(table, row);
    const int distance = end != 0 ? end - column : 0;
    const bool orderRow = !table.cell(0, row).isEmpty();

    QString text = dates.toText(dateOfColumn(baseDate, column));
    if (distance == 0) {
        if (orderRow)
            text += QStringLiteral(", endet jetzt");
        if (active == 0)
            return text + QStringLiteral(", keine Aufträge");
        return text + QStringLiteral(", %1 aktiv").arg(active);
    }
    // The working days after the earlier of the two days, to the later one.
    QString worked;
    if (workingDays) {
        const int from = std::min(column, end) + 1;
        const int to = std::max(column, end);
        const int count =
            workingDays->workingDays(dateOfColumn(baseDate, from), dateOfColumn(baseDate, to));
        worked = count == 1 ? QStringLiteral(" (1 Arbeitstag)")
                            : QStringLiteral(" (%1 Arbeitstage)").arg(count);
    }
    if (distance > 0)
        text += QStringLiteral(", %1 Tage bis Ende%2, ").arg(distance).arg(worked);
    else
        text += QStringLiteral(", %1 Tage seit Ende%2, ").arg(-distance).arg(worked);
    if (active == 0)
        return text + QStringLiteral("kein Auftrag aktiv");
    return text + QStringLiteral("%1 aktiv").arg(active);
}

namespace {

// The day of the row's order, counted in working days when its durations are.
QString dayWithWorkingDays(const PlanStore& store, int column, int row) {
    const CalendarSettings& settings = store.document().calendar();
    if (!settings.durationInWorkingDays || row < 1 || row >= store.table().rowCount())
        return dayInfo(store.table(), column, row, store.baseDate(), store.dates());
    // Worked out by the rules: a summary counts a few hundred days at most.
    const WorkCalendar calendar(settings, {}, {});
    return dayInfo(store.table(), column, row, store.baseDate(), store.dates(),
                   &calendar.forGroup(QString::fromUtf8(labelGroup(store.table().cell(0, row)))));
}

} // namespace

QString dayInfo(const PlanStore& store, int column, int row) {
    const QString text = dayWithWorkingDays(store, column, row);
    // How far along the row's order is, once it is under way.
    const PlanDocument& plan = store.document();
    const int progress = row >= 1 ? plan.attributes(plan.orderId(row)).progress : 0;
    if (progress >= OrderAttributes::MaxProgress)
        return text + QStringLiteral(", fertig");
    if (progress > 0)
        return text + QStringLiteral(", %1 % fertig").arg(progress);
    return text;
}

} // namespace korvelund
