#pragma once

#include "planorders.h"

#include <QByteArray>
#include <QStringList>

namespace korvelund {

// The columns every spreadsheet of orders names, in their order.
const QStringList& orderCsvColumns();
// The columns a spreadsheet may name besides: the order's number, how far
// along it is and its due date, in the order written.
const QString& numberCsvColumn();   // "Nr."
const QString& progressCsvColumn(); // "Fertig"
const QString& dueDateCsvColumn();  // "Liefertermin"

// The orders as a spreadsheet file for German spreadsheet programs: a header
// line "Nr.;Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;Fertig;
// Liefertermin", one line per order in the given order; the number empty
// for an order without one, dates as dd.MM.yyyy (no last day for an order
// of no days, no due date for an order without), the duration in days, the
// colour by the name the colour box shows, "Fertig" in percent without the
// sign; semicolons, RFC 4180 quoting, UTF-8 with a byte-order mark, CR LF.
// A group or name that a spreadsheet would take for a formula (it begins with
// "=", "+", "-", "@", a tab or a CR) gets an apostrophe in front, which
// readOrderCsv takes away again.
QByteArray ordersCsv(const QList<PlanOrder>& orders);

// The spreadsheet text of a group or name, and back.
QByteArray csvTextCell(const QByteArray& text);
QByteArray textOfCsvCell(const QByteArray& cell);

} // namespace korvelund
