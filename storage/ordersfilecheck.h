#pragma once

#include "plantable.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace korvelund {

// Whether the orders file is what the program writes: every row a line of
// the label and the day cells, all lines with the same number of cells (730,
// or more from a plan that once had more columns), each ending in CR LF, 49 of
// them, and at most one empty line after them. Every file the program ever
// wrote passes; anything else has been damaged or is no plan at all.
struct OrdersFileCheck {
    enum class Kind {
        AsWritten,
        Damaged,  // a plan, but not as written: `problems` say how
        NoText,   // nothing but blank lines or NUL bytes: the plan is gone
        NotAPlan, // text, but no line has the tabs of the day cells
    };
    Kind kind = Kind::AsWritten;
    QStringList problems; // Damaged, NoText: one German sentence each
    QList<int> namedRows; // the rows these sentences name
    QList<int> blankRows; // rows whose line holds no text (only blanks or NUL bytes)
};

// `text`: the file up to a Ctrl-Z. `cut`: the reader already told that the
// text stops short (Ctrl-Z, size limit), so a short end is not told again.
OrdersFileCheck checkOrdersFile(QByteArrayView text, bool cut,
                                int orderRows = PlanTable::DefaultRowCount - 1);

// The fewest tabs of a row as the program writes it (a tab between each two cells).
constexpr int DayCellTabs = PlanTable::DefaultColCount - 1;

} // namespace korvelund
