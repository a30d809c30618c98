#pragma once

#include <QDate>
#include <QString>

namespace korvelund {

class DateText;
class PlanClashes;
class PlanDocument;
class PlanTable;
class WorkCalendar;

// What a screen reader says for the plan's cells, in German. Each text is
// made when it is asked for (one cell at a time), never for the whole plan.
class SpokenPlan {
public:
    // `calendar` (holidays, closures, each group's downtime) may be null:
    // weekends only.
    SpokenPlan(const PlanDocument& document, const PlanClashes& clashes,
               const WorkCalendar* calendar);

    // A day cell: its day and what is on it, e.g.
    // "Mo. 04.01.2027, Presse: Gehäuse links, Tag 2 von 5" or
    // "Mi. 06.01.2027, frei, Feiertag: Heilige Drei Könige"; with clashes,
    // progress, the due date, lateness, the links, today, holidays, closures and the
    // row's group's downtime where they apply.
    QString dayCellName(int col, int row) const;
    // The summary the cursor field shows for the cell, and the orders
    // running that day by group.
    QString dayCellDescription(int col, int row) const;
    // A column of the date row: its day, today, holidays and closures.
    QString columnName(int col) const;
    // The orders running that day by group, or "Keine Aufträge".
    QString columnDescription(int col) const;
    // A row's label as shown (at most 200 characters), or "frei".
    QString rowName(int row) const;
    // What the label column shows besides the label: the clashing days,
    // and what the plan knows of the order (progress, due date, lateness).
    QString rowDescription(int row) const;

    // "Mo. 04.01.2027": the German weekday and the plan's date text.
    static QString day(QDate date, const DateText& dates);

private:
    // ", Feiertag: …", ", Betriebsruhe: …" and, in a calendar of a group,
    // ", Stillstand Presse: …" for a day of `calendar`.
    QString dayNotes(QDate date, const WorkCalendar* calendar) const;
    // The calendar of the days in `row`: its group's own where a downtime
    // names the group, else the workshop's.
    const WorkCalendar* calendarOfRow(int row) const;
    // ", 40 % fertig", ", Liefertermin …", ", verspätet: …", ", Vorgänger: …",
    // ", Nachfolger: …" for the order in `row`.
    QString orderNotes(int row) const;

    const PlanDocument& m_document;
    const PlanTable& m_table;
    const PlanClashes& m_clashes;
    const WorkCalendar* m_calendar;
};

} // namespace korvelund
