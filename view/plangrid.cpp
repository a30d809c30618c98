#include "plangrid.h"

#include "bandedscrollbarstyle.h"
#include "datetext.h"
#include "plandocument.h"
#include "planheaderview.h"
#include "planmodel.h"
#include "planpainter.h"
#include "plantable.h"
#include "plantooltips.h"
#include "rowrepaints.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace korvelund {

namespace {

// Whether a link has an end in plan rows first..last (all rows for none).
bool linksTouch(const QList<RowLink>& links, int first, int last) {
    if (first < 1)
        return !links.isEmpty();
    return std::any_of(links.begin(), links.end(), [&](const RowLink& link) {
        return (link.predecessorRow >= first && link.predecessorRow <= last) ||
               (link.successorRow >= first && link.successorRow <= last);
    });
}

} // namespace

PlanGrid::PlanGrid(QWidget* parent)
    : QTableView(parent) {
    auto* columns = new PlanHeaderView(Qt::Horizontal, m_picture, this);
    auto* rows = new PlanHeaderView(Qt::Vertical, m_picture, this);
    setHorizontalHeader(columns);
    setVerticalHeader(rows);
    for (QHeaderView* header : {columns, rows}) {
        // The default minimum is about the font's height; days may be 1 px wide.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
        header->setMouseTracking(true);
        header->viewport()->installEventFilter(this);
    }
    columns->setDefaultSectionSize(4);
    columns->setFixedHeight(RowHeight);
    rows->setDefaultSectionSize(RowHeight);
    rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows->setFixedWidth(4);
    rows->setSectionsMovable(true);
    rows->setLabelWidths(&m_labelWidths);
    connect(rows, &QHeaderView::sectionMoved, this, &PlanGrid::onSectionMoved);

    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The corner is plan cell (0, 0): it takes today's marker and reports
    // the pointer like the other fixed cells.
    if (QWidget* corner = cornerCell()) {
        corner->setMouseTracking(true);
        corner->installEventFilter(this);
    }
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    paintVerticalScrollBarInBands(*this);
    setMouseTracking(true);
    // paintEvent() covers every pixel it is asked for; Qt's fill of the
    // viewport's background beforehand would be a second full fill.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    m_todayAction = new QAction(QStringLiteral("Heute"), this);
    m_todayAction->setObjectName(QStringLiteral("actToday"));
    m_todayAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m_todayAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_todayAction, &QAction::triggered, this, &PlanGrid::scrollToToday);
    addAction(m_todayAction);
}

void PlanGrid::setPlanModel(PlanModel* model) {
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_picture.setTable(model ? &model->table() : nullptr);
    m_picture.setTimeline(model ? &model->timeline() : nullptr);
    if (model)
        model->setWorkCalendar(m_picture.workCalendar());
    m_picture.setAttributes(model ? &model->document().allAttributes() : nullptr);
    m_picture.setDocument(model ? &model->document() : nullptr);
    setModel(model);
    rowrepaints::keepLayoutAtHeaderChanges(*this, model);
    if (!model)
        return;
    // The grid shows the store's timeline and day width as the model changes them.
    setDayColumnWidth(model->dayWidth());
    connect(model, &PlanModel::baseDateChanged, this, &PlanGrid::baseDateChanged);
    connect(model, &PlanModel::dayWidthChanged, this, &PlanGrid::setDayColumnWidth);
    // Clashes and the label column's counts follow every change of the table.
    // The model announces changed rows' cells and then their labels: the
    // clashes are followed once, at the cells.
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                m_announcedRows = {topLeft.row(), bottomRight.row()};
                rowsChanged();
            });
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                const bool followed =
                    orientation == Qt::Vertical && m_announcedRows == std::pair{first, last};
                m_announcedRows = {-1, -1};
                if (!followed)
                    rowsChanged();
            });
    connect(model, &QAbstractItemModel::modelReset, this, &PlanGrid::tableChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &PlanGrid::tableChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &PlanGrid::tableChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &PlanGrid::tableChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &PlanGrid::tableChanged);
}

void PlanGrid::tableChanged() {
    m_picture.tableChanged();
    Q_EMIT planChanged();
    verticalHeader()->viewport()->update();
    // The views lay out rows moved, removed or added on a timer, which on a
    // display runs after the paint that showed the change: the grid and the
    // headers then paint whole a second time. Laid out before that paint
    // (posted events come before the window's low-priority paint request),
    // everything paints once.
    if (!m_layoutQueued) {
        m_layoutQueued = true;
        QMetaObject::invokeMethod(this, &PlanGrid::layOutNow, Qt::QueuedConnection);
    }
}

