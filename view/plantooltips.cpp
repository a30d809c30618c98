/*
 * Builds the German texts shown for a place in the plan, each as a list of lines that is joined at
 * the end. planToolTip picks the kind of text from the cell and first swaps the workshop's
 * calendar for that of the row's group where one is needed. Dates are worked out from the base
 * date and the column. Labels are shortened before they are shown, and the functions keep no state
 * between calls.
 */
#include "plantooltips.h"

#include "lateorders.h"
#include "orderlabel.h"
#include "orderlinks.h"
#include "plandocument.h"
#include "workcalendar.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <map>

namespace korvelund {

namespace {

QString dayWithWeekday(QDate date, const DateText& dates) {
    return DateText::weekdayName(date, QLocale::ShortFormat) + QLatin1Char(' ') +
           dates.toText(date);
}

QString days(int count) {
    return count == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(count);
}

QString workingDays(int count) {
    return count == 1 ? QStringLiteral("1 Arbeitstag")
                      : QStringLiteral("%1 Arbeitstage").arg(count);
}

// What kind of day off a day is, a line each: "Feiertag: Ostermontag",
// "Betrieb geschlossen: Inventur".
QStringList freeDayLines(const WorkCalendar& calendar, QDate date) {
    // Each kind of day off gets at most one line, with its texts joined by commas, so a day can
    // give up to three lines.
    const CalendarDay day = calendar.day(date);
    QStringList lines;
    if (!day.holidays.isEmpty())
        lines << QStringLiteral("Feiertag: %1").arg(day.holidays.join(QStringLiteral(", ")));
    if (!day.closures.isEmpty()) {
        QStringList texts = day.closures;
        // Closures without a text are dropped from the list but still count: if nothing remains,
        // the line says just that the workshop is closed. Downtimes below work the same way.
        texts.removeAll(QString());
        lines << (texts.isEmpty() ? QStringLiteral("Betrieb geschlossen")
                                  : QStringLiteral("Betrieb geschlossen: %1")
                                        .arg(texts.join(QStringLiteral(", "))));
    }
    if (!day.downtimes.isEmpty()) {
        QStringList texts = day.downtimes;
        texts.removeAll(QString());
        const QString who = QStringLiteral("Stillstand %1").arg(calendar.group());
        // Both values go into one arg call, which fills them in a single pass, so a "%2" inside a
        // group's name stays as it is.
        lines << (texts.isEmpty()
                      ? who
                      : QStringLiteral("%1: %2").arg(who, texts.join(QStringLiteral(", "))));
    }
    return lines;
}

} // namespace

QString shortText(const QByteArray& bytes) {
    // A UTF-8 character has at most 4 bytes, so 800 bytes are enough for 200 characters and a very
    // long label is not decoded in full. If the cut splits a character, the broken piece lies
    // beyond position 200 and is dropped below.
    QString text = QString::fromUtf8(bytes.left(MaxLabelCharacters * 4));
    if (text.size() > MaxLabelCharacters)
        text = text.left(MaxLabelCharacters) + QChar(0x2026);
    return text;
}

// The number is the plan row. As row 0 is the date row, the first order without a label is called
// "Zeile 1".
QString orderName(const PlanTable& table, int row) {
    const QByteArray& label = table.cell(0, row);
    if (label.isEmpty())
        return QStringLiteral("Zeile %1").arg(row);
    return shortText(labelName(label));
}

// Collects the groups in the order they are first met, then sorts them. If rows 1, 2 and 3 of the
// groups "Presse", "Biegen" and "presse" run that day, the result is a "Biegen" line with row 2
// and then a "Presse" line with rows 1 and 3.
QStringList dayOrderLines(const PlanTable& table, int col, const QCollator& collator) {
    QCollator compare(collator);
    // Set on a copy, as the caller's collator is const. Finding and sorting use the same
    // comparison, so spellings that differ only in case share one group, titled as first met.
    compare.setCaseSensitivity(Qt::CaseInsensitive);
    // Groups in the order of the group sort; within a group, the rows' order.
    std::vector<std::pair<QString, QStringList>> groups;
    // The label column and columns outside the plan have no orders and give an empty list.
    if (col >= 1 && col < table.colCount()) {
        for (int row = 1; row < table.rowCount(); ++row) {
            if (!table.isOccupied(col, row))
                continue;
            const QByteArray& label = table.cell(0, row);
            const QString group = label.isEmpty() ? QString() : shortText(labelGroup(label));
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& entry) {
                return compare.compare(entry.first, group) == 0;
            });
            if (it == groups.end()) {
                groups.emplace_back(group, QStringList());
                // Adding an entry can move the vector's storage, so the iterator is taken anew.
                it = groups.end() - 1;
            }
            it->second << orderName(table, row);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
        return compare.compare(a.first, b.first) < 0;
    });
    QStringList lines;
    for (const auto& [group, names] : groups) {
        const QString title = group.isEmpty() ? QStringLiteral("Ohne Gruppe") : group;
        lines << QStringLiteral("%1: %2").arg(title, names.join(QStringLiteral(", ")));
    }
    return lines;
}

