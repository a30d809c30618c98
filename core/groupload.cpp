/*
 * Reduces the plan table to one record per group, so that the queries need only index into arrays.
 * The constructor works in a fixed order: it walks the rows and counts orders per day into groups,
 * sorts the groups by name, and then adds capacity, downtime and the overload total to each. A
 * group index given to the queries is a position in that sorted list. firstRowAt looks into a
 * table again, using the row numbers remembered here, so it has to be given the table the load was
 * made from.
 */
#include "groupload.h"

#include "datetext.h"
#include "groupnames.h"
#include "planclashes.h"

#include <algorithm>

namespace korvelund {

GroupLoad::GroupLoad(const PlanTable& table, QDate baseDate, const CalendarSettings& settings)
    : m_columnCount(table.colCount()) {
    GroupNames names;
    const size_t columns = static_cast<size_t>(m_columnCount);
    for (int row = 1; row < table.rowCount(); ++row) {
        const QByteArray& label = table.cell(0, row);
        if (label.indexOf('|') < 0)
            continue; // no group: no machine
        const QString name = QString::fromUtf8(PlanClashes::groupText(label));
        auto group = std::find_if(m_groups.begin(), m_groups.end(),
                                  [&](const Group& each) { return names.same(each.name, name); });
        if (group == m_groups.end()) {
            Group added;
            added.name = name;
            added.counts.assign(columns, 0);
            m_groups.push_back(std::move(added));
            group = m_groups.end() - 1;
        }
        group->rows.push_back(row);
        const std::vector<QByteArray>& cells = table.rowCells(row);
        // Bounded by both the row's own cells and the counters, whichever has fewer, as the two
        // sizes come from different places.
        const size_t end = std::min(cells.size(), columns);
        for (size_t col = 1; col < end; ++col) {
            // The counter has 8 bits: it stays at 255, as one more step would wrap it to 0.
            if (!cells[col].isEmpty() && group->counts[col] < 255)
                ++group->counts[col];
        }
    }
    // Up to here the groups stand in the order of their topmost rows, which the stable sort keeps
    // for names that compare as equal.
    std::stable_sort(m_groups.begin(), m_groups.end(), [&](const Group& a, const Group& b) {
        return names.compare(a.name, b.name) < 0;
    });
    for (Group& group : m_groups) {
        const MachineSettings machine = settings.machine(group.name);
        // A capacity of 0 or less counts as 1, so a day without orders is not overloaded.
        group.capacity = std::max(1, machine.capacity);
        group.downtime.assign(columns, false);
        if (baseDate.isValid()) {
            for (const Closure& downtime : settings.closures) {
                if (!downtime.isValid() || !downtime.isDowntime() ||
                    !sameGroup(downtime.group, group.name))
                    continue;
                // Clips the downtime to the day columns. In a table of 10 columns, a downtime over
                // columns -3 to 4 marks 1 to 4; one over 12 to 15 gives first 12 and last 9, so
                // the loop marks nothing.
                const int first = std::max(1, dayColumn(baseDate, downtime.first));
                const int last = std::min(m_columnCount - 1, dayColumn(baseDate, downtime.last));
                for (int col = first; col <= last; ++col)
                    group.downtime[static_cast<size_t>(col)] = true;
            }
        }
        for (size_t col = 1; col < columns; ++col)
            group.overloadedDays += group.counts[col] > group.capacity ? 1 : 0;
    }
}

const GroupLoad::Group* GroupLoad::groupAt(int group) const {
    return group >= 0 && static_cast<size_t>(group) < m_groups.size()
               ? &m_groups[static_cast<size_t>(group)]
               : nullptr;
}

int GroupLoad::count(int group, int column) const {
    const Group* found = groupAt(group);
    return found && column >= 1 && column < m_columnCount
               ? found->counts[static_cast<size_t>(column)]
               : 0;
}

bool GroupLoad::isOverloaded(int group, int column) const {
    const Group* found = groupAt(group);
    // A column outside the plan counts 0 orders, which is below the smallest capacity of 1, so the
    // answer there is false.
    return found && count(group, column) > found->capacity;
}

bool GroupLoad::isDowntime(int group, int column) const {
    const Group* found = groupAt(group);
    return found && column >= 1 && column < m_columnCount &&
           found->downtime[static_cast<size_t>(column)];
}

int GroupLoad::firstRowAt(const PlanTable& table, int group, int column) const {
    const Group* found = groupAt(group);
    if (!found || column < 1 || column >= table.colCount())
        return -1;
    // The rows were collected top down, so the first hit is the topmost order.
    for (int row : found->rows) {
        if (row < table.rowCount() && table.isOccupied(column, row))
            return row;
    }
    return -1;
}

} // namespace korvelund
