#include "plantooltips.h"

#include "lateorders.h"
#include "orderlabel.h"
#include "plandocument.h"
#include "workcalendar.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <map>

namespace korvelund {

namespace {

// Labels are shown in tool tips only this far.
constexpr int MaxLabelCharacters = 200;

QString shortText(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes.left(MaxLabelCharacters * 4));
    if (text.size() > MaxLabelCharacters)
        text = text.left(MaxLabelCharacters) + QChar(0x2026);
    return text;
}

QString dayWithWeekday(QDate date, const DateText& dates) {
    return QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') +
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
    const CalendarDay day = calendar.day(date);
    QStringList lines;
    if (!day.holidays.isEmpty())
        lines << QStringLiteral("Feiertag: %1").arg(day.holidays.join(QStringLiteral(", ")));
    if (!day.closures.isEmpty()) {
        QStringList texts = day.closures;
        texts.removeAll(QString());
        lines << (texts.isEmpty() ? QStringLiteral("Betrieb geschlossen")
                                  : QStringLiteral("Betrieb geschlossen: %1")
                                        .arg(texts.join(QStringLiteral(", "))));
    }
    return lines;
}

QString orderName(const PlanTable& table, int row) {
    const QByteArray& label = table.cell(0, row);
    if (label.isEmpty())
        return QStringLiteral("Zeile %1").arg(row);
    return shortText(labelName(label));
}

} // namespace

QString barToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                   int row, const DateText& dates, const WorkCalendar* calendar) {
    // The bar is the unbroken run of occupied day cells around the column.
    int first = col;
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
    QString duration = QStringLiteral("Dauer: %1").arg(days(last - first + 1));
    if (calendar)
        duration += QStringLiteral(", davon %1")
                        .arg(workingDays(calendar->workingDays(dateOfColumn(baseDate, first),
                                                               dateOfColumn(baseDate, last))));
    lines << duration;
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
    lines << QStringLiteral("%1, %2, KW %3")
                 .arg(QLocale().dayName(date.dayOfWeek()), dates.toText(date))
                 .arg(date.weekNumber());
    if (calendar)
        lines << freeDayLines(*calendar, date);

    QCollator compare(collator);
    compare.setCaseSensitivity(Qt::CaseInsensitive);
    // Groups in the order of the group sort; within a group, the rows' order.
    std::vector<std::pair<QString, QStringList>> groups;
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
                it = groups.end() - 1;
            }
            it->second << orderName(table, row);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
        return compare.compare(a.first, b.first) < 0;
    });
    if (groups.empty())
        lines << QStringLiteral("Keine Aufträge");
    for (const auto& [group, names] : groups) {
        const QString title = group.isEmpty() ? QStringLiteral("Ohne Gruppe") : group;
        lines << QStringLiteral("%1: %2").arg(title, names.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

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
    if (id == 0)
        return lines;
    const OrderAttributes known = plan.attributes(id);
    if (known.progress >= OrderAttributes::MaxProgress)
        lines << QStringLiteral("Fertig: 100 % (erledigt)");
    else if (known.progress > 0)
        lines << QStringLiteral("Fertig: %1 %").arg(known.progress);
    if (known.dueDate.isValid())
        lines << QStringLiteral("Liefertermin: %1").arg(dayWithWeekday(known.dueDate, dates));
    const Lateness lateness = orderLateness(orderLastDay(plan, row), known, plan.today(), calendar);
    if (lateness.isLate())
        lines << QStringLiteral("Verspätet: %1").arg(latenessText(lateness, dates));
    return lines;
}

QString planToolTip(const PlanTable& table, const PlanClashes& clashes, QDate baseDate, int col,
                    int row, const DateText& dates, const WorkCalendar* calendar) {
    if (col <= 0 && row >= 1)
        return labelToolTip(table, clashes, row);
    if (row >= 1 && col >= 1 && table.isOccupied(col, row))
        return barToolTip(table, clashes, baseDate, col, row, dates, calendar);
    return dayToolTip(table, baseDate, col, dates, QCollator(), calendar);
}

} // namespace korvelund
