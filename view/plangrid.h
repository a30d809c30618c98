#pragma once

#include "labelwidths.h"
#include "planpicture.h"

#include <QDate>
#include <QTableView>

#include <optional>

#include <utility>

class QAction;

namespace korvelund {

class PlanModel;

// The plan grid: plan cell (c, r) is model index (r - 1, c - 1); the fixed
// row 0 is the horizontal header and the label column 0 the vertical header,
// so both stay in view while the day cells scroll. It speaks in plan
// coordinates: a cursor (col, row) that always lies on a day cell, a
// signal for every cursor move, and cell mapping of
// pointer positions that also covers the fixed row and column. A click on a
// label puts the cursor on that row; a label dragged beyond the drag
// distance asks for the row to move.
class PlanGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeight = PlanRowHeight;

    explicit PlanGrid(QWidget* parent = nullptr);

    void setPlanModel(PlanModel* model);
    PlanModel* planModel() const { return m_model; }

    int colCount() const; // plan columns, label column included
    int rowCount() const; // plan rows, fixed row included
    // The cursor's plan cell (column, row); (1, 1) when none is set yet.
    QPoint currentCell() const;
    // Moves the cursor; the target is clamped to the day cells. A real move
    // emits cursorMoved with the new cell.
    void setCurrentCell(int col, int row);

    int dayColumnWidth() const;
    void setDayColumnWidth(int width);
    int labelColumnWidth() const;
    // The width of a label's first MeasuredLabelCharacters characters.
    int textWidth(const QByteArray& text) const;
    // The label column as wide as the widest label + 8 pixels, or
    // `minimumWidth` when that is wider; at most MaxLabelShare of the grid's
    // width (a longer label ends in "…", its tooltip shows it whole). From
    // then on it follows the grid's width.
    void fitLabelColumn(int minimumWidth = MinimumLabelColumnWidth);
    // The widest the label column may be at the grid's width now.
    int labelColumnCap() const;
    static constexpr int MinimumLabelColumnWidth = 24;
    static constexpr int LabelPadding = 8; // beside the widest label
    static constexpr double MaxLabelShare = 0.4;
    static constexpr int MeasuredLabelCharacters = 200;

    // The cell under a point in the grid's own coordinates. Points over the
    // headers map to row 0 or column 0, points past the last cell to the last
    // row or column.
    QPoint cellAt(const QPoint& position) const;
    // The rectangle of a cell in the grid's own coordinates.
    QRect cellRect(int col, int row) const;
    // Where a click on the label of `row` puts the cursor: the order's first
    // day, or for a row without days the cursor's day while it is on
    // screen, else the first day on screen.
    int labelClickColumn(int row) const;

    // The model's timeline: the store's base date and today.
    QDate baseDate() const { return m_picture.baseDate(); }
    QDate today() const { return m_picture.today(); }

    // Weekends, day numbers, weekday letters and week numbers in a taller
    // fixed row. Off, the grid draws only bars, today's marker and months.
    bool calendarShown() const { return m_picture.calendar(); }
    void setCalendarShown(bool shown);

    // The workshop's calendar: its holidays and closures are shaded like
    // weekends, named in the tool tips, and a bar's tool tip counts its
    // working days. Null: weekends only. Not owned; it must outlive the grid
    // or be replaced first. Set it again after changing it, to repaint.
    const WorkCalendar* workCalendar() const { return m_picture.workCalendar(); }
    void setWorkCalendar(const WorkCalendar* calendar);

    // "Heute" (Ctrl+T): scrolls today's column into view. The grid carries
    // it; a context menu may add it too.
    QAction* todayAction() const { return m_todayAction; }
    void scrollToToday();
    // Whether today's column lies wholly in the visible day cells.
    bool isTodayVisible() const;
    // The first and the last day whose column shows, wholly or in part.
    std::pair<QDate, QDate> shownDays() const;

