/*
 * Lets the user set and remove links between orders. The dialog, the removal and the drag each
 * turn what the user chose into order ids and build a command, and run() sends it through the
 * history and then refreshes the window. Nothing about links is kept here: the cursor's order and
 * its links are looked up again for each action.
 */
#include "linkactions.h"

#include "orderdrag.h"
#include "orderlinks.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planstore.h"
#include "predecessordialog.h"
#include "removelinkcommand.h"
#include "setpredecessorcommand.h"
#include "usermessages.h"
#include "windowactions.h"

#include <QAction>
#include <QInputDialog>

namespace korvelund {

namespace {

// The label in column 0 of the order's row, stored as UTF-8. The id must belong to an order in the
// table.
QString orderText(const PlanTable& table, OrderId id) {
    return QString::fromUtf8(table.cell(0, table.rowOfOrder(id)));
}

} // namespace

// m_window is declared before the two actions and so is initialised first; their initialisers
// already use m_window.window, which the order of the members in the class must keep possible.
LinkActions::LinkActions(Window window)
    : QObject(&window.window)
    , m_window(std::move(window))
    , m_setPredecessor(new QAction(QStringLiteral("Vorgänger festlegen…"), &m_window.window))
    , m_removeLink(new QAction(RemoveLinkCommand::caption(), &m_window.window)) {
    m_setPredecessor->setObjectName(QStringLiteral("actSetPredecessor"));
    m_setPredecessor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_removeLink->setObjectName(QStringLiteral("actRemoveLink"));
    m_removeLink->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    for (QAction* action : {m_setPredecessor, m_removeLink}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // A window shortcut works through a widget the action was added to; being a child of the
        // window is not enough.
        m_window.window.addAction(action);
    }
    connect(m_setPredecessor, &QAction::triggered, this, &LinkActions::choosePredecessor);
    connect(m_removeLink, &QAction::triggered, this, &LinkActions::removeLink);
    connect(&m_window.drag, &OrderDrag::linked, this, &LinkActions::link);
    m_window.actions.addGridMenuActions({m_setPredecessor, m_removeLink});
}

// The id on the cursor's row; choosePredecessor() takes 0 to mean that no order stands there.
OrderId LinkActions::cursorOrder() const {
    return m_window.store.document().orderId(m_window.grid.currentCell().y());
}

// The window is refreshed after a refused step as well, so the fields show what the plan really
// holds before the message appears.
void LinkActions::run(PlanCommand& command) {
    const Outcome outcome = m_window.history.run(command);
    m_window.showCursorOrder();
    m_window.grid.fitLabelColumn();
    m_window.messages.show(outcome);
}

void LinkActions::choosePredecessor() {
    const OrderId successor = cursorOrder();
    if (successor == 0) {
        m_window.messages.showInformation(QStringLiteral(
            "Unter dem Cursor steht kein Auftrag, der einem anderen folgen könnte."));
        return;
    }
    PredecessorDialog dialog(m_window.store.table(), successor, &m_window.window);
    if (dialog.exec() != QDialog::Accepted || dialog.predecessor() == 0)
        return;
    SetPredecessorCommand command(successor, dialog.predecessor(), dialog.lagDays());
    run(command);
}

void LinkActions::removeLink() {
    const OrderId order = cursorOrder();
    const PlanDocument& plan = m_window.store.document();
    // Built afresh from the plan, so an undo or another change since the last call is taken into
    // account.
    const OrderLinks links(plan.table(), plan.allAttributes());
    // Each link of the order, as (successor, predecessor).
    QList<std::pair<OrderId, OrderId>> choices;
    // Kept in step with choices: the same index means the same link. If B follows A and C follows
    // B, the cursor on B gives (B, A) as "Folgt auf: A" and then (C, B) as "Vorgänger von: C".
    QStringList texts;
    for (const OrderLink& link : links.predecessorsOf(order)) {
        choices.append({order, link.predecessor});
        texts << QStringLiteral("Folgt auf: %1").arg(orderText(plan.table(), link.predecessor));
    }
    for (const OrderId successor : links.successorsOf(order)) {
        choices.append({successor, order});
        texts << QStringLiteral("Vorgänger von: %1").arg(orderText(plan.table(), successor));
    }
    if (choices.isEmpty()) {
        m_window.messages.showInformation(
            QStringLiteral("Der Auftrag unter dem Cursor ist mit keinem anderen verknüpft."));
        return;
    }
    // A single link is removed without a question.
    qsizetype chosen = 0;
    if (choices.size() > 1) {
        bool ok = false;
        const QString text = QInputDialog::getItem(
            &m_window.window, RemoveLinkCommand::caption(),
            QStringLiteral("Welche Verknüpfung soll gelöst werden?"), texts, 0, false, &ok);
        if (!ok)
            return;
        chosen = texts.indexOf(text);
    }
    RemoveLinkCommand command(choices[chosen].first, choices[chosen].second);
    run(command);
}

// The drag names the predecessor's row first, the command takes the successor first, so the two
// change places here. No lag is passed, so the command's default applies.
void LinkActions::link(int predecessorRow, int successorRow) {
    const PlanDocument& plan = m_window.store.document();
    SetPredecessorCommand command(plan.orderId(successorRow), plan.orderId(predecessorRow));
    run(command);
}

} // namespace korvelund
