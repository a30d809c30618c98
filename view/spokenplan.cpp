/*
 * Puts the German phrases for the plan's day cells, date columns and rows together from the table,
 * the clashes, the calendar and the order attributes. Each public text starts from a date, a label
 * or a list of orders. The private helpers add notes that are either empty or begin with ", ", so
 * they can be strung together without checks. Column 0 holds the labels and the days start at
 * column 1. Nothing is stored between calls, so a text follows the current state of the document.
 */
#include "spokenplan.h"

#include "dayinfo.h"
#include "lateorders.h"
#include "orderlabel.h"
#include "orderlinks.h"
#include "planclashes.h"
#include "plandocument.h"
#include "plantooltips.h"
#include "workcalendar.h"

#include <QStringList>

namespace korvelund {

namespace {

// "an 1 Tag", "an 2 Tagen".
QString onDays(int count) {
    return count == 1 ? QStringLiteral("an 1 Tag") : QStringLiteral("an %1 Tagen").arg(count);
}

// "Presse: Gehäuse links"; a label without a group is its name alone.
QString orderTitle(const PlanTable& table, int row) {
    const QByteArray& label = table.cell(0, row);
    // The '|' parts the group from the name; orderName() deals with labels that lack it. The group
    // can still turn out empty below, and then no ": " is spoken.
    if (label.isEmpty() || !label.contains('|'))
        return orderName(table, row);
    const QString group = shortText(labelGroup(label));
    const QString name = shortText(labelName(label));
    return group.isEmpty() ? name : group + QStringLiteral(": ") + name;
}

} // namespace

// Only references and a bare pointer are kept, so the document, the clashes and the calendar must
// outlive this object.
SpokenPlan::SpokenPlan(const PlanDocument& document, const PlanClashes& clashes,
                       const WorkCalendar* calendar)
    : m_document(document)
    , m_table(document.table())
    , m_clashes(clashes)
    , m_calendar(calendar) {}

QString SpokenPlan::day(QDate date, const DateText& dates) {
    // Fixed, not the locale's: the program speaks German whatever the system's language.
    static const char* const Weekdays[] = {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
    // dayOfWeek() is 0 for an invalid date, which would read before the start of the array.
    if (!date.isValid())
        return {};
    // Qt counts Monday as 1 and Sunday as 7: 04.01.2027 gives 1, so index 0, "Mo.".
    return QString::fromLatin1(Weekdays[date.dayOfWeek() - 1]) + u' ' + dates.toText(date);
}

const WorkCalendar* SpokenPlan::calendarOfRow(int row) const {
    // Without a row that can name a group the general calendar is used; a null calendar is passed
    // on as null, which dayNotes() accepts.
    if (!m_calendar || row < 1 || row >= m_table.rowCount())
        return m_calendar;
    // The result points into what m_calendar hands out, so the caller must not delete it.
    return &m_calendar->forGroup(QString::fromUtf8(labelGroup(m_table.cell(0, row))));
}

QString SpokenPlan::dayNotes(QDate date, const WorkCalendar* calendar) const {
    if (!calendar)
        return {};
    // The order is fixed: holidays, then closures, then downtimes, each only when the day has
    // some.
    const CalendarDay day = calendar->day(date);
    QString notes;
    if (!day.holidays.isEmpty())
        notes += QStringLiteral(", Feiertag: ") + day.holidays.join(QStringLiteral(", "));
    if (!day.closures.isEmpty()) {
        // A closure called "Betriebsruhe" is said once.
        QStringList texts = day.closures;
        // Closures without a text add no words but still count as a closure: "", "Betriebsruhe"
        // and "Inventur" give ", Betriebsruhe: Inventur", while "" alone gives ", Betriebsruhe".
        texts.removeAll(QString());
        texts.removeAll(QStringLiteral("Betriebsruhe"));
        notes += texts.isEmpty()
                     ? QStringLiteral(", Betriebsruhe")
                     : QStringLiteral(", Betriebsruhe: ") + texts.join(QStringLiteral(", "));
    }
    if (!day.downtimes.isEmpty()) {
        // Only in the rows of the group whose downtime it is.
        QStringList texts = day.downtimes;
        // As with closures, a downtime without a text is still announced, by its group alone.
        texts.removeAll(QString());
        const QString who = QStringLiteral(", Stillstand ") + calendar->group();
        notes +=
            texts.isEmpty() ? who : who + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
    }
    return notes;
}

QString SpokenPlan::orderNotes(int row) const {
    // Id 0 stands for a row without an order, which has nothing to add.
    const OrderId id = m_document.orderId(row);
    if (id == 0)
        return {};
    const OrderAttributes attributes = m_document.attributes(id);
    QString notes;
    // Progress of 0 is left unsaid. The second percent sign has no digit after it, so arg() leaves
    // it alone: 40 gives ", 40 % fertig".
    if (attributes.progress > 0)
        notes += QStringLiteral(", %1 % fertig").arg(attributes.progress);
    if (attributes.dueDate.isValid())
        notes += QStringLiteral(", Liefertermin ") + day(attributes.dueDate, m_document.dates());
    // Late, with the reason the tool tip gives: what the mark beside the label shows.
    const Lateness lateness = orderLateness(orderLastDay(m_document, row), attributes,
                                            m_document.today(), calendarOfRow(row));
    if (lateness.isLate())
        notes += QStringLiteral(", verspätet: ") + latenessText(lateness, m_document.dates());
    // The links, as the tool tip names them.
    const OrderLinks links(m_table, m_document.allAttributes());
    // Predecessors come as links and successors as bare ids; both are turned into rows first,
    // because orderName() works on rows.
    QStringList before;
    for (const OrderLink& link : links.predecessorsOf(id))
        before << orderName(m_table, m_table.rowOfOrder(link.predecessor));
    if (!before.isEmpty())
        notes += QStringLiteral(", Vorgänger: ") + before.join(QStringLiteral(", "));
    QStringList after;
    for (const OrderId successor : links.successorsOf(id))
        after << orderName(m_table, m_table.rowOfOrder(successor));
    if (!after.isEmpty())
        notes += QStringLiteral(", Nachfolger: ") + after.join(QStringLiteral(", "));
    return notes;
}

QString SpokenPlan::dayCellName(int col, int row) const {
    const QDate date = dateOfColumn(m_document.baseDate(), col);
    QString text = day(date, m_document.dates());
    if (date == m_document.today())
        text += QStringLiteral(", heute");
    // A free cell ends here: it has no bar, no clashes and no order notes, even if the row's order
    // has days elsewhere.
    if (!m_table.isOccupied(col, row)) {
        text += QStringLiteral(", frei");
        return text + dayNotes(date, calendarOfRow(row));
    }
    // The bar is the unbroken run of occupied day cells around the column.
    int first = col;
    // Stops at column 1, since column 0 is the label and not a day.
    while (first > 1 && m_table.isOccupied(first - 1, row))
        --first;
    int last = col;
    while (last + 1 < m_table.colCount() && m_table.isOccupied(last + 1, row))
        ++last;
    // Both ends of the bar count: with days in columns 3 to 7, column 4 is "Tag 2 von 5".
    text += QStringLiteral(", %1, Tag %2 von %3")
                .arg(orderTitle(m_table, row))
                .arg(col - first + 1)
                .arg(last - first + 1);
    if (m_clashes.clashes(col, row)) {
        QStringList others;
        for (int other : m_clashes.rowsClashingWith(col, row))
            others << orderName(m_table, other);
        text += QStringLiteral(", Überschneidung mit ") + others.join(QStringLiteral(", "));
    }
    // What concerns the order comes before what concerns the day, so the holiday or downtime is
    // heard last.
    return text + orderNotes(row) + dayNotes(date, calendarOfRow(row));
}

QString SpokenPlan::dayCellDescription(int col, int row) const {
    const QString summary = dayInfo(m_table, col, row, m_document.baseDate(), m_document.dates());
    const QStringList orders = dayOrderLines(m_table, col);
    // The separator is added only when orders follow, so the summary does not end in a stray "; ".
    return orders.isEmpty() ? summary
                            : summary + QStringLiteral("; ") + orders.join(QStringLiteral("; "));
}

QString SpokenPlan::columnName(int col) const {
    const QDate date = dateOfColumn(m_document.baseDate(), col);
    QString text = day(date, m_document.dates());
    if (date == m_document.today())
        text += QStringLiteral(", heute");
    // A column belongs to no single row, so the general calendar is used here instead of a group's
    // own.
    return text + dayNotes(date, m_calendar);
}

QString SpokenPlan::columnDescription(int col) const {
    const QStringList orders = dayOrderLines(m_table, col);
    return orders.isEmpty() ? QStringLiteral("Keine Aufträge") : orders.join(QStringLiteral("; "));
}

QString SpokenPlan::rowName(int row) const {
    const QByteArray& label = m_table.cell(0, row);
    return label.isEmpty() ? QStringLiteral("frei") : shortText(label);
}

QString SpokenPlan::rowDescription(int row) const {
    QString text;
    if (const int count = m_clashes.clashDays(row); count > 0)
        text = QStringLiteral(", Überschneidungen %1").arg(onDays(count));
    // Either part may be missing, which is why both carry a leading ", ": the clashes alone, the
    // notes alone or both in turn.
    text += orderNotes(row);
    // ", Überschneidungen an 2 Tagen, 40 % fertig" loses its first two characters; an empty text
    // stays empty.
    return text.mid(2); // without the first ", "
}

} // namespace korvelund
