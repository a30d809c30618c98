#include "findbar.h"

#include "orderfind.h"
#include "plangrid.h"
#include "planstore.h"
#include "statusline.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace korvelund {

FindBar::FindBar(PlanGrid& grid, const PlanStore& store)
    // A child of the window, not of the grid: a screen reader finds only the
    // cells in the grid.
    : QFrame(grid.window())
    , m_grid(grid)
    , m_store(store)
    , m_field(new QLineEdit)
    , m_status(new StatusLine) {
    setObjectName(QStringLiteral("findBar"));
    setAccessibleName(QStringLiteral("Auftrag suchen"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* caption = new QLabel(QStringLiteral("Suchen:"));
    caption->setBuddy(m_field);
    m_field->setObjectName(QStringLiteral("edtFind"));
    m_field->setAccessibleName(QStringLiteral("Auftrag suchen (Teil von Name oder Gruppe)"));
    m_field->setPlaceholderText(QStringLiteral("Name oder Gruppe"));
    m_status->setObjectName(QStringLiteral("lblFindStatus"));
    // Its name is the result it shows, so a screen reader hears each new one.
    m_status->setAccessibleDescription(QStringLiteral("Suchergebnis"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(caption);
    layout->addWidget(m_field);
    layout->addWidget(m_status);
    m_field->installEventFilter(this);
    grid.installEventFilter(this);
    hide();
}

void FindBar::open() {
    // Resizes are ignored while the bar is hidden, so its position has to be worked out anew
    // before it is shown.
    place();
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void FindBar::findNext() {
    if (m_field->text().trimmed().isEmpty()) {
        open();
        return;
    }
    const PlanTable& table = m_store.table();
    const int row = findOrderRow(table, m_field->text(), m_grid.currentCell().y());
    if (row < 0) {
        m_status->setText(QStringLiteral("Kein Auftrag gefunden"));
        place();
        return;
    }
    m_status->setText(
        QStringLiteral("%1 Treffer").arg(countMatchingOrders(table, m_field->text())));
    place();
    int first = 1;
    while (first < table.colCount() && table.cell(first, row).isEmpty())
        ++first;
    if (first >= table.colCount()) { // no day in the plan: the row is found
        m_grid.setCurrentCell(m_grid.currentCell().x(), row);
        return;
    }
    int last = first;
    while (last + 1 < table.colCount() && !table.cell(last + 1, row).isEmpty())
        ++last;
    m_grid.setCurrentCell(first, row);
    showBar(row, first, last);
}

void FindBar::showBar(int row, int first, int last) {
    // Where the days show, in the viewport: all of its width, or what lies
    // left of this bar where it covers the order's row.
    QWidget* viewport = m_grid.viewport();
    const QRect rowRect = m_grid.cellRect(first, row);
    int usable = viewport->width();
    if (rowRect.top() < geometry().bottom() && rowRect.bottom() > geometry().top())
        usable = std::min(usable, viewport->mapFrom(&m_grid, geometry().topLeft()).x());
    const int dayWidth = m_grid.dayColumnWidth();
    const int margin = std::max(dayWidth, 8);
    const int barLeft = (first - 1) * dayWidth; // in the scrolled content
    const int barWidth = (last - first + 1) * dayWidth;
    QScrollBar* scroll = m_grid.horizontalScrollBar();
    int position = scroll->value();
    if (barWidth + 2 * margin <= usable) {
        // The whole bar, in the middle of the free part unless it shows already.
        const bool shown = barLeft >= position && barLeft + barWidth <= position + usable;
        if (!shown)
            position = barLeft - (usable - barWidth) / 2;
    } else {
        position = barLeft - margin; // its start, a day in from the left
    }
    scroll->setValue(std::clamp(position, 0, scroll->maximum()));
}

void FindBar::place() {
    adjustSize();
    // Over the grid's top right corner, wherever the window's layout put the grid.
    const QPoint origin = m_grid.mapTo(parentWidget(), QPoint(0, 0));
    const int width = std::min(sizeHint().width() + 80, m_grid.width() - 8);
    setGeometry(origin.x() + m_grid.width() - width - 4, origin.y() + 2, width,
                sizeHint().height());
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_grid && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            findNext();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            m_grid.setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace korvelund
