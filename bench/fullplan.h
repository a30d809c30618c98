#pragma once

#include "plantable.h"

#include <algorithm>

namespace korvelund::bench {

// 49 orders of 20 to 120 days in 12 groups and many colours, spread over the
// plan, some overlapping within their group; the first starts at `firstDay`.
inline void fillFullPlan(PlanTable& table, int firstDay) {
    for (int row = 1; row < table.rowCount(); ++row) {
        const int first = row == 1 ? firstDay : firstDay + (row * 37) % 600;
        const int length = 20 + (row * 53) % 100;
        const QByteArray code = QByteArray::number(((row * 2654435761u) >> 8) & 0xFFFFFF);
        table.setCell(0, row,
                      "Maschine " + QByteArray::number(row % 12) + "|Auftrag " +
                          QByteArray::number(row) + " (01.12.2026 - 24.12.2026)");
        for (int col = first; col < std::min(first + length, table.colCount()); ++col)
            table.setCell(col, row, code);
    }
}

} // namespace korvelund::bench
