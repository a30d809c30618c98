#include "startup.h"

#include "orderpanel.h"
#include "plangrid.h"
#include "planmodel.h"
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
    auto& [window, model, store, messages, grid, summaries, order, showCursorOrder] = m_window;
    const QDate today = store.timeline().today();
    messages.show(model.readSettings());
    order.setStartDate(today);
    // As if typed: the width field's own handler holds the width to its
    // limits and stores it.
    summaries.dayWidthField()->setText(QString::number(store.cellWidth()));

    if (store.ordersFileExists())
        messages.show(model.loadOrders());
    else
        messages.show(seedSampleOrders(model, store, today));
    messages.show(model.roll(today).outcome);
    // A file the store could not take is never written: the window shows
    // the plan and changes nothing.
    if (store.isReadOnly())
        markReadOnly(window);
    showCursorOrder();
    grid.fitLabelColumn(grid.labelColumnWidth());
    grid.setRow(1);
    grid.setCol(1);
    // The cursor stays on the first day; the view opens on today.
    grid.scrollToToday();
    grid.setFocus();
}

} // namespace korvelund
