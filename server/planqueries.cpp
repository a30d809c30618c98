#include "planqueries.h"

#include "planrowbytes.h"
#include "roll.h"
#include "servererror.h"
#include "sqlstatement.h"

namespace korvelund {

namespace {

// The plan is locked by then, so only a deleted plan gives no version.
qint64 lockedVersion(std::optional<qint64> version) {
    if (!version)
        throw ServerError(QStringLiteral("Der Plan ist auf dem Server nicht mehr vorhanden."));
    return *version;
}

} // namespace

PlanQueries::PlanQueries(QSqlDatabase& db, int planId)
    : m_db(db)
    , m_planId(planId) {}

QString PlanQueries::channel(int planId) {
    return QStringLiteral("korvelund_plan_%1").arg(planId);
}

int PlanQueries::findOrCreate(QSqlDatabase& db, const QString& name, const ServerPlan& fresh) {
    SqlTransaction transaction(db);
    // A second client creating the same name waits here for the first one's
    // commit and then inserts nothing.
    SqlStatement insert(db, QStringLiteral("INSERT INTO korvelund.plans (name, base_date, "
                                           "day_width) VALUES (?, CAST(? AS date), ?) "
                                           "ON CONFLICT (name) DO NOTHING RETURNING id"));
    insert.bind(name).bind(fresh.baseDate.toString(Qt::ISODate)).bind(fresh.dayWidth);
    insert.run();
    if (insert.next()) {
        const int id = insert.value(0).toInt();
        for (int row = 1; row < fresh.table.rowCount(); ++row) {
            const RowBytes bytes = rowBytes(fresh.table, row);
            SqlStatement add(db, QStringLiteral("INSERT INTO korvelund.plan_rows (plan_id, "
                                                "row_no, label, day_cells) VALUES (?, ?, ?, ?)"));
            add.bind(id).bind(row).bindBytes(bytes.label).bindBytes(bytes.dayCells);
            add.run();
        }
        transaction.commit();
        return id;
    }
    SqlStatement find(db, QStringLiteral("SELECT id FROM korvelund.plans WHERE name = ?"));
    find.bind(name);
    find.run();
    if (!find.next())
        throw ServerError(
            QStringLiteral("Der Plan „%1“ wurde auf dem Server nicht gefunden.").arg(name));
    const int id = find.value(0).toInt();
    transaction.commit();
    return id;
}

ServerPlan PlanQueries::load() {
    return loadRows(false);
}

ServerPlan PlanQueries::loadRows(bool forUpdate) {
    if (forUpdate) {
        // Locked first, read after: a statement that waits for a lock re-reads
        // only the locked row, and would join it with the rows as they were
        // before the other client's commit.
        SqlStatement lock(m_db,
                          QStringLiteral("SELECT id FROM korvelund.plans WHERE id = ? FOR UPDATE"));
        lock.bind(m_planId);
        lock.run();
    }
    // One statement, so the rows and the version come from one snapshot.
    SqlStatement select(m_db,
                        QStringLiteral("SELECT p.base_date, p.day_width, p.version, r.row_no, "
                                       "r.label, r.day_cells FROM korvelund.plans p "
                                       "LEFT JOIN korvelund.plan_rows r ON r.plan_id = p.id "
                                       "WHERE p.id = ? ORDER BY r.row_no"));
    select.bind(m_planId);
    select.run();
    ServerPlan plan;
    bool found = false;
    while (select.next()) {
        if (!found) {
            plan.baseDate = select.value(0).toDate();
            plan.dayWidth = select.value(1).toInt();
            plan.version = select.value(2).toLongLong();
            found = true;
        }
        const int row = select.value(3).toInt();
        if (row >= 1 && row < plan.table.rowCount())
            setRowBytes(plan.table, row, select.value(4).toByteArray(),
                        select.value(5).toByteArray());
    }
    if (!found)
        throw ServerError(QStringLiteral("Der Plan ist auf dem Server nicht mehr vorhanden."));
    return plan;
}

void PlanQueries::writeRows(const PlanChange& change) {
    if (change.rows.empty())
        return;
    // One statement for all rows; rows of a plan created with fewer are added.
    QString sql = QStringLiteral("INSERT INTO korvelund.plan_rows (plan_id, row_no, label, "
                                 "day_cells) VALUES ");
    for (size_t i = 0; i < change.rows.size(); ++i)
        sql += i == 0 ? QStringLiteral("(?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?)");
    sql += QStringLiteral(" ON CONFLICT (plan_id, row_no) DO UPDATE SET label = EXCLUDED.label, "
                          "day_cells = EXCLUDED.day_cells");
    SqlStatement upsert(m_db, sql);
    for (const auto& [row, cells] : change.rows) {
        const RowBytes bytes = rowBytes(cells);
        upsert.bind(m_planId).bind(row).bindBytes(bytes.label).bindBytes(bytes.dayCells);
    }
    upsert.run();
}

std::optional<qint64> PlanQueries::raiseVersion(std::optional<qint64> expected,
                                                std::optional<QDate> baseDate,
                                                std::optional<int> dayWidth) {
    // With `expected`, the version check and the lock of the plan are one
    // statement: a client that read an older plan finds no row here.
    SqlStatement update(m_db,
                        QStringLiteral("UPDATE korvelund.plans SET version = version + 1, "
                                       "base_date = coalesce(CAST(? AS date), base_date), "
                                       "day_width = coalesce(CAST(? AS integer), day_width) "
                                       "WHERE id = ? AND version = coalesce(CAST(? AS bigint), "
                                       "version) RETURNING version, "
                                       "pg_notify(?, CAST(version AS text))"));
    update.bind(baseDate ? QVariant(baseDate->toString(Qt::ISODate))
                         : QVariant(QMetaType::fromType<QString>()));
    update.bind(dayWidth ? QVariant(*dayWidth) : QVariant(QMetaType::fromType<int>()));
    update.bind(m_planId);
    update.bind(expected ? QVariant(*expected) : QVariant(QMetaType::fromType<qint64>()));
    // The new version goes out on the channel at commit, and only then.
    update.bind(channel(m_planId));
    update.run();
    if (!update.next())
        return std::nullopt;
    return update.value(0).toLongLong();
}

std::optional<qint64> PlanQueries::write(qint64 expected, const PlanChange& change) {
    SqlTransaction transaction(m_db);
    const std::optional<qint64> version = raiseVersion(expected, std::nullopt, change.dayWidth);
    if (!version)
        return std::nullopt;
    writeRows(change);
    transaction.commit();
    return version;
}

PlanQueries::Rolled PlanQueries::roll(QDate today) {
    SqlTransaction transaction(m_db);
    Rolled rolled;
    rolled.plan = loadRows(true);
    // Checked again under the lock: a client that rolled first has moved the
    // base date, and then nothing is due.
    rolled.days = daysToRoll(rolled.plan.table, rolled.plan.baseDate, today);
    if (rolled.days <= 0) {
        rolled.days = 0;
        transaction.commit();
        return rolled;
    }
    const PlanTable before = rolled.plan.table;
    shiftDayCells(rolled.plan.table, rolled.days);
    rolled.plan.baseDate = rolled.plan.baseDate.addDays(rolled.days);
    writeRows(changeBetween(before, rolled.plan.table));
    rolled.plan.version =
        lockedVersion(raiseVersion(std::nullopt, rolled.plan.baseDate, std::nullopt));
    transaction.commit();
    return rolled;
}

std::optional<ServerPlan> PlanQueries::fillEmpty(const ServerPlan& local) {
    SqlTransaction transaction(m_db);
    ServerPlan current = loadRows(true);
    for (int row = 1; row < current.table.rowCount(); ++row) {
        for (const QByteArray& cell : current.table.rowCells(row)) {
            if (!cell.isEmpty())
                return std::nullopt;
        }
    }
    PlanChange all;
    for (int row = 1; row < local.table.rowCount(); ++row)
        all.rows.emplace(row, local.table.rowCells(row));
    writeRows(all);
    ServerPlan filled = local;
    filled.version = lockedVersion(raiseVersion(std::nullopt, local.baseDate, local.dayWidth));
    transaction.commit();
    return filled;
}

} // namespace korvelund
