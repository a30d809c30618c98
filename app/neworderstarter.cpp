/*
 * Puts the cursor on a free plan row, fills the fields with a new order's defaults and later swaps
 * those defaults for the group's, as long as they are untouched. start() remembers the row and the
 * duration and colour it gave; followGroup() compares the fields with them and gives up at the
 * first difference. A cursor move to another row clears the remembered row too. The plan itself is
 * only read here.
 */
#include "neworderstarter.h"

#include "datetext.h"
#include "neworder.h"
#include "orderpanel.h"
#include "plangrid.h"
#include "planstateline.h"
#include "planstore.h"
#include "usermessages.h"
#include "windowactions.h"

namespace korvelund {

NewOrderStarter::NewOrderStarter(WindowActions& actions, PlanGrid& grid, OrderPanel& panel,
                                 const PlanStore& store, PlanStateLine& stateLine,
                                 UserMessages& messages)
    : QObject(&actions)
    , m_grid(grid)
    , m_panel(panel)
    , m_store(store)
    , m_stateLine(stateLine)
    , m_messages(messages) {
    connect(&actions, &WindowActions::newOrderRequested, this, &NewOrderStarter::start);
    connect(&grid, &PlanGrid::cursorMoved, this, [this](int, int row) {
        if (row != m_row)
            m_row = 0;
    });
}

void NewOrderStarter::start() {
    // Leaving the field being edited applies it to the order it belongs to,
    // before the cursor moves on.
    if (m_panel.isEditing())
        m_grid.setFocus(Qt::OtherFocusReason);
    const PlanTable& table = m_store.table();
    if (NewOrder::isPlanFull(table)) {
        m_stateLine.showState(NewOrder::fullPlanText(table),
                              [&table] { return NewOrder::isPlanFull(table); });
        return;
    }
    int row = 0;
    OrderFields fields;
    const Outcome outcome = NewOrder::prepare(m_store.table(), m_store.baseDate(),
                                              m_store.timeline().today(), row, fields);
    if (outcome.succeeded()) {
        // The cursor moves first, so that the new order's fields are the last thing put into the
        // panel.
        m_grid.setCurrentCell(dayColumn(m_store.baseDate(), fields.start), row);
        m_panel.showNewOrder(fields);
        m_row = row;
        m_given = {fields.duration, fields.colorIndex};
        m_panel.nameField()->setFocus(Qt::ShortcutFocusReason);
    }
    m_messages.show(outcome);
}

void NewOrderStarter::followGroup() {
    // Leaving the group field of an existing order ends here as well, since m_row is then 0.
    if (m_row == 0 || m_grid.currentCell().y() != m_row)
        return;
    const OrderFields shown = m_panel.fields();
    // Changed by hand: the user's choice stays, now and later.
    if (NewOrder::Defaults{shown.duration, shown.colorIndex} != m_given) {
        m_row = 0;
        return;
    }
    // Remembering the new defaults lets a second change of group work too: 60 becomes 90, and 90
    // still counts as untouched.
    m_given = NewOrder::defaultsFor(m_store.table(), m_store.baseDate(), shown.group, m_row);
    m_panel.showNewOrderDefaults(m_given.duration, m_given.colorIndex);
}

} // namespace korvelund
