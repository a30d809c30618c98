#include "neworderstarter.h"

#include "datetext.h"
#include "neworder.h"
#include "orderpanel.h"
#include "plangrid.h"
#include "planstore.h"
#include "usermessages.h"
#include "windowactions.h"

namespace korvelund {

NewOrderStarter::NewOrderStarter(WindowActions& actions, PlanGrid& grid, OrderPanel& panel,
                                 const PlanStore& store, UserMessages& messages)
    : QObject(&actions)
    , m_grid(grid)
    , m_panel(panel)
    , m_store(store)
    , m_messages(messages) {
    connect(&actions, &WindowActions::newOrderRequested, this, &NewOrderStarter::start);
}

void NewOrderStarter::start() {
    // Leaving the field being edited applies it to the order it belongs to,
    // before the cursor moves on.
    if (m_panel.isEditing())
        m_grid.setFocus(Qt::OtherFocusReason);
    int row = 0;
    OrderFields fields;
    const Outcome outcome =
        NewOrder::prepare(m_store.table(), m_store.baseDate(), m_store.timeline().today(),
                          m_panel.fields(), row, fields);
    if (outcome.succeeded()) {
        m_grid.setCurrentCell(dayColumn(m_store.baseDate(), fields.start), row);
        m_panel.showNewOrder(fields);
        m_panel.nameField()->setFocus(Qt::ShortcutFocusReason);
    }
    m_messages.show(outcome);
}

} // namespace korvelund
