#pragma once

#include "planorders.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korvelund {

// An order taken off the plan once it is done: its row is free for the next
// order, and the plan's archive keeps its number, days, group, name, colour,
// progress and due date, and the day it was archived. It can come back into
// a free row under its number.
struct ArchivedOrder {
    PlanOrder order; // `row` unused, no predecessors
    QDate archivedOn;

    bool operator==(const ArchivedOrder&) const = default;
};

// The archived orders in the order they were archived; every number at most once.
using OrderArchive = QList<ArchivedOrder>;

// The position of order `id` in the archive; -1 when it is not there.
qsizetype archiveIndexOf(const OrderArchive& archive, OrderId id);

// The positions of the archived orders whose group or name contains `text`
// (letter case ignored), or whose number it is; all of them for an empty text.
QList<qsizetype> findArchived(const OrderArchive& archive, const QString& text);

} // namespace korvelund