void PlanGrid::layOutNow() {
    m_layoutQueued = false;
    executeDelayedItemsLayout();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        if (auto* planHeader = qobject_cast<PlanHeaderView*>(header))
            planHeader->layOutNow();
    }
}

void PlanGrid::rowsChanged() {
    m_picture.ordersChanged();
    Q_EMIT planChanged();
    // An arrow runs through the rows between its ends: a link that came,
    // went or has a changed end repaints the whole plan.
    const std::optional<QList<RowLink>> linksBefore = m_picture.takeLinks();
    const QList<RowLink>& links = m_picture.links();
    const bool arrowsMoved =
        linksBefore ? *linksBefore != links ||
                          linksTouch(links, m_announcedRows.first + 1, m_announcedRows.second + 1)
                    : !links.isEmpty();
    if (arrowsMoved)
        viewport()->update();
    const std::optional<PlanClashes> before = m_picture.takeClashes();
    if (!before) {
        // Not painted since the last change: what it shows is not known.
        tableChanged();
        viewport()->update();
        return;
    }
    for (int row : rowrepaints::rowsWithOtherClashes(*before, m_picture.clashes()))
        rowrepaints::updateRows(*this, row - 1, row - 1);
}

void PlanGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
    // Qt would repaint the whole viewport for more than one cell.
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft == bottomRight) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (isVisible())
        updateRows(topLeft.row(), bottomRight.row());
    rowrepaints::announceToAccessibility(*this, topLeft.row(), bottomRight.row(), topLeft.column(),
                                         bottomRight.column());
}

int PlanGrid::colCount() const {
    return m_model ? m_model->columnCount() + 1 : 1;
}

int PlanGrid::rowCount() const {
    return m_model ? m_model->rowCount() + 1 : 1;
}

QPoint PlanGrid::currentCell() const {
    // Plan cell (c, r) is model index (r - 1, c - 1).
    const QModelIndex current = currentIndex();
    return current.isValid() ? QPoint(current.column() + 1, current.row() + 1) : QPoint(1, 1);
}

void PlanGrid::setCurrentCell(int col, int row) {
    if (!m_model || colCount() < 2 || rowCount() < 2)
        return;
    const QPoint cell(std::clamp(col, 1, colCount() - 1), std::clamp(row, 1, rowCount() - 1));
    if (currentIndex().isValid() && cell == currentCell())
        return;
    setCurrentIndex(m_model->index(cell.y() - 1, cell.x() - 1));
}

void PlanGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The whole current row is highlighted, not just the cursor cell: the
    // row left and the row reached repaint, nothing else.
    if (previous.isValid())
        updateRow(previous.row());
    if (current.isValid() && (!previous.isValid() || current.row() != previous.row()))
        updateRow(current.row());
    // The first cursor placement (at start-up, cell (1, 1)) would scroll
    // the plan back to its first day; the grid opens with today in view.
    if (current.isValid() && !m_cursorPlaced) {
        m_cursorPlaced = true;
        scrollToToday();
    }
    if (current.isValid())
        Q_EMIT cursorMoved(current.column() + 1, current.row() + 1);
}

int PlanGrid::dayColumnWidth() const {
    return horizontalHeader()->defaultSectionSize();
}

void PlanGrid::updateRow(int modelRow) {
    updateRows(modelRow, modelRow);
}

