#include "ordercalendar.h"

#include "colornames.h"
#include "decimaltext.h"
#include "icalendartext.h"
#include "ordereventids.h"

#include <QHash>

namespace korvelund {

namespace {

QByteArray dateValue(QDate date) {
    return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

QString durationText(int days) {
    return days == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(days);
}

QString workingDaysText(int days) {
    return days == 1 ? QStringLiteral("1 Arbeitstag") : QStringLiteral("%1 Arbeitstage").arg(days);
}

// Group, duration, the orders it follows (`before`, by name) and what the
// plan knows of the order, a line each.
QString descriptionOf(const PlanOrder& order, const QStringList& before) {
    QStringList lines;
    if (!order.group.isEmpty())
        lines << QStringLiteral("Gruppe: %1").arg(QString::fromUtf8(order.group));
    lines << QStringLiteral("Dauer: ") + durationText(order.duration);
    if (!before.isEmpty())
        lines << QStringLiteral("Vorgänger: ") + before.join(QStringLiteral(", "));
    if (order.progress > 0)
        lines << QStringLiteral("Fertig: %1 %").arg(order.progress);
    if (order.dueDate.isValid())
        lines << QStringLiteral("Liefertermin: %1")
                     .arg(order.dueDate.toString(QStringLiteral("dd.MM.yyyy")));
    return lines.join(u'\n');
}

// Whether the plan tracks the order: its progress or a due date.
bool isTracked(const PlanOrder& order) {
    return order.progress > 0 || order.dueDate.isValid();
}

} // namespace

QByteArray ordersCalendar(const QList<PlanOrder>& orders, const ExportCaption& caption) {
    const QDateTime exportedAt =
        caption.exportedAt.isValid() ? caption.exportedAt : QDateTime::currentDateTime();
    const QByteArray stamp =
        exportedAt.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    const QByteArray planName = calendarText(caption.planName);
    const QStringList ids = orderEventIds(orders, caption.planName);

    QByteArray calendar;
    const auto line = [&calendar](const QByteArray& text) { calendar += foldedContentLine(text); };
    line("BEGIN:VCALENDAR");
    line("VERSION:2.0");
    line("PRODID:-//Korvelund//Auftragsplaner//DE");
    line("CALSCALE:GREGORIAN");
    line("NAME:" + planName);
    line("X-WR-CALNAME:" + planName);
    // An order's successors, whose events its RELATED-TO names.
    QHash<OrderId, QList<qsizetype>> successors;
    QHash<OrderId, qsizetype> indexOf;
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (orders[i].id != 0 && orders[i].duration > 0)
            indexOf.insert(orders[i].id, i);
    }
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (orders[i].duration <= 0)
            continue;
        for (const OrderLink& link : orders[i].predecessors) {
            if (indexOf.contains(link.predecessor))
                successors[link.predecessor].append(i);
        }
    }
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const PlanOrder& order = orders[i];
        if (order.duration <= 0)
            continue; // an event takes at least one day
        const QString group = QString::fromUtf8(order.group);
        line("BEGIN:VEVENT");
        line("UID:" + ids[i].toLatin1());
        line("DTSTAMP:" + stamp);
        line("DTSTART;VALUE=DATE:" + dateValue(order.firstDay));
        line("DTEND;VALUE=DATE:" + dateValue(order.firstDay.addDays(order.duration)));
        line("SUMMARY:" + calendarText(QString::fromUtf8(order.name)));
        if (!group.isEmpty())
            line("CATEGORIES:" + calendarText(group));
        QStringList before;
        for (const OrderLink& link : order.predecessors) {
            if (!indexOf.contains(link.predecessor))
                continue;
            QString name = QString::fromUtf8(orders[indexOf.value(link.predecessor)].name);
            if (link.lagDays > 0)
                name += QStringLiteral(" (+%1)").arg(workingDaysText(link.lagDays));
            before << name;
        }
        const QByteArray description = "DESCRIPTION:" + calendarText(descriptionOf(order, before));
        line(description);
        // Finish to start (RFC 9253): the event that has to end first names
        // the one that starts after it.
        for (const qsizetype successor : successors.value(order.id))
            line("RELATED-TO;RELTYPE=FINISHTOSTART:" + ids[successor].toLatin1());
        if (const std::optional<int> code = toDecimalInt(QString::fromLatin1(order.colorCode)))
            line("COLOR:" + cssColorName(*code).toLatin1());
        line("END:VEVENT");
        if (!isTracked(order))
            continue;
        // PERCENT-COMPLETE and DUE belong to a to-do (RFC 5545, 3.8.1.8 and
        // 3.8.2.3): a task beside the event, related to it, for the task
        // lists of calendar programs; an event reader passes it by.
        line("BEGIN:VTODO");
        line("UID:" + ids[i].toLatin1() + "-aufgabe");
        line("DTSTAMP:" + stamp);
        const QDate due =
            order.dueDate.isValid() ? order.dueDate : order.firstDay.addDays(order.duration);
        // A due date must lie after the start: one before it stands alone.
        if (due > order.firstDay)
            line("DTSTART;VALUE=DATE:" + dateValue(order.firstDay));
        line("DUE;VALUE=DATE:" + dateValue(due));
        line("SUMMARY:" + calendarText(QString::fromUtf8(order.name)));
        if (!group.isEmpty())
            line("CATEGORIES:" + calendarText(group));
        line(description);
        line("PERCENT-COMPLETE:" + QByteArray::number(order.progress));
        line(order.progress >= 100 ? QByteArray("STATUS:COMPLETED")
             : order.progress > 0  ? QByteArray("STATUS:IN-PROCESS")
                                   : QByteArray("STATUS:NEEDS-ACTION"));
        line("RELATED-TO:" + ids[i].toLatin1());
        line("END:VTODO");
    }
    line("END:VCALENDAR");
    return calendar;
}

} // namespace korvelund
