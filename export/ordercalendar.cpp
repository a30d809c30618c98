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
        QString description = QStringLiteral("Dauer: ") + durationText(order.duration);
        if (!group.isEmpty())
            description.prepend(QStringLiteral("Gruppe: %1\n").arg(group));
        QStringList before;
        for (const OrderLink& link : order.predecessors) {
            if (!indexOf.contains(link.predecessor))
                continue;
            QString name = QString::fromUtf8(orders[indexOf.value(link.predecessor)].name);
            if (link.lagDays > 0)
                name += QStringLiteral(" (+%1)").arg(workingDaysText(link.lagDays));
            before << name;
        }
        if (!before.isEmpty())
            description += QStringLiteral("\nVorgänger: ") + before.join(QStringLiteral(", "));
        line("DESCRIPTION:" + calendarText(description));
        // Finish to start (RFC 9253): the event that has to end first names
        // the one that starts after it.
        for (const qsizetype successor : successors.value(order.id))
            line("RELATED-TO;RELTYPE=FINISHTOSTART:" + ids[successor].toLatin1());
        if (const std::optional<int> code = toDecimalInt(QString::fromLatin1(order.colorCode)))
            line("COLOR:" + cssColorName(*code).toLatin1());
        line("END:VEVENT");
    }
    line("END:VCALENDAR");
    return calendar;
}

} // namespace korvelund
