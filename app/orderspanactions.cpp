/*
 * Turns keys and mouse drags on the grid into commands that move, stretch or create an order. Keys
 * and drags that change an order meet in reschedule(); drawing a new one is done by mouse alone.
 * Drawing takes two signals in order: drawPressed saves the panel's fields, and drawn builds the
 * order from that saved copy.
 */
#include "orderspanactions.h"

#include "drawordercommand.h"
#include "ordercolors.h"
#include "orderdrag.h"
#include "orderpanel.h"
#include "plangrid.h"
#include "planhistory.h"
#include "rescheduleordercommand.h"
#include "usermessages.h"
#include "windowactions.h"

#include <QAction>
#include <QLineEdit>

namespace korvelund {

// m_drag is made from m_window, which must therefore stay declared before it.
OrderSpanActions::OrderSpanActions(Window window)
    : QObject(&window.window)
    , m_window(std::move(window))
    , m_drag(new OrderDrag(m_window.grid)) {
    addKey(QStringLiteral("Auftrag einen Tag früher"), "actOrderEarlier",
           QKeySequence(Qt::ALT | Qt::Key_Left), SpanChange::Move, -1);
    addKey(QStringLiteral("Auftrag einen Tag später"), "actOrderLater",
           QKeySequence(Qt::ALT | Qt::Key_Right), SpanChange::Move, 1);
    addKey(QStringLiteral("Auftragsende einen Tag früher"), "actOrderEndEarlier",
           QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left), SpanChange::LastDay, -1);
    addKey(QStringLiteral("Auftragsende einen Tag später"), "actOrderEndLater",
           QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right), SpanChange::LastDay, 1);
    // All four keys must be in the list by now: it is handed over in this order, and the first
    // action's state stands for all when the drag is switched on or off.
    m_window.actions.addGridMenuActions(m_keys);
    // The keys are on and off with the window's editing; so is the mouse.
    connect(m_keys.first(), &QAction::enabledChanged, m_drag, &OrderDrag::setEnabled);

    connect(m_drag, &OrderDrag::drawPressed, this, [this] {
        // The group and colour the fields show when the drawing starts (the
        // press then moves the cursor onto the free row).
        m_drawFields = m_window.order.fields();
        const auto& colors = orderColors();
        // An index outside the colour list, such as -1, hands no code to the drag.
        const int index = m_drawFields.colorIndex;
        if (index >= 0 && index < static_cast<int>(colors.size()))
            m_drag->setNewOrderCode(colorCodeText(colors[static_cast<size_t>(index)].code()));
    });
    connect(m_drag, &OrderDrag::rescheduled, this, &OrderSpanActions::reschedule);
    connect(m_drag, &OrderDrag::drawn, this, &OrderSpanActions::draw);
}

QAction* OrderSpanActions::addKey(const QString& text, const char* objectName, QKeySequence key,
                                  SpanChange change, int days) {
    auto* action = new QAction(text, &m_window.window);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(key);
    // The shortcut works only while the grid or a child of it has the focus, so Alt+Left in a text
    // field is not taken.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_window.grid.addAction(action);
    connect(action, &QAction::triggered, this,
            [this, change, days] { changeCursorOrder(change, days); });
    m_keys.append(action);
    return action;
}

void OrderSpanActions::changeCursorOrder(SpanChange change, int days) {
    // Without a table, on a free row or past the last row, the key runs no command.
    const PlanTable* table = m_window.grid.picture().table();
    const int row = m_window.grid.currentCell().y();
    if (!table || row >= table->rowCount() || table->isFreeRow(row))
        return;
    const DaySpan span = orderDaySpan(*table, row);
    // The index of the last column is the upper bound: with 100 columns it is 99.
    const DaySpan changed = changedSpan(span, change, days, m_window.grid.colCount() - 1);
    // At the plan's edge, or a bar of one day made shorter: nothing to do.
    if (!span.isValid() || changed == span)
        return;
    reschedule(change, row, changed);
}

void OrderSpanActions::reschedule(SpanChange change, int row, DaySpan span) {
    RescheduleOrderCommand command(change, row, span);
    const Outcome outcome = m_window.history.run(command);
    // Refreshed whatever the outcome, so that the fields also match the plan after a refusal.
    m_window.showCursorOrder();
    m_window.grid.fitLabelColumn();
    m_window.messages.show(outcome);
}

void OrderSpanActions::draw(int row, DaySpan span) {
    DrawOrderCommand command(row, span, m_drawFields);
    const Outcome outcome = m_window.history.run(command);
    if (command.drawn()) {
        // The cursor goes to the new bar first, because showCursorOrder() shows what lies under
        // it. When nothing was drawn, cursor and fields stay and only the message appears.
        m_window.grid.setCurrentCell(span.first, row);
        m_window.showCursorOrder();
        m_window.grid.fitLabelColumn();
        // Typing renames the new order at once.
        if (auto* name = m_window.order.findChild<QLineEdit*>(QStringLiteral("edtOrderName"))) {
            name->setFocus(Qt::OtherFocusReason);
            name->selectAll();
        }
    }
    m_window.messages.show(outcome);
}

} // namespace korvelund
