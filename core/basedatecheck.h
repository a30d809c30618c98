#pragma once

#include "datetext.h"
#include "plantable.h"

#include <QDate>
#include <QList>

namespace korvelund {

// What the orders themselves say about the base date. Each label holds its
// order's start and end date, and its day cells stand at the columns of those
// dates, so every order whose run is not cut off at both ends of the plan
// fixes the base date (start date - first column, or end date - first free
// column), in any of the date forms its label may have been written in.
struct BaseDateFinding {
    enum class Kind {
        NoEvidence, // no order with readable dates and day cells
        Agreed,     // the best-supported base dates in `bases`
        Ambiguous,  // several base dates with equal support, in `bases`
    };
    Kind kind = Kind::NoEvidence;
    QList<QDate> bases;
    int supportingOrders = 0; // orders behind each of `bases`
};

BaseDateFinding baseDateFromOrders(const PlanTable& table, const DateText& current);

// The order rows whose day cells do not stand on the dates of their label
// against `base`: a run that starts elsewhere, is longer than the order, is
// broken in two, or is missing although the order lies in the plan. (A run
// may be shorter at its end: days past the last column are not stored, and a
// roll keeps them out.) Rows whose label shows no dates are not judged.
QList<int> rowsOffTheirDates(const PlanTable& table, QDate base, const DateText& current);

// The base dates one order allows: empty when its label or cells say nothing.
QList<QDate> baseDatesOfRow(const PlanTable& table, int row, const DateText& current);

} // namespace korvelund
