#pragma once

#include "datetext.h"
#include "orderlabel.h"
#include "plantable.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

namespace korvelund::bench {

// 49 orders of 20 to 120 days in 12 groups and many colours, spread over the
// plan, some overlapping within their group; the first starts at `firstDay`.
// With a base date each label carries its order's dates, as the program
// writes them, so that a start-up takes the plan as it is; without one every
// label carries the same dates.
inline void fillFullPlan(PlanTable& table, int firstDay, QDate baseDate = QDate()) {
    const DateText dates(QLocale(QLocale::German, QLocale::Germany));
    for (int row = 1; row < table.rowCount(); ++row) {
        const int first = row == 1 ? firstDay : firstDay + (row * 37) % 600;
        const int length = 20 + (row * 53) % 100;
        const QByteArray code = QByteArray::number(((row * 2654435761u) >> 8) & 0xFFFFFF);
        const QString group = QStringLiteral("Maschine %1").arg(row % 12);
        const QString name = QStringLiteral("Auftrag %1").arg(row);
        table.setCell(
            0, row,
            baseDate.isValid()
                ? buildOrderLabel(group, name, baseDate.addDays(first), length, dates)
                : (group + u'|' + name + QStringLiteral(" (01.12.2026 - 24.12.2026)")).toUtf8());
        for (int col = first; col < std::min(first + length, table.colCount()); ++col)
            table.setCell(col, row, code);
    }
}

} // namespace korvelund::bench
