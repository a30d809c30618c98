#pragma once

#include "plantable.h"

#include <QByteArray>
#include <QByteArrayView>

namespace korvelund {

// A plan row as the server stores it: the label cell and the day cells joined
// by tabs. Label, a tab and the day cells give exactly the row's line in the
// orders file (without its CR LF), so the file's bytes round-trip.
struct RowBytes {
    QByteArray label;
    QByteArray dayCells;
};

RowBytes rowBytes(const std::vector<QByteArray>& cells);
inline RowBytes rowBytes(const PlanTable& table, int row) {
    return rowBytes(table.rowCells(row));
}
// Sets the row's cells from its bytes; a row with more cells than the table has
// columns widens the table, as the orders file reader does.
void setRowBytes(PlanTable& table, int row, QByteArrayView label, QByteArrayView dayCells);

} // namespace korvelund
