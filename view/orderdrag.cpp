/*
 * Turns mouse presses and moves on the grid's viewport into moving, stretching, drawing and
 * linking of order bars. A press only records what was grabbed; the first move past the drag
 * distance starts the drag, and later moves work out a new span from the original one and show it
 * on a copy of the table. The plan itself is not changed here: releasing emits at most one signal
 * with the outcome and then withdraws the preview, while cancelling withdraws it without one.
 * m_grab and m_active together tell idle, pressed and dragging apart.
 */
#include "orderdrag.h"

#include "datetext.h"
#include "orderlabel.h"
#include "plangrid.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace korvelund {

namespace {

// The pointer over one end of a bar: a stroke at the hot spot for the end,
// a stub of the bar on the side it lies, arrows both ways. The first day's
// and the last day's look like mirror images, so the user sees which end
// the mouse holds.
QCursor endCursor(bool firstDay) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Drawn twice, first in white and one pixel larger, then in black, so that a white rim keeps
    // the cursor visible on dark bars.
    const auto shape = [&](const QColor& colour, int grow) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRect(15 - grow, 6 - grow, 2 + 2 * grow, 20 + 2 * grow);
        // The stroke covers x 15 to 16; the stub covers 18 to 25 for the first day and, mirrored,
        // 6 to 13 for the last.
        const int stub = firstDay ? 18 : 6;
        painter.drawRect(stub - grow, 13 - grow, 8 + 2 * grow, 6 + 2 * grow);
        const QPolygon left{{1 - grow, 16}, {7 + grow, 10 - grow}, {7 + grow, 22 + grow}};
        const QPolygon right{{31 + grow, 16}, {25 - grow, 10 - grow}, {25 - grow, 22 + grow}};
        painter.drawPolygon(left);
        painter.drawPolygon(right);
    };
    shape(Qt::white, 1);
    shape(Qt::black, 0);
    painter.end();
    return QCursor(pixmap, 16, 16);
}

QString dayCount(int days) {
    return days == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(days);
}

// Escape anywhere in the program while a drag lasts.
class EscapeCatcher : public QObject {
public:
    explicit EscapeCatcher(std::function<void()> onEscape)
        : m_onEscape(std::move(onEscape)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt sends ShortcutOverride ahead of the key press. Accepting it keeps a shortcut on
        // Escape from taking the key; the callback waits for the KeyPress itself, so it runs once
        // per press.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            m_onEscape();
        return true;
    }

private:
    std::function<void()> m_onEscape;
};

