#include "ordersorting.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace korvelund {

namespace {

struct DaySpan {
    int first = 0; // 0 = no occupied day cell
    int last = 0;
    int count = 0;
};

// Read straight from the row: a sort looks at all 36,000 day cells.
DaySpan daySpan(const PlanTable& table, int row) {
    DaySpan span;
    const std::vector<QByteArray>& cells = table.rowCells(row);
    for (int col = 1; col < static_cast<int>(cells.size()); ++col) {
        if (cells[static_cast<size_t>(col)].isEmpty())
            continue;
        if (span.first == 0)
            span.first = col;
        span.last = col;
        ++span.count;
    }
    return span;
}

bool isEmptyRow(const PlanTable& table, int row) {
    return table.isFreeRow(row) && daySpan(table, row).first == 0;
}

// `sorted`, then `unkeyed`: the rows as they go into rows 1..
std::vector<int> packing(std::vector<int> sorted, const std::vector<int>& unkeyed) {
    sorted.insert(sorted.end(), unkeyed.begin(), unkeyed.end());
    return sorted;
}

// Sorts the rows that have a day-cell key with a stable sort; `less` compares
// two spans. Rows with something in them but no day cell keep their order below.
template <typename Less>
std::vector<int> sortedByDays(const PlanTable& table, bool bottomUp, Less less) {
    struct Keyed {
        int row;
        DaySpan span;
    };
    std::vector<Keyed> keyed;
    std::vector<int> unkeyed;
    for (int row = 1; row < table.rowCount(); ++row) {
        const DaySpan span = daySpan(table, row);
        if (span.first != 0)
            keyed.push_back({row, span});
        else if (!table.isFreeRow(row))
            unkeyed.push_back(row);
    }
    if (bottomUp)
        std::reverse(keyed.begin(), keyed.end());
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const Keyed& a, const Keyed& b) { return less(a.span, b.span); });

    std::vector<int> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& entry : keyed)
        sorted.push_back(entry.row);
    return packing(std::move(sorted), unkeyed);
}

// The group key: the label up to and including its first "|"; none without one.
std::optional<QByteArray> groupKey(const QByteArray& label) {
    const qsizetype bar = label.indexOf('|');
    if (bar < 0)
        return std::nullopt;
    return label.left(bar + 1);
}

} // namespace

std::vector<int> rowsByStart(const PlanTable& table) {
    return sortedByDays(table, false,
                        [](const DaySpan& a, const DaySpan& b) { return a.first < b.first; });
}

std::vector<int> rowsByEnd(const PlanTable& table) {
    // Rows that end on the same day come out bottom-first.
    return sortedByDays(table, true,
                        [](const DaySpan& a, const DaySpan& b) { return a.last < b.last; });
}

std::vector<int> rowsByDuration(const PlanTable& table) {
    return sortedByDays(table, false,
                        [](const DaySpan& a, const DaySpan& b) { return a.count > b.count; });
}

std::vector<int> sortedRows(const PlanTable& table, SortKey key, const QCollator& collator) {
    switch (key) {
    case SortKey::Start:
        return rowsByStart(table);
    case SortKey::End:
        return rowsByEnd(table);
    case SortKey::Duration:
        return rowsByDuration(table);
    case SortKey::Group:
        return rowsByGroup(table, collator);
    }
    return {};
}

void sortByStart(PlanTable& table) {
    table.packRows(rowsByStart(table));
}

void sortByEnd(PlanTable& table) {
    table.packRows(rowsByEnd(table));
}

void sortByDuration(PlanTable& table) {
    table.packRows(rowsByDuration(table));
}

void sortByGroup(PlanTable& table, const QCollator& collator) {
    table.packRows(rowsByGroup(table, collator));
}

std::vector<int> rowsByGroup(const PlanTable& table, const QCollator& collator) {
    QCollator compare(collator);
    compare.setCaseSensitivity(Qt::CaseInsensitive);

    // The key list: ordered by the collator, a new key goes in front of the
    // keys it compares equal to. So of several keys that differ only in
    // letter case, the one of the lowest row comes first.
    std::vector<QByteArray> keyList;
    std::vector<int> unkeyed;
    for (int row = 1; row < table.rowCount(); ++row) {
        const std::optional<QByteArray> key = groupKey(table.cell(0, row));
        if (!key) {
            if (!isEmptyRow(table, row))
                unkeyed.push_back(row);
            continue;
        }
        const QString text = QString::fromUtf8(*key);
        const auto at =
            std::lower_bound(keyList.begin(), keyList.end(), text,
                             [&](const QByteArray& entry, const QString& value) {
                                 return compare.compare(QString::fromUtf8(entry), value) < 0;
                             });
        keyList.insert(at, *key);
    }

    // Each key collects the rows whose key matches it byte for byte; a repeated
    // key finds its rows already taken.
    std::vector<int> sorted;
    std::vector<bool> taken(static_cast<size_t>(table.rowCount()), false);
    for (const QByteArray& entry : keyList) {
        for (int row = 1; row < table.rowCount(); ++row) {
            if (taken[static_cast<size_t>(row)] || groupKey(table.cell(0, row)) != entry)
                continue;
            taken[static_cast<size_t>(row)] = true;
            sorted.push_back(row);
        }
    }
    return packing(std::move(sorted), unkeyed);
}

} // namespace korvelund