namespace {

// The calendar of the orders of `row`'s group.
const WorkCalendar* calendarOfRow(const PlanTable& table, int row, const WorkCalendar* calendar) {
    // Without a calendar the result stays null, and a row that holds no order, such as the fixed
    // row, keeps the calendar passed in. The caller does not own the result.
    if (!calendar || row < 1 || row >= table.rowCount())
        return calendar;
    return &calendar->forGroup(QString::fromUtf8(labelGroup(table.cell(0, row))));
}

// "Vorgänger: Fräsen (+2 Arbeitstage), Biegen" and "Nachfolger: Lackieren".
QStringList linkLines(const PlanTable& table, int row,
                      const QMap<OrderId, OrderAttributes>& attributes) {
    // The links are built from the table and the attributes for each call, so they match the table
    // as it is now. They name orders by id, which rowOfOrder turns back into a row for the name.
    const OrderLinks links(table, attributes);
    const OrderId id = table.orderId(row);
    QStringList lines;
    QStringList before;
    for (const OrderLink& link : links.predecessorsOf(id)) {
        QString name = orderName(table, table.rowOfOrder(link.predecessor));
        // A lag of zero is left out, so the name stands alone.
        if (link.lagDays > 0)
            name += QStringLiteral(" (+%1)").arg(workingDays(link.lagDays));
        before << name;
    }
    if (!before.isEmpty())
        lines << QStringLiteral("Vorgänger: %1").arg(before.join(QStringLiteral(", ")));
    QStringList after;
    for (const OrderId successor : links.successorsOf(id))
        after << orderName(table, table.rowOfOrder(successor));
    if (!after.isEmpty())
        lines << QStringLiteral("Nachfolger: %1").arg(after.join(QStringLiteral(", ")));
    return lines;
}

} // namespace