// Rounds down where C++ rounds toward zero, so that columns go on evenly to the left of the first
// day: with divisor 20, -1 and -20 give -1, and -21 gives -2. The divisor must be positive.
int floorDivide(int value, int divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

OrderDrag::OrderDrag(PlanGrid& grid)
    : QObject(&grid)
    , m_grid(grid)
    , m_firstDayCursor(endCursor(true))
    , m_lastDayCursor(endCursor(false))
    , m_escapeCatcher(std::make_unique<EscapeCatcher>([this] { cancel(); })) {
    grid.viewport()->installEventFilter(this);
    m_scrollTimer.setInterval(30);
    connect(&m_scrollTimer, &QTimer::timeout, this, &OrderDrag::autoScroll);
}

void OrderDrag::setEnabled(bool enabled) {
    if (!enabled)
        cancel();
    m_enabled = enabled;
    // Must come after m_enabled is cleared: grabAt() then answers None for any point, and the grid
    // gets its own cursor back.
    if (!enabled)
        showHoverCursor(QPoint(-1, -1));
}

// Column 0 holds the labels, so this is also the number of day columns.
int OrderDrag::lastColumn() const {
    return m_grid.colCount() - 1;
}

// The result is not limited to the plan: it is below 1 left of the first day and above
// lastColumn() past the end, which callers have to check or make use of. With days 20 pixels wide
// and the grid scrolled by 40, x 10 gives 50 / 20 + 1 = column 3.
int OrderDrag::dayColumnAt(int x) const {
    const int width = std::max(m_grid.dayColumnWidth(), 1);
    // Column 1 starts at columnViewportPosition(0) (minus the scrolled part).
    return floorDivide(x - m_grid.columnViewportPosition(0), width) + 1;
}

OrderDrag::Grab OrderDrag::grabAt(const QPoint& position) const {
    const PlanTable* table = m_grid.picture().table();
    if (!m_enabled || !table || lastColumn() < 1)
        return Grab::None;
    const int modelRow = m_grid.rowAt(position.y());
    const int column = dayColumnAt(position.x());
    if (modelRow < 0 || column < 1 || column > lastColumn())
        return Grab::None;
    // The grid counts its rows from 0, the table has its header in row 0.
    const int row = modelRow + 1;
    if (table->isFreeRow(row))
        return Grab::Draw;
    const DaySpan span = orderDaySpan(*table, row);
    if (!span.isValid())
        return Grab::None;

    // The end day cells grab the ends, at least MinimumGrabZone pixels each;
    // the middle third of a short bar always moves it.
    const int width = std::max(m_grid.dayColumnWidth(), 1);
    const int left = m_grid.columnViewportPosition(span.first - 1);
    const int right = left + span.days() * width;
    // Were MinimumGrabZone 8, a one-day bar 20 pixels wide would begin with 20 inside, exceed a
    // third of its width and end at 6; a bar of five such days keeps the full 20.
    int inside = std::max(width, MinimumGrabZone);
    if (3 * inside > right - left)
        inside = (right - left) / 3;
    // What a short bar cannot give inside is added beyond its ends: with a zone of 8 and 6 pixels
    // inside, 2 more outside.
    const int outside = std::max(MinimumGrabZone - inside, 0);
    const int x = position.x();
    const bool nearFirst = x >= left - outside && x < left + inside;
    const bool nearLast = x >= right - inside && x < right + outside;
    if (nearFirst && nearLast)
        return x - left <= right - x ? Grab::FirstDay : Grab::LastDay;
    if (nearFirst)
        return Grab::FirstDay;
    if (nearLast)
        return Grab::LastDay;
    if (x >= left && x < right)
        return Grab::Move;
    return Grab::None;
}

OrderDrag::~OrderDrag() = default;

QCursor OrderDrag::cursorFor(Grab grab) const {
    switch (grab) {
    case Grab::Move:
        return Qt::SizeAllCursor;
    case Grab::FirstDay:
        return m_firstDayCursor;
    case Grab::LastDay:
        return m_lastDayCursor;
    case Grab::Draw:
    case Grab::None:
        break;
    }
    return Qt::ArrowCursor;
}

// Returns the row whose bar the dragged last day lies on. 0 can stand for none because row 0 is
// the header. The pointer must be on an occupied day of another order; the empty part of that
// order's row does not count.
int OrderDrag::linkTargetAt(const QPoint& position) const {
    const PlanTable* table = m_grid.picture().table();
    if (m_grab != Grab::LastDay || !table)
        return 0;
    const int row = m_grid.rowAt(position.y()) + 1;
    const int column = dayColumnAt(position.x());
    if (row < 1 || row == m_row || row >= table->rowCount() || column < 1 ||
        column >= table->colCount() || table->isFreeRow(row) || !table->isOccupied(column, row))
        return 0;
    return row;
}

QString OrderDrag::toolTipText() const {
    if (m_linkTarget > 0) {
        const PlanTable& table = *m_grid.picture().table();
        return QStringLiteral("„%1“ folgt auf „%2“")
            .arg(QString::fromUtf8(labelName(table.cell(0, m_linkTarget))),
                 QString::fromUtf8(labelName(table.cell(0, m_row))));
    }
    // An empty text makes QToolTip::showText() hide the tip.
    if (!m_span.isOrdered())
        return {};
    const QDate baseDate = m_grid.baseDate();
    const DateText dates;
    return QStringLiteral("Erster Tag: %1, letzter Tag: %2\nDauer: %3")
        .arg(dates.toText(dateOfColumn(baseDate, m_span.first)),
             dates.toText(dateOfColumn(baseDate, m_span.last)), dayCount(m_span.days()));
}

// Returning true keeps the event from the grid. The test for the viewport comes first, so the
// handlers never run for another object.
bool OrderDrag::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return watched == m_grid.viewport() && press(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return watched == m_grid.viewport() && move(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return watched == m_grid.viewport() &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && release();
    case QEvent::Leave:
        if (!m_active && m_grab == Grab::None)
            showHoverCursor(QPoint(-1, -1));
        return false;
    default:
        return false;
    }
}

bool OrderDrag::press(const QMouseEvent& event) {
    // A new press, with whatever button, drops a drag still under way.
    cancel();
    if (event.button() != Qt::LeftButton || event.modifiers() != Qt::NoModifier)
        return false;
    const QPoint position = event.position().toPoint();
    m_grab = grabAt(position);
    if (m_grab == Grab::None)
        return false;
    m_row = m_grid.rowAt(position.y()) + 1;
    m_pressColumn = dayColumnAt(position.x());
    m_pressPosition = position;
    m_lastPosition = position;
    // Sent on the press, before it is known whether a drag follows; a plain click on a free row
    // sends it too.
    if (m_grab == Grab::Draw)
        Q_EMIT drawPressed();
    // The grid takes the press as well: the cursor moves onto the order.
    return false;
}

bool OrderDrag::move(const QMouseEvent& event) {
    const QPoint position = event.position().toPoint();
    if (m_grab == Grab::None || !(event.buttons() & Qt::LeftButton)) {
        if (m_grab != Grab::None && !m_active)
            m_grab = Grab::None; // the button went up elsewhere
        showHoverCursor(position);
        return false;
    }
    // Kept for autoScroll(), which runs on a timer and has no event to take a position from.
    m_lastPosition = position;
    if (!m_active) {
        // A click that wobbles is no drag.
        if ((position - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return true;
        // When start() fails it has cleared m_grab, so the moves that follow only update the hover
        // cursor.
        if (!start())
            return true;
    }
    follow(position);
    return true;
}

bool OrderDrag::start() {
    const PlanTable* table = m_grid.picture().table();
    if (!table || m_row >= table->rowCount()) {
        m_grab = Grab::None;
        return false;
    }
    // The plan may have changed since the press (the field the user left).
    if (m_grab == Grab::Draw) {
        if (!table->isFreeRow(m_row)) {
            m_grab = Grab::None;
            return false;
        }
        // A drawn order begins as the single day that was pressed.
        m_original = {m_pressColumn, m_pressColumn};
    } else {
        m_original = orderDaySpan(*table, m_row);
        if (!m_original.isValid()) {
            m_grab = Grab::None;
            return false;
        }
    }
    m_active = true;
    // An empty span differs from any valid one, so the first follow() builds the preview even if
    // the bar has not moved yet.
    m_span = DaySpan();
    m_preview = *table;
    // Listens to the whole program only during a drag; finish() and cancel() both remove it again.
    qApp->installEventFilter(m_escapeCatcher.get());
    m_grid.viewport()->setCursor(m_grab == Grab::Move ? QCursor(Qt::ClosedHandCursor)
                                                      : cursorFor(m_grab));
    m_shownCursor = m_grab;
    return true;
}

// Shifts are counted from the press column and applied to the original span, not to the last
// preview, so going back restores the bar exactly. Days 3 to 5 grabbed at column 4 with the mouse
// now at column 6 ask for a shift of 2, that is days 5 to 7 if the limits allow it.
void OrderDrag::follow(const QPoint& position) {
    const int column = dayColumnAt(position.x());
    // A bar may start before the plan's first day (the plan then starts
    // earlier), as far back as the plan is long.
    const int firstColumn = 1 - lastColumn();
    // With 30 day columns firstColumn is -29, which leaves 30 columns, -29 to 0, ahead of the
    // plan's first.
    DaySpan span;
    switch (m_grab) {
    case Grab::Move:
        span = changedSpan(m_original, SpanChange::Move, column - m_pressColumn, lastColumn(),
                           firstColumn);
        break;
    case Grab::FirstDay:
        span = changedSpan(m_original, SpanChange::FirstDay, column - m_pressColumn, lastColumn(),
                           firstColumn);
        break;
    case Grab::LastDay:
        span = changedSpan(m_original, SpanChange::LastDay, column - m_pressColumn, lastColumn());
        break;
    case Grab::Draw:
        span = drawnSpan(m_pressColumn, column, lastColumn());
        break;
    case Grab::None:
        return;
    }

    const int width = m_grid.viewport()->width();
    const bool nearEdge = position.x() < ScrollMargin || position.x() >= width - ScrollMargin;
    // Started only when idle: start() on a running timer begins its interval anew, so steady mouse
    // moves near the edge would keep putting off the scrolling.
    if (nearEdge && !m_scrollTimer.isActive())
        m_scrollTimer.start();
    else if (!nearEdge)
        m_scrollTimer.stop();

    // The last day dragged onto another bar: a link, and the bar stays.
    const int target = linkTargetAt(position);
    if (target != m_linkTarget) {
        m_linkTarget = target;
        m_grid.viewport()->setCursor(target > 0 ? QCursor(Qt::DragLinkCursor) : cursorFor(m_grab));
    }
    if (target > 0)
        span = m_original;
    // Mouse moves within the same day leave the span as it is and only move the tooltip.
    if (span != m_span) {
        m_span = span;
        const PlanTable& table = *m_grid.picture().table();
        std::vector<QByteArray> cells = table.rowCells(m_row);
        const QByteArray code =
            m_grab == Grab::Draw ? m_newOrderCode : table.cell(m_original.first, m_row);
        // Begins at 1 to keep the label. A span may start before the plan; only its days inside
        // are filled, so -2 to 3 colours columns 1 to 3.
        for (int col = 1; col < static_cast<int>(cells.size()); ++col)
            cells[static_cast<size_t>(col)] =
                col >= span.first && col <= span.last ? code : QByteArray();
        m_preview.setRowCells(m_row, std::move(cells));
        // Worked out after the row is replaced, since the clashes have to match the previewed
        // bars. The grid then holds pointers to both members until showPreview(nullptr, nullptr)
        // takes them back.
        m_previewClashes.emplace(m_preview);
        m_grid.showPreview(&m_preview, &*m_previewClashes);
        m_grid.updatePlanRow(m_row);
    }
    QToolTip::showText(m_grid.viewport()->mapToGlobal(position), toolTipText(), m_grid.viewport());
}

void OrderDrag::autoScroll() {
    if (!m_active) {
        m_scrollTimer.stop();
        return;
    }
    const int width = m_grid.viewport()->width();
    const int x = m_lastPosition.x();
    // The further past the margin, the faster; at least a day per step.
    const int depth = x < ScrollMargin ? x - ScrollMargin : x - (width - ScrollMargin - 1);
    // depth is negative at the left edge and positive at the right. With days 20 pixels wide, a
    // depth of 24 gives 3 * 20 + 20 = 80 pixels, four days per tick; the clamp ends this at nine
    // days.
    const int step = std::max(m_grid.dayColumnWidth(), 4) * std::clamp(depth / 8, -8, 8) +
                     (depth < 0 ? -m_grid.dayColumnWidth() : m_grid.dayColumnWidth());
    QScrollBar* bar = m_grid.horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before + step);
    // The pointer stands still, but another day now lies under it. At the end of the scroll range
    // the value stays and there is nothing to follow.
    if (bar->value() != before)
        follow(m_lastPosition);
}

bool OrderDrag::release() {
    if (m_grab == Grab::None)
        return false;
    // A press without a drag was a click; false lets the grid handle its release.
    if (!m_active) {
        m_grab = Grab::None;
        return false;
    }
    finish();
    return true;
}

void OrderDrag::finish() {
    // Copied before the state is cleared, and cleared before the signals go out, so that a
    // cancel() reached from a receiver finds no active drag.
    const Grab grab = m_grab;
    const int row = m_row;
    const DaySpan span = m_span;
    const DaySpan original = m_original;
    const int linkTarget = std::exchange(m_linkTarget, 0);
    // The preview stays until the change is made, so no frame shows the old bar.
    m_active = false;
    m_grab = Grab::None;
    m_scrollTimer.stop();
    qApp->removeEventFilter(m_escapeCatcher.get());
    QToolTip::hideText();
    if (linkTarget > 0) {
        // The dragged order comes first, then the one that is to follow it.
        Q_EMIT linked(row, linkTarget);
    } else if (span.isOrdered()) {
        // A bar brought back to its old days reports nothing.
        if (grab == Grab::Draw)
            Q_EMIT drawn(row, span);
        else if (span != original)
            Q_EMIT rescheduled(grab == Grab::Move       ? SpanChange::Move
                               : grab == Grab::FirstDay ? SpanChange::FirstDay
                                                        : SpanChange::LastDay,
                               row, span);
    }
    // The grid must let go of the preview before the clashes and the table it points to are
    // replaced. The 1 by 1 table frees the copy of the plan.
    m_grid.showPreview(nullptr, nullptr);
    m_previewClashes.reset();
    m_preview = PlanTable(1, 1);
    m_span = DaySpan();
    m_grid.updatePlanRow(row);
    showHoverCursor(m_grid.viewport()->mapFromGlobal(QCursor::pos()));
}

void OrderDrag::cancel() {
    m_scrollTimer.stop();
    // Without an active drag only a pending grab is forgotten, so press() and setEnabled() can
    // call this at any time.
    if (!m_active) {
        m_grab = Grab::None;
        return;
    }
    m_active = false;
    // With the grab gone while the button may still be down, later moves only hover and the
    // release reports nothing.
    m_grab = Grab::None;
    m_linkTarget = 0;
    qApp->removeEventFilter(m_escapeCatcher.get());
    QToolTip::hideText();
    m_grid.showPreview(nullptr, nullptr);
    m_previewClashes.reset();
    m_preview = PlanTable(1, 1);
    m_span = DaySpan();
    m_grid.updatePlanRow(m_row);
    showHoverCursor(QPoint(-1, -1));
}

void OrderDrag::showHoverCursor(const QPoint& position) {
    // A free row could be drawn on, but it counts as None here and so keeps the grid's own cursor.
    Grab grab = grabAt(position);
    if (grab == Grab::Draw)
        grab = Grab::None;
    if (grab == m_shownCursor)
        return;
    m_shownCursor = grab;
    if (grab == Grab::None)
        m_grid.viewport()->unsetCursor();
    else
        m_grid.viewport()->setCursor(cursorFor(grab));
}

} // namespace korvelund
