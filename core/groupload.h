#pragma once

#include "calendarsettings.h"
#include "plantable.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace korvelund {

// Each machine's load: for every group of the plan (the text before the "|"
// of its orders' labels, compared like the group sort compares it) and every
// day column, how many of its orders run that day, against the capacity the
// calendar settings give the group (1 by default), and the days the machine
// stands still on its own (the closures naming its group). Groups in the
// order of the group sort. Made once per change of the table, the base date
// or the settings.
class GroupLoad {
public:
    struct Group {
        QString name; // as the group's topmost order names it
        int capacity = MachineSettings::DefaultCapacity;
        std::vector<int> rows; // its order rows, top down
        // Per day column (index 0 unused): orders running, at most 255.
        std::vector<std::uint8_t> counts;
        std::vector<bool> downtime; // per day column: a downtime of the group
        int overloadedDays = 0;     // days with more orders than capacity
    };

    GroupLoad() = default;
    GroupLoad(const PlanTable& table, QDate baseDate, const CalendarSettings& settings);

    const std::vector<Group>& groups() const { return m_groups; }
    int columnCount() const { return m_columnCount; }

    int count(int group, int column) const;
    bool isOverloaded(int group, int column) const;
    bool isDowntime(int group, int column) const;
    // The topmost order row of `group` running on day `column`; -1 when none.
    int firstRowAt(const PlanTable& table, int group, int column) const;

private:
    const Group* groupAt(int group) const;

    std::vector<Group> m_groups;
    int m_columnCount = 0;
};

} // namespace korvelund
