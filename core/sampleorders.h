#pragma once

#include <QDate>

#include <array>

namespace korvelund {

// The orders a fresh plan starts with, so that there is something to look
// at: six orders of three machines around today.
struct SampleOrder {
    const char* group; // UTF-8
    const char* name;  // UTF-8
    int startOffset;   // days from today
    int duration;      // days
    int colorIndex;    // into orderColors()
};
const std::array<SampleOrder, 6>& sampleOrders();

// The base date of a plan that gets the samples: `baseDate` when all their
// days lie in the day columns 1..colCount-1, otherwise where the roll would
// bring it for them (the built-in base date is years old).
QDate sampleBaseDate(QDate baseDate, QDate today, int colCount);

} // namespace korvelund
