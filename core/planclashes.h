#pragma once

#include "plantable.h"

#include <QByteArray>
#include <QList>
#include <vector>

namespace korvelund {

// Where orders of one group occupy the same day. The group is the label's
// text before its first "|", compared like the group sort compares it
// (the locale's collation, letter case ignored); a label without "|" has no
// group and never clashes. Computed once per change of the table.
class PlanClashes {
public:
    PlanClashes() = default;
    explicit PlanClashes(const PlanTable& table);

    // True when the day cell (col, row) is occupied and another order of
    // its group occupies the same day.
    bool clashes(int col, int row) const;
    // How many days of the row clash.
    int clashDays(int row) const;
    // The other rows of the row's group that occupy day `col`.
    QList<int> rowsClashingWith(int col, int row) const;
    // Whether `other` marks the same days of plan row `row` as clashing.
    bool sameMarks(const PlanClashes& other, int row) const;
    int rowCount() const { return static_cast<int>(m_clash.size()); }
    // The row's group number; rows of one group share it, -1 for none.
    int groupOf(int row) const;
    // The group text of a row as it stands in the label (before "|").
    static QByteArray groupText(const QByteArray& label);

private:
    int m_colCount = 0;
    std::vector<int> m_group;               // per row
    std::vector<int> m_clashDays;           // per row
    std::vector<std::vector<bool>> m_clash; // [row][col]
};

} // namespace korvelund
