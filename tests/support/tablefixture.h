#pragma once

#include "plantable.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace korvelund::test {

// A row written as text: "label@first-last:code,first-last:code". The code may
// be left out and then is "255"; "@..." without a label is a row with day
// cells only, "label" alone a row without day cells, "" a free row.
void writeRow(PlanTable& table, int row, const QString& description);
QString describeRow(const PlanTable& table, int row);

// Rows 1.. from specs; the table has `colCount` columns and 50 rows.
PlanTable tableOf(const QStringList& rows, int colCount = 40);
// Rows 1..RowCount-1 described, trailing free rows left off.
QStringList describeRows(const PlanTable& table);

// Every cell, for checking that a failed command changed nothing.
std::vector<std::vector<QByteArray>> snapshot(const PlanTable& table);

} // namespace korvelund::test
