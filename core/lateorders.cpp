/*
 * Judges whether orders are late and puts the reasons into words. lateOrders walks the rows of a
 * plan, takes each order's last day from its day cells and passes it with the order's attributes
 * to orderLateness, which tests the due date and the progress independently. A valid date in the
 * result marks a reason as given, and latenessText relies on those dates to choose its sentences.
 */
#include "lateorders.h"

#include "datetext.h"
#include "dayspan.h"
#include "orderlabel.h"
#include "plandocument.h"
#include "workcalendar.h"

namespace korvelund {

namespace {

QString counted(int count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

Lateness orderLateness(QDate lastDay, const OrderAttributes& attributes, QDate today,
                       const WorkCalendar* calendar) {
    Lateness lateness;
    if (!lastDay.isValid())
        return lateness;
    const QDate due = attributes.dueDate;
    if (due.isValid() && lastDay > due) {
        // Static, so the fallback calendar is built once, on the first late order that needs it.
        static const WorkCalendar nationwide;
        const WorkCalendar& days = calendar ? *calendar : nationwide;
        lateness.dueDate = due;
        // Counting starts the day after the due date. Due on a Friday with the last day on the
        // Monday after, and no holiday between: 1 working day, but 3 days in daysPastDue.
        lateness.workingDaysPastDue = days.workingDays(due.addDays(1), lastDay);
        lateness.daysPastDue = static_cast<int>(due.daysTo(lastDay));
    }
    // An order whose last day is today still has that day to finish. From tomorrow on it is
    // overdue at 99 %, but not at 100 %.
    if (today.isValid() && today > lastDay && attributes.progress < OrderAttributes::MaxProgress) {
        lateness.overdueLastDay = lastDay;
        lateness.progress = attributes.progress;
    }
    return lateness;
}

QString latenessText(const Lateness& lateness, const DateText& dates) {
    QStringList reasons;
    if (lateness.dueDate.isValid()) {
        // Past the due date on days off alone still counts, in days.
        const QString by =
            lateness.workingDaysPastDue > 0
                ? counted(lateness.workingDaysPastDue, QStringLiteral("Arbeitstag"),
                          QStringLiteral("Arbeitstage"))
                : counted(lateness.daysPastDue, QStringLiteral("Tag"), QStringLiteral("Tage"));
        // Both texts go into one arg call, so a percent sign in the first could not be taken for
        // the place of the second.
        reasons << QStringLiteral("Liefertermin %1 um %2 überschritten")
                       .arg(dates.toText(lateness.dueDate), by);
    }
    if (lateness.overdueLastDay.isValid())
        reasons << QStringLiteral("Letzter Tag %1 vorbei, erst %2 % fertig")
                       .arg(dates.toText(lateness.overdueLastDay))
                       .arg(lateness.progress);
    return reasons.join(QStringLiteral("; "));
}

QDate orderLastDay(const PlanDocument& plan, int row) {
    // The span holds table columns, so its last column becomes a date only by way of the plan's
    // base date.
    const DaySpan span = orderDaySpan(plan.table(), row);
    return span.isValid() ? dateOfColumn(plan.baseDate(), span.last) : QDate();
}

QList<LateOrder> lateOrders(const PlanDocument& plan, const WorkCalendar* calendar) {
    QList<LateOrder> late;
    const QDate today = plan.today();
    for (int row = 1; row < plan.table().rowCount(); ++row) {
        const OrderId id = plan.orderId(row);
        // Free rows carry the number 0 and have no attributes to judge.
        if (id == 0)
            continue;
        // Working days as the order's group works them (its downtime off).
        const WorkCalendar* days =
            calendar ? &calendar->forGroup(QString::fromUtf8(labelGroup(plan.table().cell(0, row))))
                     : nullptr;
        const Lateness lateness =
            orderLateness(orderLastDay(plan, row), plan.attributes(id), today, days);
        if (lateness.isLate())
            late.append({row, id, lateness});
    }
    return late;
}

} // namespace korvelund
