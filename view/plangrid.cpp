#include "plangrid.h"

#include "celldrawing.h"
#include "daycelldelegate.h"
#include "planheaderview.h"
#include "planmodel.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include <algorithm>

namespace korvelund {

PlanGrid::PlanGrid(QWidget* parent)
    : QTableView(parent) {
    auto* columns = new PlanHeaderView(Qt::Horizontal, this);
    auto* rows = new PlanHeaderView(Qt::Vertical, this);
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
    connect(rows, &QHeaderView::sectionMoved, this, &PlanGrid::onSectionMoved);

    setItemDelegate(new DayCellDelegate(this));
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
    setMouseTracking(true);
}

void PlanGrid::setPlanModel(PlanModel* model) {
    m_model = model;
    setModel(model);
}

int PlanGrid::colCount() const {
    return m_model ? m_model->columnCount() + 1 : 1;
}

int PlanGrid::rowCount() const {
    return m_model ? m_model->rowCount() + 1 : 1;
}

int PlanGrid::col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : 1;
}

int PlanGrid::row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void PlanGrid::setCol(int col) {
    if (!m_model || colCount() < 2 || rowCount() < 2)
        return;
    col = std::clamp(col, 1, colCount() - 1);
    if (currentIndex().isValid() && col == this->col())
        return;
    setCurrentIndex(m_model->index(row() - 1, col - 1));
}

void PlanGrid::setRow(int row) {
    if (!m_model || colCount() < 2 || rowCount() < 2)
        return;
    row = std::clamp(row, 1, rowCount() - 1);
    if (currentIndex().isValid() && row == this->row())
        return;
    setCurrentIndex(m_model->index(row - 1, col() - 1));
}

void PlanGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The whole current row is highlighted, not just the cursor cell.
    viewport()->update();
    if (current.isValid())
        Q_EMIT beforeSelection(current.column() + 1, current.row() + 1);
}

int PlanGrid::dayColumnWidth() const {
    return horizontalHeader()->defaultSectionSize();
}

void PlanGrid::setDayColumnWidth(int width) {
    horizontalHeader()->setDefaultSectionSize(width);
}

int PlanGrid::labelColumnWidth() const {
    return verticalHeader()->width();
}

void PlanGrid::setLabelColumnWidth(int width) {
    verticalHeader()->setFixedWidth(width);
}

int PlanGrid::textWidth(const QByteArray& text) const {
    return verticalHeader()->fontMetrics().horizontalAdvance(QString::fromUtf8(text));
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

void PlanGrid::setBaseDate(QDate date) {
    if (date == m_baseDate)
        return;
    m_baseDate = date;
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (QWidget* corner = cornerCell())
        corner->update();
}

QDate PlanGrid::today() const {
    return m_clock ? m_clock() : QDate::currentDate();
}

void PlanGrid::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    Q_EMIT pointerMoved(viewport()->mapTo(this, event->position().toPoint()));
}

QWidget* PlanGrid::cornerCell() const {
    return findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void PlanGrid::paintCorner(QWidget* corner) const {
    QStylePainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    // The style may leave the painter clipped to nothing after a header.
    painter.save();
    painter.drawControl(QStyle::CE_Header, option);
    painter.restore();
    // Row 0 never holds text (the orders file has no line for it), so only
    // the marker can show here.
    stgClientDrawCell(painter, corner->rect(), QByteArray(), 0, m_baseDate, today());
}

bool PlanGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == cornerCell()) {
        paintCorner(static_cast<QWidget*>(watched));
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            const auto* move = static_cast<QMouseEvent*>(event);
            Q_EMIT pointerMoved(widget->mapTo(this, move->position().toPoint()));
        }
    }
    return QTableView::eventFilter(watched, event);
}

void PlanGrid::onSectionMoved(int, int oldVisualIndex, int newVisualIndex) {
    // The header only reorders its sections; put them back and move the
    // plan row itself, so model row n stays plan row n + 1.
    {
        const QSignalBlocker blocker(verticalHeader());
        verticalHeader()->moveSection(newVisualIndex, oldVisualIndex);
    }
    if (!m_model)
        return;
    m_model->movePlanRow(oldVisualIndex + 1, newVisualIndex + 1);
    Q_EMIT rowMoved(oldVisualIndex + 1, newVisualIndex + 1);
}

} // namespace korvelund
