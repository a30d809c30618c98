/*
 * Sets how far orders are done and when they are due, and leads to the late ones. The constructor
 * makes the actions and hands them to the window's menus and editing actions. setProgress() and
 * editStatus() look up the order under the cursor, run a command through the history, then show
 * the cursor's order again and the outcome. Which orders are late comes from the marks of the
 * grid's picture for today: goToNextLateOrder() searches them, countLateOrders() counts them again
 * on each planChanged.
 */
#include "progressactions.h"

#include "dayspan.h"
#include "orderattributescommand.h"
#include "orderstatusdialog.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planstore.h"
#include "usermessages.h"
#include "windowactions.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>

namespace korvelund {

ProgressActions::ProgressActions(Window window)
    : QObject(&window.window)
    , m_window(std::move(window))
    , m_menu(new QMenu(QStringLiteral("Fertig"), &m_window.window))
    , m_lateLine(new QLabel) {
    m_menu->setObjectName(QStringLiteral("menuProgress"));
    // Tenth 3 gives 30 %, Ctrl+3 and the name actProgress30; adding the digit to Key_0 works as
    // the codes of the digit keys follow each other.
    for (int tenth = 0; tenth <= 10; ++tenth) {
        const int percent = tenth * 10;
        // Ctrl+0 … Ctrl+9 for 0 … 90 %; 100 % is Ctrl+Shift+F ("fertig").
        const QKeySequence key = tenth < 10 ? QKeySequence(Qt::CTRL | (Qt::Key_0 + tenth))
                                            : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
        QAction* action = addAction(QStringLiteral("%1 %").arg(percent),
                                    qPrintable(QStringLiteral("actProgress%1").arg(percent)), key);
        connect(action, &QAction::triggered, this, [this, percent] { setProgress(percent); });
        m_keys.append(action);
    }
    m_menu->addActions(m_keys);
    // Ctrl+Shift+T ("Termin"): Ctrl+Shift+L loosens a link.
    QAction* status = addAction(QStringLiteral("Fertig und Liefertermin…"), "actOrderStatus",
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    connect(status, &QAction::triggered, this, &ProgressActions::editStatus);
    QAction* next = addAction(QStringLiteral("Nächster verspäteter Auftrag"), "actNextLateOrder",
                              QKeySequence(Qt::Key_F8));
    connect(next, &QAction::triggered, this, &ProgressActions::goToNextLateOrder);
    // The keys change the plan: on and off with the window's other editing.
    m_window.actions.addGridMenuActions({m_menu->menuAction(), status});
    m_window.actions.addEditingActions(m_keys);
    m_window.actions.addPlanMenuActions({next});

    m_lateLine->setObjectName(QStringLiteral("lblLateOrders"));
    m_lateLine->setContentsMargins(6, 2, 6, 2);
    m_lateLine->setTextInteractionFlags(Qt::NoTextInteraction);
    m_lateLine->hide();
    connect(&m_window.grid, &PlanGrid::planChanged, this, &ProgressActions::countLateOrders);
    // The connection only tells of later changes, so the first count is made by hand.
    countLateOrders();
}

QAction* ProgressActions::addAction(const QString& text, const char* objectName,
                                    const QKeySequence& key) {
    auto* action = new QAction(text, &m_window.window);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window.window.addAction(action);
    return action;
}

// Row 0 holds no order, and the cursor's row is checked before the plan is asked: with 50 table
// rows, 1 to 49 pass.
int ProgressActions::cursorOrder() const {
    const int row = m_window.grid.currentCell().y();
    const PlanDocument& plan = m_window.store.document();
    return row >= 1 && row < plan.table().rowCount() ? plan.orderId(row) : 0;
}

void ProgressActions::setProgress(int percent) {
    if (m_window.store.isReadOnly())
        return;
    OrderAttributesCommand command(cursorOrder(), percent);
    const Outcome outcome = m_window.history.run(command);
    m_window.showCursorOrder();
    m_window.messages.show(outcome);
}

void ProgressActions::editStatus() {
    // Taken before the dialog opens and used after it, so the change goes to the order asked
    // about, wherever the cursor is by then.
    const OrderId id = cursorOrder();
    const PlanDocument& plan = m_window.store.document();
    if (id == 0) {
        m_window.messages.showError(QStringLiteral("Unter dem Cursor steht kein Auftrag."));
        return;
    }
    const OrderAttributes known = plan.attributes(id);
    const int row = plan.rowOf(id);
    const DaySpan span = orderDaySpan(plan.table(), row);
    // Without a due date, the order's last day is what the field offers.
    const QDate lastDay = span.isValid() ? dateOfColumn(plan.baseDate(), span.last)
                                         : m_window.store.timeline().today();
    OrderStatusDialog dialog(QString::fromUtf8(plan.table().cell(0, row)), known.progress,
                             known.dueDate, lastDay, &m_window.window);
    // Read-only is asked once the dialog is closed: exec() runs the event loop, so the answer has
    // to be the one that holds when the change is made.
    if (dialog.exec() != QDialog::Accepted || m_window.store.isReadOnly())
        return;
    // Only what differs from the known values goes into the command: 40 % raised to 60 % with the
    // date untouched passes 60 and no date.
    const std::optional<int> progress =
        dialog.progress() != known.progress ? std::optional<int>(dialog.progress()) : std::nullopt;
    // A due date taken away is an optional holding an invalid date; an empty optional means the
    // date did not change.
    const std::optional<QDate> dueDate =
        dialog.dueDate() != known.dueDate ? std::optional<QDate>(dialog.dueDate()) : std::nullopt;
    if (!progress && !dueDate)
        return;
    OrderAttributesCommand command(id, progress, dueDate);
    const Outcome outcome = m_window.history.run(command);
    m_window.showCursorOrder();
    m_window.messages.show(outcome);
}

void ProgressActions::goToNextLateOrder() {
    const OrderMarks& marks = m_window.grid.picture().orderMarks(m_window.grid.today());
    const PlanTable& table = m_window.store.table();
    const int from = m_window.grid.currentCell().y();
    // Without order rows this is 0: the loop is skipped, and with it the division by zero in its
    // remainder.
    const int rows = table.rowCount() - 1;
    for (int step = 1; step <= rows; ++step) {
        // Starts one below the cursor and wraps to row 1: with 49 order rows and the cursor on 48,
        // the steps give 49, 1, 2 and so on, and the last one 48 itself. So a single late order
        // under the cursor is found too.
        const int row = (from - 1 + step) % rows + 1;
        if (!marks.of(row).late)
            continue;
        const DaySpan span = orderDaySpan(table, row);
        // On its last day: where it runs late.
        m_window.grid.setCurrentCell(span.isValid() ? span.last : m_window.grid.currentCell().x(),
                                     row);
        m_window.grid.setFocus(Qt::ShortcutFocusReason);
        return;
    }
    m_window.messages.showInformation(QStringLiteral("Kein Auftrag ist verspätet."));
}

void ProgressActions::countLateOrders() {
    const int late = m_window.grid.picture().orderMarks(m_window.grid.today()).lateCount();
    // isVisibleTo() also answers for a window not yet shown, where isVisible() would be false.
    // Comparing first keeps the layout from being redone when nothing appears or goes.
    if (m_lateLine->isVisibleTo(&m_window.window) != (late > 0)) {
        m_lateLine->setVisible(late > 0);
        // Laid out at once: the grid paints once, with its new height.
        if (QLayout* layout = m_window.window.layout())
            layout->activate();
    }
    if (late > 0)
        m_lateLine->setText(QStringLiteral("%1 verspätet (F8: zum nächsten)")
                                .arg(late == 1 ? QStringLiteral("1 Auftrag")
                                               : QStringLiteral("%1 Aufträge").arg(late)));
}

} // namespace korvelund
