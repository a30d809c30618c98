#pragma once

#include "planorders.h"

#include <QByteArray>
#include <QStringList>

namespace korvelund {

// The columns of the orders' spreadsheet, in their order.
const QStringList& orderCsvColumns();
// The first of them, which a file must name; the others ("Nr.",
// "Vorgänger", "Fertig", "Liefertermin") may be missing (a file of an older
// version).
const QStringList& requiredOrderCsvColumns();

// The orders as a spreadsheet file for German spreadsheet programs: a header
// line "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;Nr.;Vorgänger;
// Fertig;Liefertermin", one line per order in the given order; dates as
// dd.MM.yyyy (no last day for an order of no days), the duration in days,
// the colour by the name the colour box shows, the order's number (none for
// an order without), the numbers of the orders it follows ("1,2+3": "+3" a
// lag of three working days), "Fertig" in percent without the sign, the due
// date (none for an order without); semicolons, RFC 4180 quoting, UTF-8 with
// a byte-order mark, CR LF.
// A group or name that a spreadsheet would take for a formula (it begins with
// "=", "+", "-", "@", a tab or a CR) gets an apostrophe in front, which
// readOrderCsv takes away again.
QByteArray ordersCsv(const QList<PlanOrder>& orders);

// The spreadsheet text of a group or name, and back.
QByteArray csvTextCell(const QByteArray& text);
QByteArray textOfCsvCell(const QByteArray& cell);

// The "Vorgänger" cell of an order's links: "1,2+3".
QByteArray predecessorsCell(const QList<OrderLink>& links);

} // namespace korvelund
