#include "loadstrip.h"

#include "captiontexts.h"
#include "datetext.h"
#include "groupload.h"
#include "planlook.h"
#include "planpainter.h"
#include "workcalendar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace korvelund {

namespace {

// The smallest day that shows its count of orders.
constexpr int CountWidth = 14;

// What one day of a line looks like: days alike are painted as one run.
struct DayLook {
    QColor background;
    int height = 0; // of the load column, in px
    bool overloaded = false;
    bool operator==(const DayLook&) const = default;
};

} // namespace

int loadStripHeight(const GroupLoad& load) {
    return static_cast<int>(load.groups().size()) * LoadLineHeight;
}

void paintLoadDays(QPainter& painter, const GroupLoad& load, const PlanPaintSettings& settings,
                   const PlanLook& look, int firstColumn, int lastColumn, int x, int y) {
    firstColumn = std::max(firstColumn, 1);
    lastColumn = std::min(lastColumn, load.columnCount() - 1);
    if (lastColumn < firstColumn)
        return;
    const int dayWidth = settings.dayWidth;
    const auto xOf = [&](int col) { return x + (col - firstColumn) * dayWidth; };
    const int room = LoadLineHeight - 2; // a line of background above and below
    // The kind of each day in the workshop's calendar, found once for all lines.
    std::vector<DayKind> kinds;
    kinds.reserve(size_t(lastColumn - firstColumn + 1));
    for (int col = firstColumn; col <= lastColumn; ++col) {
        DayKind kind = DayKind::Working;
        if (look.calendar && settings.baseDate.isValid()) {
            const QDate date = dateOfColumn(settings.baseDate, col);
            kind = settings.workCalendar   ? settings.workCalendar->kind(date)
                   : date.dayOfWeek() >= 6 ? DayKind::Weekend
                                           : DayKind::Working;
        }
        kinds.push_back(kind);
    }
    // A group's downtime as its rows show it, where no holiday or closure of
    // the whole workshop lies (WorkCalendar's order of kinds); on the strip
    // with the calendar's details hidden too, as it is the machine's own.
    const auto kindOf = [&](int group, int col) {
        const DayKind kind = kinds[size_t(col - firstColumn)];
        return load.isDowntime(group, col) && (kind == DayKind::Working || kind == DayKind::Weekend)
                   ? DayKind::Downtime
                   : kind;
    };
    std::optional<CaptionTexts> forThisPaint;
    CaptionTexts& captions = settings.captions ? *settings.captions : forThisPaint.emplace();
    painter.save();
    QFont font = captionFont(settings.font);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(look.overloadText);
    for (int group = 0; group < static_cast<int>(load.groups().size()); ++group) {
        const int top = y + group * LoadLineHeight;
        const int capacity = load.groups()[size_t(group)].capacity;
        const auto lookOf = [&](int col) {
            DayLook day;
            day.background = look.freeDay(look.base, kindOf(group, col));
            const int count = load.count(group, col);
            day.overloaded = count > capacity;
            day.height = day.overloaded ? room : (room * count + capacity - 1) / capacity;
            return day;
        };
        int runStart = firstColumn;
        DayLook run = lookOf(firstColumn);
        const auto closeRun = [&](int end) {
            const QRect days(xOf(runStart), top, (end - runStart + 1) * dayWidth, LoadLineHeight);
            painter.fillRect(days, run.background);
            if (run.height > 0)
                painter.fillRect(
                    QRect(days.left(), top + 1 + room - run.height, days.width(), run.height),
                    run.overloaded ? look.overload : look.load);
        };
        for (int col = firstColumn + 1; col <= lastColumn; ++col) {
            const DayLook day = lookOf(col);
            if (day == run)
                continue;
            closeRun(col - 1);
            runStart = col;
            run = day;
        }
        closeRun(lastColumn);
        painter.fillRect(QRect(x, top + LoadLineHeight - 1, xOf(lastColumn + 1) - x, 1),
                         look.line.lighter(130));
        if (dayWidth < CountWidth)
            continue;
        for (int col = firstColumn; col <= lastColumn; ++col) {
            if (load.isOverloaded(group, col))
                captions.drawCentred(painter, QRect(xOf(col), top, dayWidth, LoadLineHeight - 1),
                                     QString::number(load.count(group, col)));
        }
    }
    painter.restore();
}

void paintLoadLabels(QPainter& painter, const GroupLoad& load, const PlanPaintSettings& settings,
                     const PlanLook& look, int y, int width) {
    painter.save();
    QFont font = captionFont(settings.font);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    painter.setPen(look.fixedText);
    for (int group = 0; group < static_cast<int>(load.groups().size()); ++group) {
        const GroupLoad::Group& each = load.groups()[size_t(group)];
        const QRect cell(0, y + group * LoadLineHeight, width, LoadLineHeight);
        painter.fillRect(cell, each.overloadedDays > 0 ? look.clashLabel : look.fixed);
        painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), look.line);
        painter.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), look.line);
        const QString name = each.name.isEmpty() ? QStringLiteral("Ohne Gruppe") : each.name;
        const QString text = QStringLiteral("%1 (max. %2)").arg(name).arg(each.capacity);
        // One line at its baseline, cut at the cell's edge: laying the text
        // out into a rectangle (and eliding it) cost more than the days.
        const QRect room = cell.adjusted(2, 0, -3, -1);
        painter.save();
        painter.setClipRect(room, Qt::IntersectClip);
        painter.drawText(QPointF(room.left(), room.top() + (room.height() - metrics.height()) / 2 +
                                                  metrics.ascent()),
                         text);
        painter.restore();
    }
    painter.restore();
}

} // namespace korvelund