    // The text the pointer shows over a point in the grid's own coordinates.
    QString toolTipAt(const QPoint& position) const;

    // What the grid and its headers paint from.
    const PlanPicture& picture() const { return m_picture; }

    // A change shown before it is made (a bar being dragged): the day cells
    // paint from `table` and `clashes` instead of the plan's; null for both
    // goes back to the plan. Neither is owned. Repaints nothing by itself.
    void showPreview(const PlanTable* table, const PlanClashes* clashes);
    // Repaints the day cells of plan row `row`, and nothing else.
    void updatePlanRow(int row) { updateRow(row - 1); }

Q_SIGNALS:
    // The cursor has moved onto the day cell (column, row).
    void cursorMoved(int column, int row);
    void pointerMoved(const QPoint& position);
    // The user dropped the row `fromRow` at `toRow`. The grid moves nothing
    // itself: moving a row is a command.
    void rowDragged(int fromRow, int toRow);
    // What the picture shows may differ: a row, the rows' order, the base
    // date, the calendar or what the plan knows of an order changed.
    void planChanged();
    // Every day column may look otherwise: the base date or the calendar
    // changed (besides planChanged).
    void daysChanged();

protected:
    // Typed characters do not search the cells (they hold colour codes).
    void keyboardSearch(const QString&) override {}
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Lays the headers, the viewport and the scroll bars out only when what
    // they follow changed: with both scroll bars shown, each layout of the
    // scroll area raises one over the other, and both repaint (a sort lays
    // out the unchanged rows).
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;

private:
    // The menu the mouse opens, at the cursor's cell (Shift+F10, the Menu key).
    void showMenuAtCursor();
    // Tells assistive technology that the cursor's cell has the focus.
    void announceCursorCell();
    void applyLabelWidth();
    void setLabelHeaderWidth(int width);
    void onSectionMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    QWidget* cornerCell() const;
    void paintCorner(QWidget* corner) const;
    void updateRow(int modelRow);
    void updateRows(int firstModelRow, int lastModelRow);
    void updateFrame();
    // Whether the style draws the frame otherwise when the grid has the focus.
    bool frameShowsFocus() const;
    void updateHeaderHeight();
    void tableChanged();
    void layOutNow();
    // Rows changed in place: the rows whose clash marks changed repaint too.
    void rowsChanged();
    void baseDateChanged();
    // Today's day column, or -1 without a timeline.
    int todayColumn() const;
    bool showToolTip(QEvent* event, QWidget* widget);
    // A press and release on the label column without a drag between.
    void followLabelClick(const QEvent* event);

    PlanModel* m_model = nullptr;
    PlanPicture m_picture;
    const PlanTable* m_previewTable = nullptr;
    const PlanClashes* m_previewClashes = nullptr;
    mutable LabelWidths m_labelWidths; // each label measured once
    QAction* m_todayAction = nullptr;
    bool m_shownOnce = false;
    bool m_cursorPlaced = false;
    bool m_layoutQueued = false;
    // What the last layout of the scroll area followed (updateGeometries).
    struct LayoutInputs {
        QRect viewport;
        QSize maximumViewport;
        int labelWidth = -1;
        int headerHeight = -1;
        int columnsLength = -1;
        int columnCount = -1;
        int rowsLength = -1;
        int rowCount = -1;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs layoutInputs() const;
    std::optional<LayoutInputs> m_laidOut;
    std::optional<QPoint> m_labelPress;         // where the left button went down on a label
    int m_wantedLabelWidth = -1;                // what the labels need; -1: not fitted
    int m_fitMinimum = MinimumLabelColumnWidth; // the minimum of the last fit
    int m_fitBound = 0; // labels were measured up to this width (more counts as more)
    std::pair<int, int> m_announcedRows{-1, -1};       // the model rows whose cells just changed
    mutable const QStyle* m_focusFrameStyle = nullptr; // the style last asked
    mutable bool m_frameShowsFocus = true;
};

} // namespace korvelund
