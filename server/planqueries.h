#pragma once

#include "planchange.h"
#include "serverplan.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace korvelund {

// The statements on one named plan, each a transaction of its own. Every write
// raises the plan's version, stamps the rows and the orders' attributes it
// wrote with the new version and sends the new version on the plan's channel.
// Throws ServerError.
class PlanQueries {
public:
    PlanQueries(QSqlDatabase& db, int planId);

    // The plan's id, after creating it empty (`fresh`'s base date, width and
    // number of rows, every row free, version 0) when no plan has the name
    // yet and `mayCreate`. Two clients creating the same plan at once get the
    // same one. Otherwise a missing plan is ServerError(NoSuchPlan).
    static int findOrCreate(QSqlDatabase& db, const QString& name, const ServerPlan& fresh,
                            bool mayCreate);
    // The plan's id; nothing when the server holds no plan of that name.
    static std::optional<int> find(QSqlDatabase& db, const QString& name);
    // Whether this login may change plans: the privileges on the tables, and
    // a session that is not read-only (a standby, default_transaction_read_only).
    static bool mayWrite(QSqlDatabase& db);
    // The notification channel of a plan.
    static QString channel(int planId);

    int planId() const { return m_planId; }
    ServerPlan load();
    // `known` brought up to the server's plan: only the rows and attributes
    // written after known.version are read, with the plan's version, base
    // date, width and next order number (the rows in one snapshot with them).
    // `known` must be a plan as the server had it at its version. With
    // `rowsRead`, the rows read are added to it (the only ones that can differ).
    ServerPlan loadSince(const ServerPlan& known, QList<int>* rowsRead = nullptr);

    // Writes the change made on `ours`. An edit or a move is written when none
    // of its rows nor its orders' attributes was written since `ours` read
    // them and the base date is still `ours`'s; a plan-wide step (a sort, the
    // day width) only when the plan is still at ours.version; new orders only
    // Returns the new version and how far the server moved the numbers of
    // the change's new orders (past those other clients gave since `ours`),
    // or nothing when a check failed; then nothing was written.
    struct Written {
        qint64 version = 0;
        OrderId numberShift = 0;
    };
    std::optional<Written> write(const ServerPlan& ours, const PlanChange& change);

    struct Rolled {
        int days = 0;    // 0: the plan was rolled already today, or orders block it
        ServerPlan plan; // the plan after the roll
    };
    // The daily roll, carried out by the server in one statement: whichever
    // client comes first rolls, the others find the base date moved and roll
    // nothing.
    Rolled roll(QDate today);

    // Fills a plan in which every cell is empty with `local` (its rows with
    // their numbers, its next number and what it knows of orders) and, when
    // given, the calendar (KALENDER.INI's text), in one transaction; nothing
    // when the plan holds anything already.
    std::optional<ServerPlan> fillEmpty(const ServerPlan& local,
                                        const std::optional<QByteArray>& calendar = std::nullopt);

private:
    void loadAttributesSince(ServerPlan& plan, qint64 version);

    QSqlDatabase& m_db;
    int m_planId;
};

} // namespace korvelund
