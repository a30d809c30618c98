#pragma once

#include "planorders.h"

#include <QByteArray>
#include <QStringList>

namespace korvelund {

// The columns of the orders' spreadsheet, in their order.
const QStringList& orderCsvColumns();

// The orders as a spreadsheet file for German spreadsheet programs: a header
// line "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe", one line per
// order in the given order; dates as dd.MM.yyyy (no last day for an order of
// no days), the duration in days, the colour by the name the colour box
// shows; semicolons, RFC 4180 quoting, UTF-8 with a byte-order mark, CR LF.
// A group or name that a spreadsheet would take for a formula (it begins with
// "=", "+", "-", "@", a tab or a CR) gets an apostrophe in front, which
// readOrderCsv takes away again.
QByteArray ordersCsv(const QList<PlanOrder>& orders);

// The spreadsheet text of a group or name, and back.
QByteArray csvTextCell(const QByteArray& text);
QByteArray textOfCsvCell(const QByteArray& cell);

} // namespace korvelund
