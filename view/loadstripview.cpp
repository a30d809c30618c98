/*
 * Paints one line of day loads per group beneath the plan grid and answers clicks and pointing on
 * it. The load is read afresh from the grid's picture for each paint, click and tooltip, and
 * positions come from mapping the grid's viewport into the strip, so a day has the same x in both.
 * Signals and filtered events of the grid trigger repaints; planChanged() first compares a
 * snapshot of what is shown and skips those that would change nothing.
 */
#include "loadstripview.h"

#include "datetext.h"
#include "groupload.h"
#include "loadstrip.h"
#include "planclashes.h"
#include "plandocument.h"
#include "plangrid.h"
#include "planmodel.h"
#include "planpainter.h"
#include "workcalendar.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace korvelund {

LoadStripView::LoadStripView(PlanGrid& grid, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid) {
    setObjectName(QStringLiteral("loadStrip"));
    setAccessibleName(QStringLiteral("Auslastung der Maschinen"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Qt no longer clears the background with this set, so paintEvent() has to fill the exposed
    // area before its first return.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&grid, &PlanGrid::planChanged, this, &LoadStripView::planChanged);
    // These repaint without the comparison in planChanged(): its snapshot holds neither dates nor
    // scroll position, so such a change would go unnoticed there.
    connect(&grid, &PlanGrid::daysChanged, this, qOverload<>(&QWidget::update));
    connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
    // The day width and the label column's width move the days.
    grid.viewport()->installEventFilter(this);
    grid.horizontalHeader()->installEventFilter(this);
    if (PlanModel* model = grid.planModel())
        connect(model, &PlanModel::dayWidthChanged, this, qOverload<>(&QWidget::update));
    // Sets the first height and snapshot. m_lines starts at -1, so even a load with 0 groups
    // counts as a change and gets its fixed height.
    planChanged();
}

QSize LoadStripView::sizeHint() const {
    return {m_grid.sizeHint().width(), loadStripHeight(m_grid.picture().groupLoad())};
}

// Two separate checks: the number of groups decides the height, the look of the lines decides the
// repaint.
void LoadStripView::planChanged() {
    const GroupLoad& load = m_grid.picture().groupLoad();
    const int lines = static_cast<int>(load.groups().size());
    if (lines != m_lines) {
        m_lines = lines;
        setFixedHeight(lines * LoadLineHeight);
        // Laid out at once, so that the grid is not painted twice, before
        // and after it makes room.
        if (parentWidget() && parentWidget()->layout())
            parentWidget()->layout()->activate();
    }
    // Only what shows otherwise repaints: a sort or a drag of a row moves
    // orders, not the load.
    std::vector<LineLook> shown;
    shown.reserve(load.groups().size());
    for (const GroupLoad::Group& group : load.groups())
        shown.push_back(
            {group.name, group.capacity, group.overloadedDays, group.counts, group.downtime});
    // Compared member by member and in group order, so two differing groups that swap places
    // repaint as well.
    if (shown == m_shown)
        return;
    m_shown = std::move(shown);
    update();
}

// Watches the grid's viewport and its horizontal header. It only looks on: the base class returns
// false, so the grid still gets the event.
bool LoadStripView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        update();
    return QWidget::eventFilter(watched, event);
}

// Mapped through global coordinates because the viewport is neither a child nor a parent of the
// strip.
int LoadStripView::daysLeft() const {
    return mapFromGlobal(m_grid.viewport()->mapToGlobal(QPoint(0, 0))).x();
}

// One past the last visible day pixel, so callers compare with < or subtract 1.
int LoadStripView::daysRight() const {
    return daysLeft() + m_grid.viewport()->width();
}

int LoadStripView::groupAt(const QPoint& position) const {
    const int line = position.y() / LoadLineHeight;
    return position.y() >= 0 && line < m_lines ? line : -1;
}

int LoadStripView::columnAt(const QPoint& position) const {
    if (position.x() < daysLeft() || position.x() >= daysRight())
        return -1;
    const int section = m_grid.columnAt(position.x() - daysLeft());
    // The grid's sections count days from 0, while column 0 of the plan table holds the labels:
    // section 0 is plan column 1.
    return section < 0 ? -1 : section + 1;
}

void LoadStripView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    PlanLook look = PlanLook::fromPalette(palette());
    look.calendar = m_grid.calendarShown();
    painter.fillRect(area, look.base);
    const PlanPicture& picture = m_grid.picture();
    const GroupLoad& load = picture.groupLoad();
    if (load.groups().empty() || !m_grid.planModel())
        return;
    PlanPaintSettings settings;
    settings.baseDate = picture.baseDate();
    settings.today = picture.today();
    settings.dayWidth = m_grid.dayColumnWidth();
    settings.font = font();
    settings.workCalendar = picture.workCalendar();
    settings.captions = &m_captions;

    const int left = daysLeft();
    const int right = daysRight();
    const int labelLeft = mapFromGlobal(m_grid.verticalHeader()->mapToGlobal(QPoint(0, 0))).x();
    if (area.left() < left) {
        // Saved and restored because the label clip and the shift to the header's left edge must
        // not carry over to the days, which are drawn in strip coordinates.
        painter.save();
        painter.setClipRect(QRect(0, 0, left, height()) & area);
        painter.translate(labelLeft, 0);
        paintLoadLabels(painter, load, settings, look, 0, left - labelLeft);
        painter.restore();
    }
    // An exposed area that begins in the label column starts at the first visible day instead. A
    // negative result means that no day lies there.
    const int first = m_grid.columnAt(std::max(area.left(), left) - left);
    if (first < 0 || area.right() < left)
        return;
    // right - 1 is the last pixel of the viewport. Where the days end before it, there is no
    // section under that pixel and the last one is taken.
    int last = m_grid.columnAt(std::min(area.right(), right - 1) - left);
    if (last < 0)
        last = m_grid.planModel()->columnCount() - 1;
    // A first day that is partly scrolled out has a negative viewport position; without the clip
    // it would paint over the names.
    painter.setClipRect(QRect(left, 0, right - left, height()) & area);
    // Sections become plan columns: first 0 and last 6 paint columns 1 to 7, starting at the left
    // edge of section 0.
    paintLoadDays(painter, load, settings, look, first + 1, last + 1,
                  left + m_grid.columnViewportPosition(first), 0);
}

