#pragma once

#include <QObject>

namespace korvelund {

class OrderPanel;
class PlanGrid;
class PlanStore;
class UserMessages;
class WindowActions;

// "Neuer Auftrag" (Ctrl+N): leaves the field being edited (its change goes
// to its own order), puts the cursor on the first free row, empties group
// and name and puts the focus into the name field. The order is written
// when its name is typed and the field left (Enter, Tab, a click), as one
// step; no existing order is touched.
class NewOrderStarter : public QObject {
    Q_OBJECT
public:
    // Runs on the actions' "Neuer Auftrag" and lives as long as they do.
    NewOrderStarter(WindowActions& actions, PlanGrid& grid, OrderPanel& panel,
                    const PlanStore& store, UserMessages& messages);

    void start();

private:
    PlanGrid& m_grid;
    OrderPanel& m_panel;
    const PlanStore& m_store;
    UserMessages& m_messages;
};

} // namespace korvelund
