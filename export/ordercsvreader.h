#pragma once

#include "planorders.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

namespace korvelund {

// What a spreadsheet file of orders holds, checked line by line: either its
// orders, in the file's order, or the faults that keep it from being taken.
struct OrderCsvReading {
    QList<PlanOrder> orders; // row 0: not placed yet; id 0: a line without a number
    QStringList faults;      // German, "Zeile 3: …" counting the file's lines, the header as 1
    // The file has the columns "Vorgänger", "Fertig" and "Liefertermin":
    // what they say replaces what the plan knows of an order it changes (an
    // empty cell: no predecessor, 0 %, no due date).
    bool hasPredecessors = false;
    bool hasProgress = false;
    bool hasDueDate = false;

    bool ok() const { return faults.isEmpty(); }
};

// Reads the file ordersCsv writes, and what spreadsheet programs make of it:
// - semicolons, commas or tabs between the fields (the header line decides),
//   RFC 4180 quotes, UTF-8 with or without a byte-order mark, any line ends;
//   the header names the columns in any order, further columns are ignored;
// - dates as dd.MM.yyyy (also d.M.yyyy, and d.M.yy for 1941 to 2040) or
//   ISO yyyy-MM-dd;
// - "Letzter Tag" or "Dauer" may be empty; when both are given they must
//   agree; the duration is 0 to MaxDuration days;
// - the colour by the colour box's name ("clRed"), its CSS name ("red") or
//   a decimal colour code; none is black;
// - an empty name becomes "?", as in the window; "|", "(" and ")" and line
//   breaks, which the plan's labels cannot hold, are faults;
// - "Nr.", "Vorgänger", "Fertig" and "Liefertermin" may be missing (a file
//   of an older version) or empty; a number stands once in a file, the
//   predecessors as ordersCsv writes them ("1,2+3"), in PlanOrder::id and
//   ::predecessors; "Fertig" 0 to 100, a "%" after it allowed, empty for 0;
//   "Liefertermin" a date as above, or empty for none.
// Blank lines are skipped. A line whose number is one of `planOrders` (the
// numbers of the plan's orders) changes that order; every other line adds
// one. A file adding more orders than `freeRows`, or with no line at all, is
// a fault too. Reads only; writes nothing anywhere.
OrderCsvReading readOrderCsv(const QByteArray& bytes, int freeRows,
                             const QSet<OrderId>& planOrders = {});

// The same from the file at `path`: only a regular file is read, without
// blocking; one that cannot be read is the reading's one fault.
OrderCsvReading readOrderCsvFile(const QString& path, int freeRows,
                                 const QSet<OrderId>& planOrders = {});

} // namespace korvelund