void PlanGrid::updateRows(int firstModelRow, int lastModelRow) {
    const int top = rowViewportPosition(firstModelRow);
    const int bottom = rowViewportPosition(lastModelRow) + rowHeight(lastModelRow);
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

void PlanGrid::setDayColumnWidth(int width) {
    // The day at the left edge stays there, so a new width keeps today (or
    // whatever the user looked at) in view.
    const int oldWidth = dayColumnWidth();
    const int firstDay = oldWidth > 0 ? horizontalScrollBar()->value() / oldWidth : 0;
    const bool todayWasVisible = isTodayVisible();
    horizontalHeader()->setDefaultSectionSize(width);
    updateHeaderHeight();
    if (width == oldWidth)
        return;
    horizontalScrollBar()->setValue(firstDay * width);
    if (todayWasVisible)
        scrollToToday();
}

int PlanGrid::todayColumn() const {
    const Timeline* timeline = m_picture.timeline();
    return timeline ? timeline->columnOf(timeline->today()) : -1;
}

bool PlanGrid::isTodayVisible() const {
    const int column = todayColumn();
    if (column < 1 || column >= colCount())
        return false;
    const int left = columnViewportPosition(column - 1);
    return left >= 0 && left + dayColumnWidth() <= viewport()->width();
}

std::pair<QDate, QDate> PlanGrid::shownDays() const {
    if (!m_model || colCount() < 2 || !baseDate().isValid())
        return {};
    const int first = columnAt(0);
    int last = columnAt(viewport()->width() - 1);
    if (last < 0)
        last = colCount() - 2;
    if (first < 0)
        return {};
    return {dateOfColumn(baseDate(), first + 1), dateOfColumn(baseDate(), last + 1)};
}

PlanGrid::LayoutInputs PlanGrid::layoutInputs() const {
    // What QTableView's layout reads: the headers' widths and heights as
    // wanted, the viewport, and the lengths of the rows and the columns.
    const QHeaderView* labels = verticalHeader();
    const QHeaderView* days = horizontalHeader();
    LayoutInputs inputs;
    inputs.viewport = viewport()->geometry();
    inputs.maximumViewport = maximumViewportSize();
    inputs.labelWidth = labels->isHidden()
                            ? -1
                            : std::min(std::max(labels->minimumWidth(), labels->sizeHint().width()),
                                       labels->maximumWidth());
    inputs.headerHeight = days->isHidden()
                              ? -1
                              : std::min(std::max(days->minimumHeight(), days->sizeHint().height()),
                                         days->maximumHeight());
    inputs.columnsLength = days->length();
    inputs.columnCount = days->count();
    inputs.rowsLength = labels->length();
    inputs.rowCount = labels->count();
    return inputs;
}

void PlanGrid::updateGeometries() {
    if (m_laidOut && *m_laidOut == layoutInputs())
        return;
    QTableView::updateGeometries();
    m_laidOut = layoutInputs();
}

void PlanGrid::updateHeaderHeight() {
    horizontalHeader()->setFixedHeight(
        headerHeight(font(), dayColumnWidth(), m_picture.calendar(), RowHeight));
    // The viewport's margin follows the header only when the view lays out again.
    updateGeometries();
}

void PlanGrid::setCalendarShown(bool shown) {
    if (shown == m_picture.calendar())
        return;
    m_picture.setCalendar(shown);
    updateHeaderHeight();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void PlanGrid::setWorkCalendar(const WorkCalendar* calendar) {
    m_picture.setWorkCalendar(calendar);
    // The cells' names tell the same holidays and closures.
    if (m_model)
        m_model->setWorkCalendar(calendar);
    Q_EMIT planChanged();
    Q_EMIT daysChanged();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void PlanGrid::scrollToToday() {
    const int column = todayColumn();
    if (column < 0 || column >= colCount())
        return;
    if (column == 0) {
        horizontalScrollBar()->setValue(0);
        return;
    }
    if (isTodayVisible())
        return;
    const int width = dayColumnWidth();
    // A week of the past stays in view on the left.
    const int position = (column - 1) * width - 7 * width;
    horizontalScrollBar()->setValue(std::max(position, 0));
}

int PlanGrid::labelColumnWidth() const {
    return verticalHeader()->width();
}

void PlanGrid::setLabelHeaderWidth(int width) {
    if (verticalHeader()->width() == width && verticalHeader()->minimumWidth() == width &&
        verticalHeader()->maximumWidth() == width)
        return;
    verticalHeader()->setFixedWidth(width);
    // The viewport's margin follows the header only when the view lays out
    // again (no change of a label lays it out any more).
    updateGeometries();
}

int PlanGrid::labelColumnCap() const {
    // The days keep the larger part of the grid, however long the labels.
    return std::max(static_cast<int>(width() * MaxLabelShare), 24);
}

void PlanGrid::applyLabelWidth() {
    if (m_wantedLabelWidth < 0)
        return;
    const int cap = labelColumnCap();
    // A label measured only as "wider than the column could be" then may
    // be wider than the grid allows now.
    if (m_wantedLabelWidth - LabelPadding > m_fitBound && cap - LabelPadding > m_fitBound) {
        fitLabelColumn(m_fitMinimum);
        return;
    }
    setLabelHeaderWidth(std::min(m_wantedLabelWidth, cap));
}

void PlanGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    applyLabelWidth();
}

int PlanGrid::textWidth(const QByteArray& text) const {
    // A label from the fields is at most about 160 characters; measuring a
    // longer one in full would only widen the label column past the screen.
    return m_labelWidths.of(text, MeasuredLabelCharacters, verticalHeader()->font(),
                            *verticalHeader());
}

void PlanGrid::fitLabelColumn(int minimumWidth) {
    // What no label column this wide can show is not measured: a label
    // wider is only known to be wider (its first characters are).
    const int bound = labelColumnCap() - LabelPadding;
    int width = minimumWidth;
    if (const PlanTable* table = m_picture.table()) {
        for (int row = 1; row < table->rowCount(); ++row) {
            width = std::max(width,
                             m_labelWidths.of(table->cell(0, row), MeasuredLabelCharacters,
                                              verticalHeader()->font(), *verticalHeader(), bound) +
                                 LabelPadding);
        }
    }
    m_fitMinimum = minimumWidth;
    m_fitBound = bound;
    m_wantedLabelWidth = width;
    setLabelHeaderWidth(std::min(m_wantedLabelWidth, labelColumnCap()));
}

QPoint PlanGrid::cellAt(const QPoint& position) const {
    const QPoint inViewport = viewport()->mapFrom(this, position);
    int col = 0;
    if (inViewport.x() >= 0) {
        const int section = columnAt(inViewport.x());
        col = section < 0 ? colCount() - 1 : section + 1;
    }
    int row = 0;
    if (inViewport.y() >= 0) {
        const int section = rowAt(inViewport.y());
        row = section < 0 ? rowCount() - 1 : section + 1;
    }
    return {col, row};
}

QRect PlanGrid::cellRect(int col, int row) const {
    const QPoint origin = viewport()->mapTo(this, QPoint(0, 0));
    const QHeaderView* columns = horizontalHeader();
    const QHeaderView* rows = verticalHeader();
    const int x =
        col == 0 ? origin.x() - rows->width() : origin.x() + columnViewportPosition(col - 1);
    const int width = col == 0 ? rows->width() : columns->sectionSize(col - 1);
    const int y =
        row == 0 ? origin.y() - columns->height() : origin.y() + rowViewportPosition(row - 1);
    const int height = row == 0 ? columns->height() : rows->sectionSize(row - 1);
    return {x, y, width, height};
}

int PlanGrid::labelClickColumn(int row) const {
    if (const PlanTable* table = m_picture.table(); table && row >= 1 && row < table->rowCount()) {
        for (int col = 1; col < table->colCount(); ++col) {
            if (table->isOccupied(col, row))
                return col;
        }
    }
    const int firstShown = columnAt(0) + 1;
    const int lastShown = columnAt(viewport()->width() - 1) + 1;
    const int cursor = currentCell().x();
    if (firstShown >= 1 && (cursor < firstShown || (lastShown >= 1 && cursor > lastShown)))
        return firstShown;
    return cursor;
}

void PlanGrid::followLabelClick(const QEvent* event) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const QPoint position = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton)
            m_labelPress = position;
        break;
    case QEvent::MouseMove:
        // Beyond the drag distance it is a row drag (the header's own).
        if (m_labelPress &&
            (position - *m_labelPress).manhattanLength() >= QApplication::startDragDistance())
            m_labelPress.reset();
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && m_labelPress) {
            m_labelPress.reset();
            const int section = verticalHeader()->logicalIndexAt(position.y());
            if (section >= 0) {
                setCurrentCell(labelClickColumn(section + 1), section + 1);
                setFocus(Qt::MouseFocusReason);
            }
        }
        break;
    default:
        break;
    }
}

