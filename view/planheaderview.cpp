#include "planheaderview.h"

#include "celldrawing.h"
#include "datetext.h"
#include "plangrid.h"
#include "planmodel.h"

#include <QLocale>
#include <QPainter>

namespace korvelund {

void PlanHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();

    const auto* grid = qobject_cast<const PlanGrid*>(parentWidget());
    if (!grid || !model())
        return;
    const QByteArray text =
        model()->headerData(logicalIndex, orientation(), PlanModel::CellBytesRole).toByteArray();
    const int column = orientation() == Qt::Horizontal ? logicalIndex + 1 : 0;
    painter->save();
    stgClientDrawCell(*painter, rect, text, column, grid->baseDate(), grid->today());
    painter->restore();
}

void PlanHeaderView::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    if (orientation() != Qt::Horizontal || count() == 0)
        return;
    QPainter painter(viewport());
    paintMonths(painter);
}

void PlanHeaderView::paintMonths(QPainter& painter) const {
    const auto* grid = qobject_cast<const PlanGrid*>(parentWidget());
    if (!grid || !grid->baseDate().isValid())
        return;
    const QDate base = grid->baseDate();
    const int first = std::max(logicalIndexAt(0), 0);
    int last = logicalIndexAt(viewport()->width() - 1);
    if (last < 0)
        last = count() - 1;

    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(font);
    const QColor tick = palette().color(QPalette::Dark);
    const QColor caption = palette().color(QPalette::ButtonText);
    const int height = viewport()->height();

    // Each month is named from its first visible day to the next month's start.
    int section = first;
    while (section <= last) {
        const QDate date = dateOfColumn(base, section + 1);
        const int nextMonth = section + date.daysInMonth() - date.day() + 1;
        const int left = sectionViewportPosition(section);
        const int right = nextMonth < count()
                              ? sectionViewportPosition(nextMonth)
                              : sectionViewportPosition(count() - 1) + sectionSize(count() - 1);
        if (date.day() == 1) {
            painter.setPen(tick);
            painter.drawLine(left, 0, left, height - 1);
        }
        const QRect room(left + 3, 0, right - left - 4, height);
        const QString name = QLocale().toString(date, QStringLiteral("MMM yyyy"));
        if (room.width() >= painter.fontMetrics().horizontalAdvance(name)) {
            painter.setPen(caption);
            painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        section = nextMonth;
    }

    // Today's marker stays on top of the captions.
    const int today = static_cast<int>(base.daysTo(grid->today())) - 1;
    if (today >= first && today <= last) {
        const QRect cell(sectionViewportPosition(today), 0, sectionSize(today), height);
        stgClientDrawCell(painter, cell, QByteArray(), today + 1, base, grid->today());
    }
}

} // namespace korvelund
