#include "startup.h"

#include "orderpanel.h"
#include "plangrid.h"
#include "planstore.h"
#include "readonlyview.h"
#include "seedsamples.h"
#include "summarypanel.h"
#include "timeline.h"
#include "usermessages.h"

#include <QLineEdit>

namespace korvelund {

StartUp::StartUp(Window window)
    : m_window(std::move(window)) {}

void StartUp::run() {
    auto& [window, store, messages, grid, summaries, order, showCursorOrder] = m_window;
    const QDate today = store.timeline().today();
    // What the start has to tell is told once the window shows the plan,
    // not over a window still half set up.
    Outcome told = store.readSettings();
    order.setStartDate(today);
    // As if typed: the width field's own handler holds the width to its
    // limits and stores it.
    summaries.dayWidthField()->setText(QString::number(store.cellWidth()));

    if (store.ordersFileExists()) {
        told += store.loadOrders().outcome;
    } else {
        told += seedSampleOrders(store.document(), today);
        told += store.save();
    }
    told += store.rollStartDate(today).outcome;
    // A file the store could not take is never written: the window shows
    // the plan and changes nothing.
    if (store.isReadOnly())
        markReadOnly(window);
    showCursorOrder();
    grid.fitLabelColumn(grid.labelColumnWidth());
    grid.setCurrentCell(1, 1);
    // The cursor stays on the first day; the view opens on today.
    grid.scrollToToday();
    grid.setFocus();
    messages.show(told);
}

} // namespace korvelund
