#pragma once

#include "ordercolors.h"
#include "plantable.h"

#include <QByteArray>

namespace korvelund::test {

// Writes an order into `row`: a label and the colour code in the day columns
// [first, last].
inline void placeOrder(PlanTable& table, int row, const QByteArray& label, int first, int last,
                       std::int32_t code) {
    table.setCell(0, row, label);
    for (int column = first; column <= last; ++column)
        table.setCell(column, row, colorCodeText(code));
}

} // namespace korvelund::test