void PlanGrid::baseDateChanged() {
    // Every day column stands for another date: dates, weekends and today's
    // stripe move everywhere.
    m_picture.ordersChanged();
    Q_EMIT planChanged();
    Q_EMIT daysChanged();
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (QWidget* corner = cornerCell())
        corner->update();
}

void PlanGrid::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    Q_EMIT pointerMoved(viewport()->mapTo(this, event->position().toPoint()));
}

QWidget* PlanGrid::cornerCell() const {
    return findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void PlanGrid::paintCorner(QWidget* corner) const {
    QPainter painter(corner);
    PlanPaintSettings settings;
    settings.baseDate = baseDate();
    settings.today = today();
    // Row 0 never holds text (the orders file has no line for it), so only
    // the marker can show here.
    korvelund::paintCorner(painter, settings, PlanLook::fromPalette(palette()), corner->rect());
}

void PlanGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const PlanLook look = [&] {
        PlanLook value = PlanLook::fromPalette(palette());
        value.cursorColumn = currentIndex().isValid() ? currentCell().x() : -1;
        value.calendar = m_picture.calendar();
        return value;
    }();
    const QRect area = event->rect();
    const PlanTable* table = m_previewTable ? m_previewTable : m_picture.table();
    const PlanClashes& clashes = m_previewClashes ? *m_previewClashes : m_picture.clashes();
    int firstColumn = -1;
    int firstRow = -1;
    if (m_model && table && m_model->rowCount() > 0 && m_model->columnCount() > 0) {
        firstColumn = columnAt(std::max(area.left(), 0));
        firstRow = rowAt(std::max(area.top(), 0));
    }
    if (firstColumn < 0 || firstRow < 0) {
        painter.fillRect(area, look.base);
        return;
    }
    int lastColumn = columnAt(area.right());
    int lastRow = rowAt(area.bottom());
    if (lastColumn < 0)
        lastColumn = m_model->columnCount() - 1;
    if (lastRow < 0)
        lastRow = m_model->rowCount() - 1;

    PlanPaintSettings settings;
    settings.baseDate = baseDate();
    settings.today = today(); // once for the whole paint
    settings.dayWidth = dayColumnWidth();
    settings.rowHeight = RowHeight;
    settings.currentRow = currentIndex().isValid() ? currentCell().y() : -1;
    settings.font = font();
    settings.workCalendar = m_picture.workCalendar();
    settings.links = &m_picture.links();
    settings.orderMarks = &m_picture.orderMarks(settings.today);
    const CellBlock block{
        firstColumn + 1, lastColumn + 1, firstRow + 1, lastRow + 1,
        QPoint(columnViewportPosition(firstColumn), rowViewportPosition(firstRow))};
    // The rows paint every pixel of their cells with opaque colours: only
    // the rest of the area needs the base colour (a fill of the whole
    // viewport first would double the work of every full repaint).
    const QRect cells(block.origin, QSize((lastColumn - firstColumn + 1) * settings.dayWidth,
                                          (lastRow - firstRow + 1) * settings.rowHeight));
    if (look.base.alpha() == 255) {
        for (const QRect& rest : QRegion(area).subtracted(cells))
            painter.fillRect(rest, look.base);
    } else {
        painter.fillRect(area, look.base);
    }
    painter.setClipRect(area);
    paintDayCells(painter, *table, settings, look, clashes, block);
}

