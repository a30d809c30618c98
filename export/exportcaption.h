#pragma once

#include <QDateTime>
#include <QString>

namespace korvelund {

// What an export says about the plan besides its orders: whose plan it is
// and when it left the program.
struct ExportCaption {
    QString planName = QStringLiteral("Plan"); // the server plan's name, or "Plan"
    QDateTime exportedAt;                      // the "Stand"; its date is the day marked as today
};

} // namespace korvelund
