/*
 * Builds a calendar text with one all-day event for each order that has a duration. The time
 * stamp, the escaped plan name and the event ids are worked out once before the loop, and each
 * output line goes through one lambda that folds and ends it.
 */
#include "ordercalendar.h"

#include "colornames.h"
#include "decimaltext.h"
#include "icalendartext.h"
#include "ordereventids.h"

namespace korvelund {

namespace {

QByteArray dateValue(QDate date) {
    return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

QString durationText(int days) {
    return days == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(days);
}

} // namespace

QByteArray ordersCalendar(const QList<PlanOrder>& orders, const ExportCaption& caption) {
    const QDateTime exportedAt =
        caption.exportedAt.isValid() ? caption.exportedAt : QDateTime::currentDateTime();
    // The Z in the pattern is literal text, so the time must be converted to UTC first: 14:05 at
    // UTC+1 is written as T130500Z.
    const QByteArray stamp =
        exportedAt.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    const QByteArray planName = calendarText(caption.planName);
    // Made from the full list, including orders skipped below, so that ids[i] belongs to
    // orders[i].
    const QStringList ids = orderEventIds(orders, caption.planName);

    QByteArray calendar;
    const auto line = [&calendar](const QByteArray& text) { calendar += foldedContentLine(text); };
    line("BEGIN:VCALENDAR");
    line("VERSION:2.0");
    line("PRODID:-//Korvelund//Auftragsplaner//DE");
    line("CALSCALE:GREGORIAN");
    line("NAME:" + planName);
    line("X-WR-CALNAME:" + planName);
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const PlanOrder& order = orders[i];
        if (order.duration <= 0)
            continue; // an event takes at least one day
        const QString group = QString::fromUtf8(order.group);
        line("BEGIN:VEVENT");
        line("UID:" + ids[i].toLatin1());
        line("DTSTAMP:" + stamp);
        line("DTSTART;VALUE=DATE:" + dateValue(order.firstDay));
        // The end date is exclusive: three days from 2 March end on 5 March, and 4 March is the
        // last one occupied.
        line("DTEND;VALUE=DATE:" + dateValue(order.firstDay.addDays(order.duration)));
        line("SUMMARY:" + calendarText(QString::fromUtf8(order.name)));
        if (!group.isEmpty())
            line("CATEGORIES:" + calendarText(group));
        QString description = QStringLiteral("Dauer: ") + durationText(order.duration);
        // A real line break, which calendarText() escapes below; escaping it here as well would
        // double the backslash.
        if (!group.isEmpty())
            description.prepend(QStringLiteral("Gruppe: %1\n").arg(group));
        line("DESCRIPTION:" + calendarText(description));
        // A colour code that does not read as a number leaves the line out.
        if (const std::optional<int> code = toDecimalInt(QString::fromLatin1(order.colorCode)))
            line("COLOR:" + cssColorName(*code).toLatin1());
        line("END:VEVENT");
    }
    line("END:VCALENDAR");
    return calendar;
}

} // namespace korvelund
