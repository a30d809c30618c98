#include "planqueries.h"

#include "attributerows.h"
#include "planrowbytes.h"
#include "roll.h"
#include "servererror.h"
#include "sqlstatement.h"

#include <QStringList>

namespace korvelund {

namespace {

// An absent value becomes a null that still carries its type, so it is bound as an SQL NULL of
// that type.
template <typename T> QVariant optionalValue(std::optional<T> value) {
    return value ? QVariant::fromValue(*value) : QVariant(QMetaType::fromType<T>());
}

// Used twice by findOrCreate(): before the insert, and again when the insert met a plan of the
// same name.
std::optional<int> findPlan(QSqlDatabase& db, const QString& name) {
    SqlStatement find(db, QStringLiteral("SELECT id FROM korvelund.plans WHERE name = ?"));
    find.bind(name);
    find.run();
    if (!find.next())
        return std::nullopt;
    return find.value(0).toInt();
}

} // namespace

PlanQueries::PlanQueries(QSqlDatabase& db, int planId)
    : m_db(db)
    , m_planId(planId) {}

// Plan 7 has the channel korvelund_plan_7. raiseVersion() notifies under this same name, so a
// listener must take it from here.
QString PlanQueries::channel(int planId) {
    return QStringLiteral("korvelund_plan_%1").arg(planId);
}

bool PlanQueries::mayWrite(QSqlDatabase& db) {
    // Planners write through the schema owner's functions alone: who may run
    // them may change the plan.
    SqlStatement ask(db, QStringLiteral("SELECT coalesce((SELECT bool_or(has_function_privilege("
                                        "p.oid, 'EXECUTE')) FROM pg_proc p WHERE p.pronamespace = "
                                        "'korvelund'::regnamespace AND p.proname = "
                                        "'write_change'), false) "
                                        "AND current_setting('transaction_read_only') = 'off'"));
    ask.run();
    return ask.next() && ask.value(0).toBool();
}

std::optional<int> PlanQueries::find(QSqlDatabase& db, const QString& name) {
    return findPlan(db, name);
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
    // A second client creating the same name waits in the function for the
    // first one's commit and then gets the same plan.
    SqlStatement create(
        db, QStringLiteral("SELECT korvelund.create_plan(?, CAST(? AS date), ?, ?, ?)"));
    create.bind(name).bind(fresh.baseDate.toString(Qt::ISODate)).bind(fresh.dayWidth);
    create.bind(fresh.table.rowCount() - 1).bind(fresh.table.colCount() - 1);
    create.run();
    if (!create.next() || create.value(0).isNull())
        throw ServerError(
            QStringLiteral("Der Plan „%1“ wurde auf dem Server nicht gefunden.").arg(name));
    return create.value(0).toInt();
}

ServerPlan PlanQueries::load() {
    ServerPlan none;
    none.version = -1;
    return loadSince(none);
}

ServerPlan PlanQueries::loadSince(const ServerPlan& known, QList<int>* rowsRead) {
    // One statement for the rows and the version, so that they come from one
    // snapshot. What is known of orders changes far less often: it is read
    // only when the plan says a change since `known` wrote some.
    SqlStatement select(m_db, QStringLiteral("SELECT p.base_date, p.day_width, p.version, "
                                             "p.next_order_id, p.attributes_version, r.row_no, "
                                             "r.label, r.day_cells, r.version, r.order_id "
                                             "FROM korvelund.plans p "
                                             "LEFT JOIN korvelund.plan_rows r "
                                             "ON r.plan_id = p.id AND r.version > ? "
                                             "WHERE p.id = ? ORDER BY r.row_no"));
    select.bind(known.version).bind(m_planId);
    select.run();
    ServerPlan plan = known;
    bool found = false;
    qint64 attributesVersion = 0;
    while (select.next()) {
        if (!found) {
            plan.baseDate = select.value(0).toDate();
            plan.dayWidth = select.value(1).toInt();
            plan.version = select.value(2).toLongLong();
            plan.nextOrderId = select.value(3).toInt();
            attributesVersion = select.value(4).toLongLong();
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
    if (attributesVersion > known.version)
        loadAttributesSince(plan, known.version);
    return plan;
}

void PlanQueries::loadAttributesSince(ServerPlan& plan, qint64 version) {
    // A change after `version` may have been committed meanwhile: its
    // attributes come along early, and its rows when it is announced.
    SqlStatement select(m_db, QStringLiteral("SELECT order_id, version, progress, due_date, "
                                             "array_to_string(predecessors, ','), "
                                             "array_to_string(lag_days, ',') "
                                             "FROM korvelund.order_attributes "
                                             "WHERE plan_id = ? AND version > ?"));
    select.bind(m_planId).bind(version);
    select.run();
    while (select.next()) {
        const OrderId id = select.value(0).toInt();
        const OrderAttributes attributes =
            attributesFromColumns(select.value(2), select.value(3), select.value(4).toString(),
                                  select.value(5).toString());
        if (attributes.isEmpty())
            plan.attributes.remove(id);
        else
            plan.attributes.insert(id, attributes);
        plan.attributeVersions.insert(id, select.value(1).toLongLong());
    }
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
    SqlStatement call(m_db,
                      QStringLiteral("SELECT * FROM korvelund.write_change(?, ?, CAST(? AS date), "
                                     "CAST(? AS bigint), CAST(? AS integer), CAST(? AS integer), "
                                     "CAST(? AS integer), %1, %2, CAST(? AS jsonb))")
                          .arg(rowArrays(rows), planWide || rows == 0
                                                    ? QStringLiteral("CAST(NULL AS bigint[])")
                                                    : arrayOf(QStringLiteral("bigint"), rows)));
    // The server reads the kind off the rows; that it restores an entry of
    // the history is all the client says.
    call.bind(m_planId).bind(change.kind == ChangeKind::Restore);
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
    // The days are reckoned here, the cells moved by the server: a client
    // that rolled first has moved the base date, and then nothing is due.
    // An order written into the first days meanwhile blocks the roll: then
    // the days are reckoned once more.
    Rolled rolled;
    for (int attempt = 0; attempt < 2; ++attempt) {
        rolled.plan = load();
        rolled.days = daysToRoll(rolled.plan.table, rolled.plan.baseDate, today);
        if (rolled.days <= 0)
            break;
        SqlStatement call(m_db,
                          QStringLiteral("SELECT korvelund.roll_plan(?, CAST(? AS date), ?)"));
        call.bind(m_planId).bind(rolled.plan.baseDate.toString(Qt::ISODate)).bind(rolled.days);
        try {
            call.run();
        } catch (const ServerError& error) {
            if (error.sqlState() == QLatin1String("KV003"))
                continue;
            throw;
        }
        if (!call.next() || call.value(0).isNull())
            break;
        rolled.plan = loadSince(rolled.plan);
        return rolled;
    }
    rolled.days = 0;
    rolled.plan = load();
    return rolled;
}

std::optional<ServerPlan> PlanQueries::fillEmpty(const ServerPlan& local,
                                                 const std::optional<QByteArray>& calendar) {
    PlanChange all;
    all.kind = ChangeKind::Fill;
    for (int row = 1; row < local.table.rowCount(); ++row)
        all.rows.emplace(row, ChangedRow{local.table.rowCells(row), local.table.orderId(row)});
    for (auto it = local.attributes.begin(); it != local.attributes.end(); ++it)
        all.attributes.emplace(it.key(), *it);
    // The server checks under the plan's lock that every cell is still empty.
    SqlStatement call(m_db, QStringLiteral("SELECT korvelund.fill_plan(?, CAST(? AS date), ?, ?, "
                                           "%1, CAST(? AS jsonb), CAST(? AS bytea))")
                                .arg(rowArrays(all.rows.size())));
    call.bind(m_planId).bind(local.baseDate.toString(Qt::ISODate)).bind(local.dayWidth);
    call.bind(local.nextOrderId);
    bindRows(call, all.rows);
    call.bind(attributesOf(all, ServerPlan{}));
    if (calendar)
        call.bindBytes(*calendar);
    else
        call.bind(QVariant(QMetaType::fromType<QByteArray>()));
    call.run();
    if (!call.next() || call.value(0).isNull())
        return std::nullopt;
    // Read back: the server keeps the higher of its next number and ours.
    return load();
}

} // namespace korvelund
