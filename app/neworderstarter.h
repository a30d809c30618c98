#pragma once

#include "neworder.h"

#include <QObject>

namespace korvelund {

class OrderPanel;
class PlanGrid;
class PlanStateLine;
class PlanStore;
class UserMessages;
class WindowActions;

// "Neuer Auftrag" (Ctrl+N): leaves the field being edited (its change goes
// to its own order), puts the cursor on the first free row, empties group
// and name, shows a new order's duration and colour and puts the focus into
// the name field. The order is written when its name is typed and the field
// left (Enter, Tab, a click), as one step; no existing order is touched. A
// full plan is said in the window's state line.
class NewOrderStarter : public QObject {
    Q_OBJECT
public:
    // Runs on the actions' "Neuer Auftrag" and lives as long as they do.
    NewOrderStarter(WindowActions& actions, PlanGrid& grid, OrderPanel& panel,
                    const PlanStore& store, PlanStateLine& stateLine, UserMessages& messages);

    void start();
    // The group field is being left: while the new order still shows the
    // duration and colour it started with, they become its group's.
    void followGroup();

private:
    PlanGrid& m_grid;
    OrderPanel& m_panel;
    const PlanStore& m_store;
    PlanStateLine& m_stateLine;
    UserMessages& m_messages;
    // The new order's row while the cursor stays on it (0: none), and the
    // duration and colour it was given.
    int m_row = 0;
    NewOrder::Defaults m_given;
};

} // namespace korvelund