// Expects an occupied day cell, which planToolTip checks first; the search for the bar's ends does
// not test the starting cell itself.
QString barToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                   int row, const DateText& dates, const WorkCalendar* workshop,
                   const QMap<OrderId, OrderAttributes>* attributes) {
    const WorkCalendar* calendar = calendarOfRow(table, row, workshop);
    // The bar is the unbroken run of occupied day cells around the column.
    int first = col;
    // Stops at column 1, because column 0 holds the label and is no day. With days 4 to 6 occupied
    // and the pointer on 5, the ends are 4 and 6.
    while (first > 1 && table.isOccupied(first - 1, row))
        --first;
    int last = col;
    while (last + 1 < table.colCount() && table.isOccupied(last + 1, row))
        ++last;

    const QByteArray& label = table.cell(0, row);
    QStringList lines;
    if (!label.isEmpty()) {
        lines << QStringLiteral("Gruppe: %1").arg(shortText(labelGroup(label)));
        lines << QStringLiteral("Auftrag: %1").arg(shortText(labelName(label)));
    } else {
        lines << orderName(table, row);
    }
    lines << QStringLiteral("Erster Tag: %1, letzter Tag: %2")
                 .arg(dayWithWeekday(dateOfColumn(baseDate, first), dates),
                      dayWithWeekday(dateOfColumn(baseDate, last), dates));
    // Both ends count, so days 4 to 6 last 3 days. The working days are counted over the same span
    // in the calendar of the row's group.
    QString duration = QStringLiteral("Dauer: %1").arg(days(last - first + 1));
    if (calendar)
        duration += QStringLiteral(", davon %1")
                        .arg(workingDays(calendar->workingDays(dateOfColumn(baseDate, first),
                                                               dateOfColumn(baseDate, last))));
    lines << duration;
    // A row without a label gets no link lines.
    if (attributes && !label.isEmpty())
        lines << linkLines(table, row, *attributes);
    // Asks for the pointed day only, so another day of the same bar can name other orders or none.
    const QList<int> others = clashes.rowsClashingWith(col, row);
    if (!others.isEmpty()) {
        QStringList names;
        for (int other : others)
            names << orderName(table, other);
        lines << QStringLiteral("Überschneidung am %1 mit: %2")
                     .arg(dates.toText(dateOfColumn(baseDate, col)),
                          names.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

QString dayToolTip(const PlanTable& table, QDate baseDate, int col, const DateText& dates,
                   const QCollator& collator, const WorkCalendar* calendar) {
    const QDate date = dateOfColumn(baseDate, col);
    QStringList lines;
    // The first arg call fills %1 and %2 together, and the second fills the %3 that is left. The
    // week is the ISO week, so 1 January 2027 shows KW 53.
    lines << QStringLiteral("%1, %2, KW %3")
                 .arg(DateText::weekdayName(date), dates.toText(date))
                 .arg(date.weekNumber());
    if (calendar)
        lines << freeDayLines(*calendar, date);

    const QStringList orders = dayOrderLines(table, col, collator);
    // The heading and any free-day lines always come before this, so the text is never empty.
    if (orders.isEmpty())
        lines << QStringLiteral("Keine Aufträge");
    lines << orders;
    return lines.join(QLatin1Char('\n'));
}

// An empty label ends with an empty text before the clashes are looked at. The count covers the
// whole row and not a single day.
QString labelToolTip(const PlanTable& table, const PlanClashes& clashes, int row) {
    const QByteArray& label = table.cell(0, row);
    if (label.isEmpty())
        return {};
    QString text = shortText(label);
    const int count = clashes.clashDays(row);
    if (count > 0)
        text += QStringLiteral("\nÜberschneidungen an %1").arg(days(count));
    return text;
}

QStringList orderStatusLines(const PlanDocument& plan, int row, const DateText& dates,
                             const WorkCalendar* calendar) {
    QStringList lines;
    const OrderId id = plan.orderId(row);
    // Id 0 stands for no order, so there is nothing to tell.
    if (id == 0)
        return lines;
    const OrderAttributes known = plan.attributes(id);
    // Tested from the top down: the maximum or more reads as done, a value between shows its
    // percentage, and 0 adds no line.
    if (known.progress >= OrderAttributes::MaxProgress)
        lines << QStringLiteral("Fertig: 100 % (erledigt)");
    else if (known.progress > 0)
        lines << QStringLiteral("Fertig: %1 %").arg(known.progress);
    if (known.dueDate.isValid())
        lines << QStringLiteral("Liefertermin: %1").arg(dayWithWeekday(known.dueDate, dates));
    // Compares the order's last day with its attributes as of the document's own today, in the
    // calendar of the order's group, so days off specific to that group are taken into account.
    const Lateness lateness = orderLateness(orderLastDay(plan, row), known, plan.today(),
                                            calendarOfRow(plan.table(), row, calendar));
    if (lateness.isLate())
        lines << QStringLiteral("Verspätet: %1").arg(latenessText(lateness, dates));
    return lines;
}

QString planToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                    int row, const DateText& dates, const WorkCalendar* calendar,
                    const QMap<OrderId, OrderAttributes>* attributes) {
    // Labels are dealt with first, so isOccupied below is asked only about order rows and day
    // columns. Whatever is left is described as a day.
    if (col <= 0 && row >= 1)
        return labelToolTip(table, clashes, row);
    if (row >= 1 && col >= 1 && table.isOccupied(col, row))
        return barToolTip(table, clashes, baseDate, col, row, dates, calendar, attributes);
    // A free day in an order's row names that group's downtime too.
    return dayToolTip(table, baseDate, col, dates, QCollator(),
                      calendarOfRow(table, row, calendar));
}

} // namespace korvelund
