#pragma once

#include "datetext.h"
#include "orderarchive.h"
#include "orderattributes.h"
#include "plandocument.h"
#include "plansnapshot.h"
#include "plantable.h"

#include <QDate>
#include <QMap>
#include <vector>

namespace korvelund {

// One named plan as the server holds it: what the file store keeps in
// ORDERS.TXT, INIFILE.INI, AUFTRAEGE.INI and ARCHIV.INI (every row with its
// order number, the next number, what the plan knows of each order, the
// archived orders), plus the version every write raises.
struct ServerPlan {
    PlanTable table = PlanTable(); // each row carries its OrderId
    QDate baseDate = defaultBaseDate();
    int dayWidth = PlanSnapshot::DefaultDayWidth;
    OrderId nextOrderId = 1;
    QMap<OrderId, OrderAttributes> attributes; // only orders with any
    OrderArchive archive;                      // in the order archived
    qint64 version = 0;                        // 0: never written since it was created
    // The plan version that last wrote each row (index: plan row); a row not
    // listed counts as 0. A write of some rows checks only these.
    std::vector<qint64> rowVersions;
    // The same for what is known of each order; an order not listed: 0.
    QMap<OrderId, qint64> attributeVersions;
    // The same for each order's entry in the archive, and where it stands
    // there: the archive is in ascending position. An order brought back
    // keeps its position, so that an undo puts it back where it stood.
    QMap<OrderId, qint64> archiveVersions;
    QMap<OrderId, qint64> archivePositions;

    qint64 rowVersion(int row) const {
        return row >= 0 && static_cast<size_t>(row) < rowVersions.size() ? rowVersions[row] : 0;
    }
    void setRowVersion(int row, qint64 version) {
        if (static_cast<size_t>(row) >= rowVersions.size())
            rowVersions.resize(static_cast<size_t>(row) + 1, 0);
        rowVersions[row] = version;
    }
    qint64 attributeVersion(OrderId id) const { return attributeVersions.value(id, 0); }
    qint64 archiveVersion(OrderId id) const { return archiveVersions.value(id, 0); }

    // The orders as a plan document takes them (no calendar: it has its own version).
    PlanSnapshot orders() const {
        PlanSnapshot plan;
        plan.table = table;
        plan.baseDate = baseDate;
        plan.dayWidth = dayWidth;
        plan.nextOrderId = nextOrderId;
        plan.attributes = attributes;
        plan.archive = archive;
        return plan;
    }
};

// What a plan document holds (the files, or a window's plan), as a plan never written.
inline ServerPlan serverPlanOf(const PlanDocument& plan) {
    ServerPlan server;
    server.table = plan.table();
    server.baseDate = plan.baseDate();
    server.dayWidth = plan.dayWidth();
    server.nextOrderId = plan.nextOrderId();
    server.attributes = plan.allAttributes();
    server.archive = plan.archive();
    return server;
}

// `server` with the orders of `plan` (its rows with their numbers, the next
// number, what it knows of orders, its archive); base date, width and
// versions stay.
inline ServerPlan withOrdersOf(const ServerPlan& server, const PlanDocument& plan) {
    ServerPlan merged = server;
    merged.table = plan.table();
    merged.nextOrderId = plan.nextOrderId();
    merged.attributes = plan.allAttributes();
    merged.archive = plan.archive();
    return merged;
}

} // namespace korvelund
