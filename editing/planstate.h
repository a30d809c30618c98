#pragma once

#include "plantable.h"

#include <QDate>

#include <vector>

namespace korvelund {

// One state of the plan that an undo step goes back to: every cell together
// with the base date, so each order stays on its dates whatever rolled since.
// Rows are kept without their trailing empty cells (most of a row is empty).
class PlanState {
public:
    static PlanState of(const PlanTable& table, QDate baseDate);

    PlanTable table() const;
    QDate baseDate() const { return m_baseDate; }

    bool operator==(const PlanState& other) const = default;

private:
    int m_colCount = 0;
    std::vector<std::vector<QByteArray>> m_rows;
    QDate m_baseDate;
};

} // namespace korvelund