void PlanGrid::showPreview(const PlanTable* table, const PlanClashes* clashes) {
    m_previewTable = table;
    m_previewClashes = clashes;
}

bool PlanGrid::showToolTip(QEvent* event, QWidget* widget) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(widget->mapTo(this, help->pos()));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, widget);
    return true;
}

QString PlanGrid::toolTipAt(const QPoint& position) const {
    const PlanTable* table = m_picture.table();
    if (!table || !baseDate().isValid())
        return {};
    const QPoint cell = cellAt(position);
    QString text = planToolTip(*table, m_picture.clashes(), baseDate(), cell.x(), cell.y(),
                               DateText(), m_picture.workCalendar(), m_picture.attributes());
    // Over a label or a bar: how far along the order is, its due date, and
    // why it is late.
    const bool onOrder =
        cell.y() >= 1 &&
        (cell.x() <= 0 || (cell.x() < table->colCount() && table->isOccupied(cell.x(), cell.y())));
    if (onOrder && m_picture.document()) {
        const QStringList status =
            orderStatusLines(*m_picture.document(), cell.y(), DateText(), m_picture.workCalendar());
        if (!status.isEmpty() && !text.isEmpty())
            text += QLatin1Char('\n') + status.join(QLatin1Char('\n'));
    }
    return text;
}

bool PlanGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return showToolTip(event, viewport());
    return QTableView::viewportEvent(event);
}

void PlanGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The grid opens with today in view, once its size is known.
    QTimer::singleShot(0, this, &PlanGrid::scrollToToday);
}

