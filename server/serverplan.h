#pragma once

#include "datetext.h"
#include "planstore.h"
#include "plantable.h"

#include <QDate>

namespace korvelund {

// One named plan as the server holds it: what the file store keeps in
// ORDERS.TXT and INIFILE.INI, plus the version every write raises.
struct ServerPlan {
    PlanTable table = PlanTable();
    QDate baseDate = defaultBaseDate();
    int dayWidth = PlanStore::DefaultCellWidth;
    qint64 version = 0; // 0: never written since it was created
};

// What a store holds (the files, or a window's plan), as a plan never written.
inline ServerPlan serverPlanOf(const PlanStore& store) {
    return ServerPlan{store.table(), store.baseDate(), store.cellWidth(), 0};
}

} // namespace korvelund
