/*
 * Compares the dates in order labels with the columns their day cells occupy, in two directions.
 * One works backwards: each order proposes the base dates that would put its cells where they are,
 * and the proposals are counted as votes. The other takes a base date as given and lists the rows
 * that do not fit it. A label's text may be readable as several dates, so both try the pairings of
 * start and end, with the end date as the first day after the run.
 */
#include "basedatecheck.h"

#include "orderlabel.h"

#include <QMap>

#include <algorithm>

namespace korvelund {

QList<QDate> baseDatesOfRow(const PlanTable& table, int row, const DateText& current) {
    QString startText;
    QString endText;
    if (!labelDateTexts(table.cell(0, row), &startText, &endText))
        return {};
    const auto& cells = table.rowCells(row);
    const int colCount = static_cast<int>(cells.size());
    int first = 1;
    while (first < colCount && cells[static_cast<size_t>(first)].isEmpty())
        ++first;
    if (first >= colCount)
        return {};
    int pastEnd = first;
    while (pastEnd < colCount && !cells[static_cast<size_t>(pastEnd)].isEmpty())
        ++pastEnd;
    // A run that touches column 1 or the last column may go on outside the plan, so that side
    // cannot be matched to a label date. With both sides touching there is nothing to measure
    // from.
    const bool cutAtStart = first == 1;
    const bool cutAtEnd = pastEnd == colCount;
    if (cutAtStart && cutAtEnd)
        return {};
    const qint64 run = pastEnd - first;

    const QList<QDate> starts = possibleDates(startText, current);
    const QList<QDate> ends = possibleDates(endText, current);
    QList<QDate> bases;
    for (const QDate& start : starts) {
        for (const QDate& end : ends) {
            const qint64 length = start.daysTo(end);
            // A run cut off by an edge is shorter than the order, never longer.
            if (length < run || (!cutAtStart && !cutAtEnd && length != run))
                continue;
            // Counts back from a side that is not cut off. A run in columns 5 to 7 has first 5 and
            // pastEnd 8; with a label from 10 to 13 January the length 3 matches, and the base is
            // 10 January minus 5 days, the 5th.
            const QDate base = cutAtStart ? end.addDays(-pastEnd) : start.addDays(-first);
            if (cutAtStart || cutAtEnd) {
                // The cut side must lie beyond the plan's edge.
                if (cutAtStart && dayColumn(base, start) > 1)
                    continue;
                if (cutAtEnd && dayColumn(base, end) < colCount)
                    continue;
            }
            if (base.isValid() && !bases.contains(base))
                bases << base;
        }
    }
    return bases;
}

namespace {

bool standsOnItsDates(const std::vector<QByteArray>& cells, QDate base, QDate start, QDate end) {
    const int colCount = static_cast<int>(cells.size());
    int first = 1;
    while (first < colCount && cells[static_cast<size_t>(first)].isEmpty())
        ++first;
    int pastEnd = first;
    while (pastEnd < colCount && !cells[static_cast<size_t>(pastEnd)].isEmpty())
        ++pastEnd;
    for (int col = pastEnd; col < colCount; ++col) {
        if (!cells[static_cast<size_t>(col)].isEmpty())
            return false; // a second run
    }
    // Clamps the expected columns to the plan. With base 1 January and an order from 4 to 8
    // January, from is 3 and to is 7: a run in columns 3 to 6 fits, so does a shorter one in 3 to
    // 4, but one beginning in column 4 does not.
    const qint64 from = std::max<qint64>(1, base.daysTo(start));
    const qint64 to = std::min<qint64>(colCount, base.daysTo(end));
    if (from >= to)
        return first == colCount; // nothing of it lies in the plan
    return first == from && pastEnd > first && pastEnd <= to;
}

} // namespace

QList<int> rowsOffTheirDates(const PlanTable& table, QDate base, const DateText& current) {
    QList<int> rows;
    for (int row = 1; row < table.rowCount(); ++row) {
        QString startText;
        QString endText;
        if (table.isFreeRow(row) || !labelDateTexts(table.cell(0, row), &startText, &endText))
            continue;
        const QList<QDate> starts = possibleDates(startText, current);
        const QList<QDate> ends = possibleDates(endText, current);
        if (starts.isEmpty() || ends.isEmpty())
            continue;
        bool fits = false;
        for (const QDate& start : starts) {
            for (const QDate& end : ends) {
                // A reading that ends before it starts is no reading of it.
                if (start <= end)
                    fits = fits || standsOnItsDates(table.rowCells(row), base, start, end);
            }
        }
        if (!fits)
            rows << row;
    }
    return rows;
}

BaseDateFinding baseDateFromOrders(const PlanTable& table, const DateText& current) {
    QMap<QDate, int> support;
    for (int row = 1; row < table.rowCount(); ++row) {
        // A row's list holds no date twice, so an order gives a base date at most one vote.
        for (const QDate& base : baseDatesOfRow(table, row, current))
            ++support[base];
    }
    BaseDateFinding finding;
    for (auto it = support.cbegin(); it != support.cend(); ++it) {
        // A higher count replaces the list and an equal one joins it: counts of 2, 5 and 5 leave
        // the last two, an ambiguous result. The map is sorted by date, so tied bases come out in
        // ascending order.
        if (it.value() > finding.supportingOrders) {
            finding.supportingOrders = it.value();
            finding.bases = {it.key()};
        } else if (it.value() == finding.supportingOrders) {
            finding.bases << it.key();
        }
    }
    if (finding.bases.isEmpty())
        finding.kind = BaseDateFinding::Kind::NoEvidence;
    else
        finding.kind = finding.bases.size() == 1 ? BaseDateFinding::Kind::Agreed
                                                 : BaseDateFinding::Kind::Ambiguous;
    return finding;
}

} // namespace korvelund