// The cells look the same with and without the focus, so a focus change
// repaints only the frame; the item view would repaint the whole viewport
// (twice per button click: the button takes the focus, the command hands it
// back).
void PlanGrid::focusInEvent(QFocusEvent* event) {
    if (!currentIndex().isValid()) {
        // The item view places a first cursor.
        QTableView::focusInEvent(event);
        return;
    }
    setAttribute(Qt::WA_InputMethodEnabled, (currentIndex().flags() & Qt::ItemIsEditable) != 0);
    updateFrame();
    // A screen reader hears the grid take the focus after this event, then
    // the cursor's cell.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(this, &PlanGrid::announceCursorCell, Qt::QueuedConnection);
}

void PlanGrid::announceCursorCell() {
    if (!hasFocus() || !currentIndex().isValid())
        return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = grid ? grid->tableInterface() : nullptr;
    QAccessibleInterface* cell =
        cells ? cells->cellAt(currentIndex().row(), currentIndex().column()) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(grid->indexOfChild(cell));
    QAccessible::updateAccessibility(&focus);
}

void PlanGrid::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the menu as the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        showMenuAtCursor();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool PlanGrid::event(QEvent* event) {
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        showMenuAtCursor();
        return true;
    }
    return QTableView::event(event);
}

void PlanGrid::showMenuAtCursor() {
    // The menu opens at the cursor's cell, brought into view, as the mouse
    // would open it there.
    QPoint at = viewport()->rect().center();
    if (currentIndex().isValid()) {
        scrollTo(currentIndex());
        const QRect cell = visualRect(currentIndex()) & viewport()->rect();
        if (!cell.isEmpty())
            at = cell.center();
    }
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport(), &menu);
}

void PlanGrid::focusOutEvent(QFocusEvent*) {
    updateFrame();
}

void PlanGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange)
        m_focusFrameStyle = nullptr; // ask the style again
    QTableView::changeEvent(event);
}

bool PlanGrid::frameShowsFocus() const {
    // Fusion, for one, draws a view's frame alike with and without the
    // focus; then a focus change (two per button click) repaints nothing.
    // The style is asked once by drawing a small frame both ways.
    if (m_focusFrameStyle != style()) {
        m_focusFrameStyle = style();
        QStyleOptionFrame option;
        initStyleOption(&option);
        option.rect = QRect(0, 0, 32, 32);
        const auto draw = [&](bool focus) {
            QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QStyleOptionFrame each = option;
            each.state.setFlag(QStyle::State_HasFocus, focus);
            QPainter painter(&image);
            style()->drawControl(QStyle::CE_ShapedFrame, &each, &painter, this);
            return image;
        };
        m_frameShowsFocus = draw(true) != draw(false);
    }
    return m_frameShowsFocus;
}

void PlanGrid::updateFrame() {
    if (!frameShowsFocus())
        return;
    // Only the frame shows the focus. The scroll bars sit in containers of
    // their own; repainting them would cost more than the frame (the style
    // draws their tall outlines on Qt's fill threads).
    QRegion frame(rect());
    frame -= viewport()->geometry();
    frame -= horizontalHeader()->geometry();
    frame -= verticalHeader()->geometry();
    for (const QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        if (bar->isVisible() && bar->parentWidget() != this)
            frame -= bar->parentWidget()->geometry();
    }
    update(frame);
}

bool PlanGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return showToolTip(event, widget);
    }
    if (event->type() == QEvent::Paint && watched == cornerCell()) {
        paintCorner(static_cast<QWidget*>(watched));
        return true;
    }
    if (watched == verticalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease))
        followLabelClick(event);
    if (event->type() == QEvent::MouseMove) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            const auto* move = static_cast<QMouseEvent*>(event);
            Q_EMIT pointerMoved(widget->mapTo(this, move->position().toPoint()));
        }
    }
    return QTableView::eventFilter(watched, event);
}

void PlanGrid::onSectionMoved(int, int oldVisualIndex, int newVisualIndex) {
    // The header only reorders its sections; put them back, so model row n
    // stays plan row n + 1, and ask for the plan row to move.
    {
        const QSignalBlocker blocker(verticalHeader());
        verticalHeader()->moveSection(newVisualIndex, oldVisualIndex);
    }
    if (m_model)
        Q_EMIT rowDragged(oldVisualIndex + 1, newVisualIndex + 1);
}

} // namespace korvelund
