#include "planqueries.h"

#include "archiverows.h"
#include "attributerows.h"
#include "planrowbytes.h"
#include "roll.h"
#include "servererror.h"
#include "sqlstatement.h"

#include <QStringList>

namespace korvelund {

namespace {

template <typename T> QVariant optionalValue(std::optional<T> value) {
    return value ? QVariant::fromValue(*value) : QVariant(QMetaType::fromType<T>());
}

std::optional<int> findPlan(QSqlDatabase& db, const QString& name) {
    SqlStatement find(db, QStringLiteral("SELECT id FROM korvelund.plans WHERE name = ?"));
    find.bind(name);
    find.run();
    if (!find.next())
        return std::nullopt;
    return find.value(0).toInt();
}

} // namespace

PlanQueries::PlanQueries(QSqlDatabase& db, int planId, bool archive)
    : m_db(db)
    , m_planId(planId)
    , m_archive(archive) {}

bool PlanQueries::archiveAvailable(QSqlDatabase& db) {
    SqlStatement ask(db, QStringLiteral("SELECT CASE WHEN to_regclass("
                                        "'korvelund.archived_orders') IS NULL THEN false "
                                        "ELSE has_table_privilege('korvelund.archived_orders', "
                                        "'SELECT') END"));
    ask.run();
    return ask.next() && ask.value(0).toBool();
}

QString PlanQueries::channel(int planId) {
    return QStringLiteral("korvelund_plan_%1").arg(planId);
}

bool PlanQueries::mayWrite(QSqlDatabase& db) {
    SqlStatement ask(db, QStringLiteral("SELECT has_table_privilege('korvelund.plans', 'UPDATE') "
                                        "AND has_table_privilege('korvelund.plan_rows', 'UPDATE') "
                                        "AND has_table_privilege('korvelund.plan_rows', 'INSERT') "
                                        "AND current_setting('transaction_read_only') = 'off'"));
    ask.run();
    return ask.next() && ask.value(0).toBool();
}

int PlanQueries::findOrCreate(QSqlDatabase& db, const QString& name, const ServerPlan& fresh,
                              bool mayCreate) {
    // Looked up first: a role that may only read must not even try to insert.
    if (const std::optional<int> id = findPlan(db, name))
        return *id;
    if (!mayCreate)
        throw ServerError(QStringLiteral("Den Plan „%1“ gibt es auf dem Server nicht, und diese "
                                         "Anmeldung darf keinen anlegen (nur lesen).")
                              .arg(name),
                          ServerFailure::NoSuchPlan);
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
    const std::optional<int> id = findPlan(db, name);
    if (!id)
        throw ServerError(
            QStringLiteral("Der Plan „%1“ wurde auf dem Server nicht gefunden.").arg(name));
    transaction.commit();
    return *id;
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
    ServerPlan none;
    none.version = -1;
    return loadSince(none);
}

ServerPlan PlanQueries::loadSince(const ServerPlan& known, QList<int>* rowsRead) {
    // One statement, so the rows, the attributes and the version come from
    // one snapshot.
    // The archive's entries come third: position, version, number and the
    // entry as JSON.
    const QString archive =
        m_archive ? QStringLiteral("UNION ALL "
                                   "SELECT 2, NULL, NULL, e.position, NULL, NULL, NULL, NULL, "
                                   "e.version, e.order_id, NULL, NULL, "
                                   "CAST(korvelund.archive_entry(e) AS text), NULL "
                                   "FROM korvelund.archived_orders e "
                                   "WHERE e.plan_id = ? AND e.version > ? ")
                  : QString();
    SqlStatement select(
        m_db, QStringLiteral("SELECT 0, p.base_date, p.day_width, p.version, p.next_order_id, "
                             "r.row_no, r.label, r.day_cells, r.version, r.order_id, "
                             "NULL::integer, NULL::date, NULL::text, NULL::text "
                             "FROM korvelund.plans p "
                             "LEFT JOIN korvelund.plan_rows r "
                             "ON r.plan_id = p.id AND r.version > ? WHERE p.id = ? "
                             "UNION ALL "
                             "SELECT 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, a.version, "
                             "a.order_id, a.progress, a.due_date, "
                             "array_to_string(a.predecessors, ','), "
                             "array_to_string(a.lag_days, ',') "
                             "FROM korvelund.order_attributes a "
                             "WHERE a.plan_id = ? AND a.version > ? %1ORDER BY 1, 6")
                  .arg(archive));
    select.bind(known.version).bind(m_planId).bind(m_planId).bind(known.version);
    if (m_archive)
        select.bind(m_planId).bind(known.version);
    select.run();
    ServerPlan plan = known;
    bool found = false;
    bool archiveRead = false;
    while (select.next()) {
        if (select.value(0).toInt() == 2) {
            const OrderId id = select.value(9).toInt();
            if (const qsizetype index = archiveIndexOf(plan.archive, id); index >= 0)
                plan.archive.removeAt(index);
            if (std::optional<ArchivedOrder> entry =
                    archivedFromJson(id, select.value(12).toString()))
                plan.archive.append(std::move(*entry));
            plan.archivePositions.insert(id, select.value(3).toLongLong());
            plan.archiveVersions.insert(id, select.value(8).toLongLong());
            archiveRead = true;
            continue;
        }
        if (select.value(0).toInt() == 1) {
            const OrderId id = select.value(9).toInt();
            const OrderAttributes attributes =
                attributesFromColumns(select.value(10), select.value(11),
                                      select.value(12).toString(), select.value(13).toString());
            if (attributes.isEmpty())
                plan.attributes.remove(id);
            else
                plan.attributes.insert(id, attributes);
            plan.attributeVersions.insert(id, select.value(8).toLongLong());
            continue;
        }
        if (!found) {
            plan.baseDate = select.value(1).toDate();
            plan.dayWidth = select.value(2).toInt();
            plan.version = select.value(3).toLongLong();
            plan.nextOrderId = select.value(4).toInt();
            found = true;
        }
        if (select.value(5).isNull())
            continue;
        const int row = select.value(5).toInt();
        if (row >= 1 && row < plan.table.rowCount()) {
            setRowBytes(plan.table, row, select.value(6).toByteArray(),
                        select.value(7).toByteArray());
            plan.table.setOrderId(row, select.value(9).toInt());
            plan.setRowVersion(row, select.value(8).toLongLong());
            if (rowsRead)
                rowsRead->append(row);
        }
    }
    if (!found)
        throw ServerError(QStringLiteral("Der Plan ist auf dem Server nicht mehr vorhanden."));
    if (archiveRead)
        sortArchive(plan);
    return plan;
}

void PlanQueries::writeRows(const PlanChange& change, qint64 version) {
    if (change.rows.empty())
        return;
    // One statement for all rows; rows of a plan created with fewer are added.
    QString sql = QStringLiteral("INSERT INTO korvelund.plan_rows (plan_id, row_no, label, "
                                 "day_cells, order_id, version) VALUES ");
    for (size_t i = 0; i < change.rows.size(); ++i)
        sql +=
            i == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
    sql += QStringLiteral(" ON CONFLICT (plan_id, row_no) DO UPDATE SET label = EXCLUDED.label, "
                          "day_cells = EXCLUDED.day_cells, order_id = EXCLUDED.order_id, "
                          "version = EXCLUDED.version");
    SqlStatement upsert(m_db, sql);
    for (const auto& [row, written] : change.rows) {
        const RowBytes bytes = rowBytes(written.cells);
        upsert.bind(m_planId).bind(row).bindBytes(bytes.label).bindBytes(bytes.dayCells);
        upsert.bind(written.orderId).bind(version);
    }
    upsert.run();
}

qint64 PlanQueries::raiseVersion(ChangeKind kind, QDate baseDate, std::optional<int> dayWidth) {
    // The plan is locked by the caller's transaction: only a deleted plan
    // gives no row.
    SqlStatement update(m_db, QStringLiteral("UPDATE korvelund.plans SET version = version + 1, "
                                             "change_kind = ?, base_date = CAST(? AS date), "
                                             "day_width = coalesce(CAST(? AS integer), day_width) "
                                             "WHERE id = ? RETURNING version, "
                                             "pg_notify(?, CAST(version AS text))"));
    update.bind(changeKindName(kind));
    update.bind(baseDate.toString(Qt::ISODate));
    update.bind(optionalValue(dayWidth));
    update.bind(m_planId);
    // The new version goes out on the channel at commit, and only then.
    update.bind(channel(m_planId));
    update.run();
    if (!update.next())
        throw ServerError(QStringLiteral("Der Plan ist auf dem Server nicht mehr vorhanden."));
    return update.value(0).toLongLong();
}

namespace {

// "ARRAY[CAST(? AS type), …]" for `count` values, or a NULL array.
QString arrayOf(const QString& type, size_t count) {
    if (count == 0)
        return QStringLiteral("CAST(NULL AS %1[])").arg(type);
    QStringList items;
    for (size_t i = 0; i < count; ++i)
        items << QStringLiteral("CAST(? AS %1)").arg(type);
    return QStringLiteral("ARRAY[%1]").arg(items.join(QStringLiteral(", ")));
}

// Binds the rows as four arrays: plan rows, labels, day cells, order numbers.
void bindRows(SqlStatement& statement, const std::map<int, ChangedRow>& rows) {
    std::vector<RowBytes> bytes;
    bytes.reserve(rows.size());
    for (const auto& entry : rows) {
        statement.bind(entry.first);
        bytes.push_back(rowBytes(entry.second.cells));
    }
    for (const RowBytes& row : bytes)
        statement.bindBytes(row.label);
    for (const RowBytes& row : bytes)
        statement.bindBytes(row.dayCells);
    for (const auto& entry : rows)
        statement.bind(entry.second.orderId);
}

QString rowArrays(size_t count) {
    return arrayOf(QStringLiteral("integer"), count) + QStringLiteral(", ") +
           arrayOf(QStringLiteral("bytea"), count) + QStringLiteral(", ") +
           arrayOf(QStringLiteral("bytea"), count) + QStringLiteral(", ") +
           arrayOf(QStringLiteral("integer"), count);
}

QString archiveOf(const PlanChange& change, const ServerPlan& ours) {
    std::map<OrderId, ArchiveEntryWrite> writes;
    for (const auto& [id, entry] : change.archive)
        writes.emplace(id, ArchiveEntryWrite{entry, ours.archiveVersion(id)});
    return archiveJson(writes);
}

QString attributesOf(const PlanChange& change, const ServerPlan& ours) {
    std::map<OrderId, AttributeWrite> writes;
    for (const auto& [id, attributes] : change.attributes)
        writes.emplace(id, AttributeWrite{attributes, ours.attributeVersion(id)});
    return attributesJson(writes);
}

} // namespace

std::optional<PlanQueries::Written> PlanQueries::write(const ServerPlan& ours,
                                                       const PlanChange& change) {
    // One statement in a transaction of its own: one round trip, and the plan
    // is locked only while the server runs it.
    const bool planWide = change.isPlanWide();
    const size_t rows = change.rows.size();
    // The archive goes with the rest where the database keeps one.
    SqlStatement call(m_db,
                      QStringLiteral("SELECT * FROM korvelund.write_change(?, ?, CAST(? AS date), "
                                     "CAST(? AS bigint), CAST(? AS integer), CAST(? AS integer), "
                                     "CAST(? AS integer), %1, %2, CAST(? AS jsonb)%3)")
                          .arg(rowArrays(rows),
                               planWide || rows == 0 ? QStringLiteral("CAST(NULL AS bigint[])")
                                                     : arrayOf(QStringLiteral("bigint"), rows),
                               m_archive ? QStringLiteral(", CAST(? AS jsonb)") : QString()));
    call.bind(m_planId).bind(changeKindName(change.kind));
    // A plan-wide step checks the whole plan; an edit its rows and the base
    // date its day cells stand on. New orders go past the numbers given.
    call.bind(planWide ? QVariant(QMetaType::fromType<QString>())
                       : QVariant(ours.baseDate.toString(Qt::ISODate)));
    call.bind(planWide ? QVariant(ours.version) : QVariant(QMetaType::fromType<qint64>()));
    call.bind(optionalValue(change.dayWidth));
    call.bind(change.numbersNewOrders(ours.nextOrderId) ? QVariant(ours.nextOrderId)
                                                        : QVariant(QMetaType::fromType<int>()));
    call.bind(optionalValue(change.nextOrderId));
    bindRows(call, change.rows);
    if (!planWide) {
        for (const auto& entry : change.rows)
            call.bind(ours.rowVersion(entry.first));
    }
    call.bind(change.attributes.empty() ? QVariant(QMetaType::fromType<QString>())
                                        : QVariant(attributesOf(change, ours)));
    if (m_archive)
        call.bind(change.archive.empty() ? QVariant(QMetaType::fromType<QString>())
                                         : QVariant(archiveOf(change, ours)));
    try {
        call.run();
    } catch (const ServerError& error) {
        if (error.sqlState() == QLatin1String("KV001"))
            return std::nullopt; // rolled back: a row was written by another client
        throw;
    }
    if (!call.next() || call.value(0).isNull())
        return std::nullopt;
    return Written{call.value(0).toLongLong(), call.value(1).toInt()};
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
    rolled.plan.version = raiseVersion(ChangeKind::Roll, rolled.plan.baseDate, std::nullopt);
    PlanChange change = changeBetween(before, rolled.plan.table);
    writeRows(change, rolled.plan.version);
    for (const auto& entry : change.rows)
        rolled.plan.setRowVersion(entry.first, rolled.plan.version);
    transaction.commit();
    return rolled;
}

std::optional<ServerPlan> PlanQueries::fillEmpty(const ServerPlan& local) {
    PlanChange all;
    all.kind = ChangeKind::Fill;
    for (int row = 1; row < local.table.rowCount(); ++row)
        all.rows.emplace(row, ChangedRow{local.table.rowCells(row), local.table.orderId(row)});
    for (auto it = local.attributes.begin(); it != local.attributes.end(); ++it)
        all.attributes.emplace(it.key(), *it);
    // The server checks under the plan's lock that every cell is still empty.
    if (m_archive) {
        ServerPlan none;
        all.archive = changeBetween(none, local).archive;
    }
    SqlStatement call(m_db, QStringLiteral("SELECT korvelund.fill_plan(?, CAST(? AS date), ?, ?, "
                                           "%1, CAST(? AS jsonb)%2)")
                                .arg(rowArrays(all.rows.size()),
                                     m_archive ? QStringLiteral(", CAST(? AS jsonb)") : QString()));
    call.bind(m_planId).bind(local.baseDate.toString(Qt::ISODate)).bind(local.dayWidth);
    call.bind(local.nextOrderId);
    bindRows(call, all.rows);
    call.bind(attributesOf(all, ServerPlan{}));
    if (m_archive)
        call.bind(archiveOf(all, ServerPlan{}));
    call.run();
    if (!call.next() || call.value(0).isNull())
        return std::nullopt;
    // Read back: the server keeps the higher of its next number and ours.
    return load();
}

} // namespace korvelund