void LoadStripView::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const int group = groupAt(position);
    const int column = columnAt(position);
    const PlanTable* table = m_grid.picture().table();
    if (event->button() != Qt::LeftButton || group < 0 || column < 0 || !table) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A row below 1 means no order to go to; the click is then used up and the grid's cursor
    // stays.
    const int row = m_grid.picture().groupLoad().firstRowAt(*table, group, column);
    if (row < 1)
        return;
    m_grid.setCurrentCell(column, row);
    m_grid.setFocus(Qt::MouseFocusReason);
}

// Beside the days, or without a valid base date, the text sums up the whole group; over a day it
// tells that day's load, downtime, holidays and closures, a line each.
QString LoadStripView::toolTipAt(const QPoint& position) const {
    const int group = groupAt(position);
    const PlanPicture& picture = m_grid.picture();
    const GroupLoad& load = picture.groupLoad();
    if (group < 0)
        return {};
    // groupAt() checks against m_lines, so the index holds only while planChanged() has followed
    // the last change of the groups.
    const GroupLoad::Group& each = load.groups()[size_t(group)];
    const QString name = each.name.isEmpty() ? QStringLiteral("Ohne Gruppe") : each.name;
    const int column = columnAt(position);
    if (column < 0 || !picture.baseDate().isValid())
        return QStringLiteral("%1: höchstens %2 %3 zugleich, an %4 Tagen überlastet")
            .arg(name)
            .arg(each.capacity)
            .arg(each.capacity == 1 ? QStringLiteral("Auftrag") : QStringLiteral("Aufträge"))
            .arg(each.overloadedDays);
    const QDate date = dateOfColumn(picture.baseDate(), column);
    const int count = load.count(group, column);
    QStringList lines;
    lines << QStringLiteral("%1, %2 %3")
                 .arg(name, QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat),
                      DateText().toText(date));
    QString orders = QStringLiteral("%1 von höchstens %2")
                         .arg(count == 1 ? QStringLiteral("1 Auftrag")
                                         : QStringLiteral("%1 Aufträge").arg(count))
                         .arg(each.capacity);
    // A full group is not overloaded: 2 orders with capacity 2 add nothing, 3 give "3 Aufträge von
    // höchstens 2: überlastet, ...".
    if (count > each.capacity)
        orders += QStringLiteral(": überlastet, ein Klick zeigt den ersten");
    lines << orders;
    if (load.isDowntime(group, column)) {
        // The group's downtime: a closure naming it, as its rows show it.
        const CalendarSettings settings =
            picture.document() ? picture.document()->calendar() : CalendarSettings();
        for (const Closure& downtime : std::as_const(settings.closures)) {
            if (downtime.isDowntime() && sameGroup(downtime.group, each.name) &&
                downtime.contains(date))
                lines << (downtime.text.isEmpty()
                              ? QStringLiteral("Stillstand")
                              : QStringLiteral("Stillstand: %1").arg(downtime.text));
        }
    }
    if (const WorkCalendar* calendar = picture.workCalendar()) {
        const CalendarDay day = calendar->day(date);
        for (const QString& holiday : day.holidays)
            lines << QStringLiteral("Feiertag: %1").arg(holiday);
        // One line, however many closures the day has.
        if (!day.closures.isEmpty())
            lines << QStringLiteral("Betrieb geschlossen");
    }
    return lines.join(QLatin1Char('\n'));
}

bool LoadStripView::event(QEvent* event) {
    // The text depends on the point, so it is made on request. An empty one hides a tip still
    // showing from an earlier point.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace korvelund
