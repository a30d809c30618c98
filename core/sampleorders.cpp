/*
 * Supplies six example orders placed by offsets from today, and picks a base date under which
 * their whole span falls into day columns.
 */
#include "sampleorders.h"

#include "datetext.h"

namespace korvelund {

namespace {

// Both limits follow from the table below and must change with it: the last order of "Maschine 2"
// starts at 30 and runs 4 days, so it ends at 30 + 4 - 1 = 33.
constexpr int SampleFirstDay = -14;
constexpr int SampleLastDay = 33;
// Where the plan starts for a fresh start: the roll would stop there too.
constexpr int FreshBaseOffset = -16;

} // namespace

const std::array<SampleOrder, 6>& sampleOrders() {
    static const std::array<SampleOrder, 6> samples{{
        {"Maschine 1", "Schlumpfrümpfe", -4, 11, 0},
        {"Maschine 1", "Schlumpfarme", 7, 12, 1},
        {"Maschine 1", "Schlumpfbeine", 19, 4, 2},
        {"Maschine 2", "Schlumpfhäuser", 4, 26, 3},
        {"Maschine 2", "Schlumpfmützen", 30, 4, 4},
        {"Maschine 3", "Schlumpfbrillen", -14, 36, 5},
    }};
    return samples;
}

QDate sampleBaseDate(QDate baseDate, QDate today, int colCount) {
    if (dayColumn(baseDate, today.addDays(SampleFirstDay)) < 1 ||
        dayColumn(baseDate, today.addDays(SampleLastDay)) > colCount - 1)
        return today.addDays(FreshBaseOffset);
    return baseDate;
}

} // namespace korvelund
