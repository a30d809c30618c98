/*
 * Turns rows of a plan table into short texts and back, so that whole tables can be stated and
 * compared as string lists. Column 0 holds the label and the columns from 1 on hold the codes;
 * tableOf() fills rows from 1 on and describeRows() leaves row 0 out.
 */
#include "tablefixture.h"

namespace korvelund::test {

// The last '@' parts the label from the runs. "A@3-5:7,9" clears the row, then puts "7" in columns
// 3 to 5 and "255" in column 9.
void writeRow(PlanTable& table, int row, const QString& description) {
    table.clearRow(row);
    const qsizetype at = description.lastIndexOf(u'@');
    table.setCell(0, row, (at < 0 ? description : description.left(at)).toUtf8());
    if (at < 0)
        return;
    for (const QString& run : description.mid(at + 1).split(u',', Qt::SkipEmptyParts)) {
        const QStringList codeParts = run.split(u':');
        const QStringList bounds = codeParts.at(0).split(u'-');
        const QByteArray code = codeParts.size() > 1 ? codeParts.at(1).toUtf8() : "255";
        for (int col = bounds.at(0).toInt(); col <= bounds.value(1, bounds.at(0)).toInt(); ++col)
            table.setCell(col, row, code);
    }
}

// Equal neighbours join into one run and a single column gets both bounds, so "A@3-4,5,9" comes
// back as "A@3-5,9-9".
QString describeRow(const PlanTable& table, int row) {
    QStringList runs;
    int col = 1;
    while (col < table.colCount()) {
        const QByteArray code = table.cell(col, row);
        if (code.isEmpty()) {
            ++col;
            continue;
        }
        const int first = col;
        while (col + 1 < table.colCount() && table.cell(col + 1, row) == code)
            ++col;
        QString run = QStringLiteral("%1-%2").arg(first).arg(col);
        if (code != "255")
            run += u':' + QString::fromUtf8(code);
        runs << run;
        ++col;
    }
    QString text = QString::fromUtf8(table.cell(0, row));
    if (!runs.isEmpty())
        text += u'@' + runs.join(u',');
    return text;
}

PlanTable tableOf(const QStringList& rows, int colCount) {
    PlanTable table(colCount, PlanTable::DefaultRowCount);
    for (int i = 0; i < rows.size(); ++i)
        writeRow(table, i + 1, rows.at(i));
    return table;
}

QStringList describeRows(const PlanTable& table) {
    QStringList rows;
    for (int row = 1; row < table.rowCount(); ++row)
        rows << describeRow(table, row);
    // Free rows further up stay as empty strings, so index i still means row i + 1.
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

std::vector<std::vector<QByteArray>> snapshot(const PlanTable& table) {
    std::vector<std::vector<QByteArray>> cells;
    for (int row = 0; row < table.rowCount(); ++row)
        cells.push_back(table.rowCells(row));
    return cells;
}

} // namespace korvelund::test
