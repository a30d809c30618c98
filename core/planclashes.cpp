/*
 * Finds the days on which two or more orders of one group are filled in. The constructor does all
 * the work in passes that build on each other: it numbers the groups, counts the filled rows per
 * group and column, then marks each row's clashing columns. The results are vectors indexed by
 * row, and the queries only read them. Rows without a group keep the number -1, and rows whose
 * group has no second order keep an empty mark vector.
 */
#include "planclashes.h"

#include "groupnames.h"

#include <QString>

#include <algorithm>

namespace korvelund {

QByteArray PlanClashes::groupText(const QByteArray& label) {
    const qsizetype bar = label.indexOf('|');
    return bar < 0 ? QByteArray() : label.left(bar);
}

PlanClashes::PlanClashes(const PlanTable& table)
    : m_colCount(table.colCount())
    , m_group(static_cast<size_t>(table.rowCount()), -1)
    , m_clashDays(static_cast<size_t>(table.rowCount()), 0)
    , m_clash(static_cast<size_t>(table.rowCount())) {
    GroupNames groupsCompared;

    // One number per group: a row takes the number of the first earlier row
    // whose group compares equal.
    std::vector<QString> groups;
    std::vector<int> rowsOfGroupCount;
    for (int row = 1; row < table.rowCount(); ++row) {
        const QByteArray& label = table.cell(0, row);
        // groupText gives an empty text both for a label without a bar and for one that starts
        // with it. Only the second has a group, so the bar is tested here.
        if (label.indexOf('|') < 0)
            continue;
        const QString group = QString::fromUtf8(groupText(label));
        int id = -1;
        // A group is compared with the first spelling met, through GroupNames rather than byte for
        // byte, so the list is searched from the front.
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groupsCompared.same(groups[i], group)) {
                id = static_cast<int>(i);
                break;
            }
        }
        if (id < 0) {
            id = static_cast<int>(groups.size());
            groups.push_back(group);
            rowsOfGroupCount.push_back(0);
        }
        m_group[static_cast<size_t>(row)] = id;
        ++rowsOfGroupCount[static_cast<size_t>(id)];
    }

    // Only groups with two or more orders can clash.
    std::vector<int> shared;
    for (int row = 1; row < table.rowCount(); ++row) {
        const int id = m_group[static_cast<size_t>(row)];
        if (id >= 0 && rowsOfGroupCount[static_cast<size_t>(id)] > 1)
            shared.push_back(row);
    }
    if (shared.empty())
        return;
    // How many of a group's orders take each day: each shared row's cells
    // read once, straight from the row.
    std::vector<std::vector<int>> occupants(groups.size());
    for (int row : shared) {
        std::vector<int>& counts =
            occupants[static_cast<size_t>(m_group[static_cast<size_t>(row)])];
        // The counters of a group are set up by its first shared row and added to by the others.
        if (counts.empty())
            counts.assign(static_cast<size_t>(m_colCount), 0);
        const std::vector<QByteArray>& cells = table.rowCells(row);
        // Takes the shorter length, so neither the row's cells nor the counters are read past
        // their end.
        const size_t end = std::min(cells.size(), static_cast<size_t>(m_colCount));
        for (size_t col = 1; col < end; ++col)
            counts[col] += cells[col].isEmpty() ? 0 : 1;
    }
    // A second pass is needed because the counts are complete only after every shared row was
    // read. With rows filled on 3 to 5 and 5 to 7, column 5 counts 2, and each row gets one clash
    // day.
    for (int row : shared) {
        const std::vector<int>& counts =
            occupants[static_cast<size_t>(m_group[static_cast<size_t>(row)])];
        std::vector<bool>& clash = m_clash[static_cast<size_t>(row)];
        clash.assign(static_cast<size_t>(m_colCount), false);
        const std::vector<QByteArray>& cells = table.rowCells(row);
        const size_t end = std::min(cells.size(), static_cast<size_t>(m_colCount));
        int days = 0;
        for (size_t col = 1; col < end; ++col) {
            // The row's own cell must be filled too: two other orders of the group may clash on a
            // day this one leaves free.
            if (!cells[col].isEmpty() && counts[col] > 1) {
                clash[col] = true;
                ++days;
            }
        }
        m_clashDays[static_cast<size_t>(row)] = days;
    }
}

bool PlanClashes::clashes(int col, int row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_clash.size())
        return false;
    const auto& cells = m_clash[static_cast<size_t>(row)];
    return col >= 0 && static_cast<size_t>(col) < cells.size() && cells[static_cast<size_t>(col)];
}

int PlanClashes::clashDays(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_clashDays.size())
        return 0;
    return m_clashDays[static_cast<size_t>(row)];
}

bool PlanClashes::sameMarks(const PlanClashes& other, int row) const {
    static const std::vector<bool> none;
    const auto marks = [row](const PlanClashes& clashes) -> const std::vector<bool>& {
        return row >= 0 && static_cast<size_t>(row) < clashes.m_clash.size()
                   ? clashes.m_clash[static_cast<size_t>(row)]
                   : none;
    };
    const std::vector<bool>& mine = marks(*this);
    const std::vector<bool>& theirs = marks(other);
    // A row without marks and one whose marks are all false look the same.
    const bool mineEmpty = std::find(mine.begin(), mine.end(), true) == mine.end();
    const bool theirsEmpty = std::find(theirs.begin(), theirs.end(), true) == theirs.end();
    // The mark vectors may differ in length here, one empty and one full of false, so they are not
    // compared directly.
    if (mineEmpty || theirsEmpty)
        return mineEmpty == theirsEmpty;
    return mine == theirs;
}

int PlanClashes::groupOf(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_group.size())
        return -1;
    return m_group[static_cast<size_t>(row)];
}

QList<int> PlanClashes::rowsClashingWith(int col, int row) const {
    QList<int> rows;
    // A clashing cell implies a valid row with a group, so the comparison below never matches rows
    // that share -1.
    if (!clashes(col, row))
        return rows;
    const int group = groupOf(row);
    for (int other = 1; other < static_cast<int>(m_group.size()); ++other) {
        if (other != row && groupOf(other) == group && clashes(col, other))
            rows << other;
    }
    return rows;
}

} // namespace korvelund
