#pragma once

#include "dayspan.h"
#include "planclashes.h"
#include "plantable.h"

#include <QByteArray>
#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>
#include <optional>

class QMouseEvent;

namespace korvelund {

class PlanGrid;

// Moving an order's bar with the mouse: press on a bar's days and drag to
// move it, press near its first or last day to move that end, press on a
// free row's days and drag to draw a new bar. The bar follows the pointer
// live (only its row repaints) with a tool tip of its first and last day and
// duration; near the viewport's edge the plan scrolls by itself; Escape puts
// everything back. A bar moved past the plan's first day (the pointer left of
// it) starts before it: a running order. A drag from a bar's last day onto
// another row's bar links the two: the second follows the first. The
// gesture changes nothing: on release it asks for the change (rescheduled,
// drawn, linked), which the window runs as a command.
class OrderDrag : public QObject {
    Q_OBJECT
public:
    // What a press would take hold of.
    enum class Grab { None, Move, FirstDay, LastDay, Draw };

    // Pixels an end can be grabbed by, however narrow a day is.
    static constexpr int MinimumGrabZone = 5;
    // Pixels from the viewport's edge where the plan scrolls by itself.
    static constexpr int ScrollMargin = 24;

    explicit OrderDrag(PlanGrid& grid);
    ~OrderDrag() override;

    // Off (a plan that cannot be changed), the grid behaves as without it.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The colour code a bar being drawn shows until it is applied.
    void setNewOrderCode(const QByteArray& code) { m_newOrderCode = code; }

    // What a press at `position` (in the viewport's coordinates) would take.
    Grab grabAt(const QPoint& position) const;
    // The pointer over each kind of grab (also while held).
    QCursor cursorFor(Grab grab) const;

    Grab grab() const { return m_grab; }
    int row() const { return m_row; }
    // The days the bar covers as the drag stands.
    DaySpan span() const { return m_span; }
    // The tool tip during the drag: first day, last day and duration.
    QString toolTipText() const;

Q_SIGNALS:
    // A press is about to draw on a free row (before the grid takes it).
    void drawPressed();
    // Released: the order of `row` is to cover `span`.
    void rescheduled(korvelund::SpanChange change, int row, korvelund::DaySpan span);
    // Released: a new order is to be drawn over `span` on the free row `row`.
    void drawn(int row, korvelund::DaySpan span);
    // Released over another bar: the order of `successorRow` is to follow
    // the order of `predecessorRow`.
    void linked(int predecessorRow, int successorRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool press(const QMouseEvent& event);
    bool move(const QMouseEvent& event);
    bool release();
    bool start();
    void follow(const QPoint& position);
    void cancel();
    void finish();
    void autoScroll();
    void showHoverCursor(const QPoint& position);
    // The day column under x in the viewport, also outside it.
    int dayColumnAt(int x) const;
    int lastColumn() const;
    // The row of another order whose bar lies under `position`, while the
    // last day is held; 0 for none.
    int linkTargetAt(const QPoint& position) const;

    PlanGrid& m_grid;
    bool m_enabled = true;
    QByteArray m_newOrderCode = QByteArrayLiteral("0");

    // The press, and from the first real move on, the drag.
    Grab m_grab = Grab::None;
    int m_row = 0;
    int m_pressColumn = 0;
    QPoint m_pressPosition;
    QPoint m_lastPosition;
    bool m_active = false;
    DaySpan m_original;
    DaySpan m_span;
    int m_linkTarget = 0; // the row the last day was dragged onto
    // The plan with the bar as the drag stands, painted instead of the plan.
    PlanTable m_preview{1, 1};
    std::optional<PlanClashes> m_previewClashes;
    QTimer m_scrollTimer;
    QCursor m_firstDayCursor;
    QCursor m_lastDayCursor;
    Grab m_shownCursor = Grab::None;
    std::unique_ptr<QObject> m_escapeCatcher;
};

} // namespace korvelund
