#pragma once

#include "exportcaption.h"
#include "planorders.h"

#include <QByteArray>

namespace korvelund {

// The orders as an iCalendar file (RFC 5545, UTF-8, CR LF): one all-day event
// per order that occupies at least one day, from its first day to the day
// after its last (DTSTART and DTEND as dates), the name as SUMMARY, the group
// as CATEGORIES, group, duration, predecessors, progress and due date as
// DESCRIPTION, the bar's colour as a CSS colour name (COLOR, RFC 7986), a
// UID that stays with the order (see orderEventIds) and the time of the
// export as DTSTAMP. The calendar is named after the plan. A link is told
// both ways: the event of the predecessor names its successor's with
// RELATED-TO;RELTYPE=FINISHTOSTART (RFC 9253; readers of RFC 5545 alone take
// it as a relation of unknown kind), the successor's DESCRIPTION names its
// predecessors ("Vorgänger: …"). An order with progress or a due date also
// gets a to-do (VTODO) related to its event, which carries them as
// PERCENT-COMPLETE, STATUS and DUE (the due date, else the day after the
// last day); a reader of the calendar's events passes it by.
QByteArray ordersCalendar(const QList<PlanOrder>& orders, const ExportCaption& caption);

} // namespace korvelund
