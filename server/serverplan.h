#pragma once

#include "datetext.h"
#include "plandocument.h"
#include "plantable.h"

#include <QDate>
#include <vector>

namespace korvelund {

// One named plan as the server holds it: what the file store keeps in
// ORDERS.TXT and INIFILE.INI, plus the version every write raises.
struct ServerPlan {
    PlanTable table = PlanTable();
    QDate baseDate = defaultBaseDate();
    int dayWidth = PlanSnapshot::DefaultDayWidth;
    qint64 version = 0; // 0: never written since it was created
    // The plan version that last wrote each row (index: plan row); a row not
    // listed counts as 0. A write of some rows checks only these.
    std::vector<qint64> rowVersions;

    qint64 rowVersion(int row) const {
        return row >= 0 && static_cast<size_t>(row) < rowVersions.size() ? rowVersions[row] : 0;
    }
    void setRowVersion(int row, qint64 version) {
        if (static_cast<size_t>(row) >= rowVersions.size())
            rowVersions.resize(static_cast<size_t>(row) + 1, 0);
        rowVersions[row] = version;
    }
};

// What a plan document holds (the files, or a window's plan), as a plan never written.
inline ServerPlan serverPlanOf(const PlanDocument& plan) {
    return ServerPlan{plan.table(), plan.baseDate(), plan.dayWidth(), 0, {}};
}

} // namespace korvelund
