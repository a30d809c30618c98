#include "planheaderview.h"

#include "planpainter.h"
#include "planpicture.h"
#include "plantable.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace korvelund {

PlanHeaderView::PlanHeaderView(Qt::Orientation orientation, const PlanPicture& picture,
                               QWidget* parent)
    : QHeaderView(orientation, parent)
    , m_picture(picture) {}

void PlanHeaderView::paintEvent(QPaintEvent* event) {
    m_today = m_picture.today();
    if (orientation() == Qt::Vertical) {
        // At most 49 labels: the header's own loop calls paintSection.
        QHeaderView::paintEvent(event);
        m_today = QDate();
        return;
    }
    QPainter painter(viewport());
    paintDays(painter, event->rect(), m_today);
    m_today = QDate();
}

void PlanHeaderView::doItemsLayout() {
    // count() and the days shown hold across a change of rows; every other
    // change of the date row (day width, offset, size, base date) repaints
    // it by itself.
    if (orientation() == Qt::Horizontal && model() && m_laidOutDays >= 0 &&
        model()->columnCount() == m_laidOutDays && count() == m_laidOutDays)
        return;
    QHeaderView::doItemsLayout();
    if (orientation() == Qt::Horizontal)
        m_laidOutDays = count();
}

void PlanHeaderView::currentChanged(const QModelIndex& current, const QModelIndex& old) {
    if (orientation() == Qt::Horizontal)
        return;
    QHeaderView::currentChanged(current, old);
}

void PlanHeaderView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    if (orientation() == Qt::Horizontal)
        return;
    QHeaderView::selectionChanged(selected, deselected);
}

QSize PlanHeaderView::sectionSizeFromContents(int) const {
    // Every section of both is one size the grid sets: the date row's height
    // is fixed (PlanGrid::updateHeaderHeight), its days are one width, the
    // label column's width is the grid's (PlanGrid::fitLabelColumn). Qt would
    // measure the text of 200 days at every layout of the grid (6 % of a
    // start's work), and every label in full, 30 KB of text included, only to
    // find a hint nobody uses.
    if (orientation() == Qt::Horizontal)
        return {defaultSectionSize(), minimumHeight()};
    return {width(), defaultSectionSize()};
}

void PlanHeaderView::paintDays(QPainter& painter, const QRect& area, QDate today) const {
    const PlanLook look = [&] {
        PlanLook value = PlanLook::fromPalette(palette());
        value.calendar = m_picture.calendar();
        return value;
    }();
    const int height = viewport()->height();
    painter.fillRect(area, look.fixed);
    if (count() == 0)
        return;
    int first = logicalIndexAt(std::max(area.left(), 0));
    if (first < 0)
        return;
    int last = logicalIndexAt(area.right());
    if (last < 0)
        last = count() - 1;
    PlanPaintSettings settings;
    settings.baseDate = m_picture.baseDate();
    settings.today = today;
    settings.dayWidth = defaultSectionSize();
    settings.headerHeight = height;
    settings.font = font();
    settings.workCalendar = m_picture.workCalendar();
    settings.captions = &m_captions;
    // Month names and week numbers are laid out month by month: paint from
    // the first day of the first month in the area to the last day of the
    // last one (clipped to the area), so that a repaint of a few sections
    // (a cursor move) draws the same captions as a repaint of the whole row.
    if (settings.baseDate.isValid()) {
        const int day = settings.baseDate.addDays(first + 1).day();
        first = std::max(first - (day - 1), 0);
        const QDate lastDate = settings.baseDate.addDays(last + 1);
        last = std::min(last + lastDate.daysInMonth() - lastDate.day(), count() - 1);
    }
    painter.save();
    painter.setClipRect(area);
    paintHeaderRow(painter, settings, look, first + 1, last + 1, sectionViewportPosition(first),
                   height);
    painter.restore();
}

void PlanHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QDate today = m_today.isValid() ? m_today : m_picture.today();
    PlanLook look = PlanLook::fromPalette(palette());
    look.calendar = m_picture.calendar();
    PlanPaintSettings settings;
    settings.baseDate = m_picture.baseDate();
    settings.today = today;
    settings.font = font();
    settings.workCalendar = m_picture.workCalendar();
    if (orientation() == Qt::Horizontal) {
        settings.dayWidth = rect.width();
        settings.captions = &m_captions;
        painter->save();
        painter->translate(0, rect.top());
        paintHeaderRow(*painter, settings, look, logicalIndex + 1, logicalIndex + 1, rect.left(),
                       rect.height());
        painter->restore();
        return;
    }
    const PlanTable* table = m_picture.table();
    if (!table || logicalIndex + 1 >= table->rowCount()) {
        painter->fillRect(rect, look.fixed);
        return;
    }
    settings.rowHeight = rect.height();
    settings.labelWidths = m_labelWidths;
    settings.orderMarks = &m_picture.orderMarks(today);
    m_labelImages.paint(*painter, *table, settings, look, m_picture.clashes(), logicalIndex + 1,
                        rect);
}

} // namespace korvelund
