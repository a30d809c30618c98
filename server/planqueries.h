#pragma once

#include "planchange.h"
#include "serverplan.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace korvelund {

// The statements on one named plan, each a transaction of its own. Every write
// raises the plan's version and sends the new version on the plan's channel.
// Throws ServerError.
class PlanQueries {
public:
    PlanQueries(QSqlDatabase& db, int planId);

    // The plan's id, after creating it empty (`fresh`'s base date and width,
    // every row free, version 0) when no plan has the name yet. Two clients
    // creating the same plan at once get the same one.
    static int findOrCreate(QSqlDatabase& db, const QString& name, const ServerPlan& fresh);
    // The notification channel of a plan.
    static QString channel(int planId);

    int planId() const { return m_planId; }
    ServerPlan load();

    // Writes only the change's rows, when the plan still has the version
    // `expected`. Returns the new version, or nothing when another client
    // wrote first; then nothing was written.
    std::optional<qint64> write(qint64 expected, const PlanChange& change);

    struct Rolled {
        int days = 0;    // 0: the plan was rolled already today, or orders block it
        ServerPlan plan; // the plan after the roll
    };
    // The daily roll, in one transaction with the plan locked: whichever client
    // comes first rolls, the others find the base date moved and roll nothing.
    Rolled roll(QDate today);

    // Fills a plan in which every cell is empty with `local`; nothing when the
    // plan holds anything already.
    std::optional<ServerPlan> fillEmpty(const ServerPlan& local);

private:
    ServerPlan loadRows(bool forUpdate);
    void writeRows(const PlanChange& change);
    // Raises the version (only from `expected` when given), sets what is given
    // and sends the new version on the channel at commit. Nothing when the
    // version was not `expected`.
    std::optional<qint64> raiseVersion(std::optional<qint64> expected,
                                       std::optional<QDate> baseDate, std::optional<int> dayWidth);

    QSqlDatabase& m_db;
    int m_planId;
};

} // namespace korvelund
