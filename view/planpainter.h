#pragma once

#include <QDate>
#include <QFont>

class QPainter;

namespace korvelund {

class PlanTable;

// What a picture of the plan depends on besides the table.
struct PlanPaintSettings {
    QDate baseDate;        // date of day column 0
    QDate today;           // read once per paint by the caller
    int dayWidth = 8;      // px per day column
    int rowHeight = 18;    // px per plan row
    int headerHeight = 18; // px of the fixed row (the date header)
    int labelWidth = 200;  // px of the label column
    int currentRow = -1;   // plan row drawn as the current row; -1: none
    QFont font;
};

// Paints the plan's day columns [firstColumn, lastColumn] and plan rows [firstRow, lastRow] at the
// painter's origin: the header row in y [0, headerHeight), the label column in x [0, labelWidth);
// day column c starts at x = labelWidth + (c - firstColumn) * dayWidth, plan row r at
// y = headerHeight + (r - firstRow) * rowHeight.
void paintPlan(QPainter& painter, const PlanTable& table, const PlanPaintSettings& settings,
               int firstColumn, int lastColumn, int firstRow, int lastRow);

} // namespace korvelund
