#include "serverschema.h"

#include "servererror.h"
#include "sqlstatement.h"

#include <QStringList>

namespace korvelund {

namespace {

// Any number will do as long as no other program of the database uses it.
constexpr qint64 MigrationLockKey = 0x4b6f72766c756e64; // "Korvlund"

// Migration n brings the schema from version n - 1 to n. Never change one that
// was released; add the next.
const QList<QStringList>& migrations() {
    static const QList<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE korvelund.plans ("
                           " id serial PRIMARY KEY,"
                           " name text NOT NULL UNIQUE,"
                           " base_date date NOT NULL,"
                           " day_width integer NOT NULL,"
                           " version bigint NOT NULL DEFAULT 0)"),
            // label and day_cells joined by a tab are the row's line in ORDERS.TXT.
            QStringLiteral("CREATE TABLE korvelund.plan_rows ("
                           " plan_id integer NOT NULL REFERENCES korvelund.plans (id)"
                           "  ON DELETE CASCADE,"
                           " row_no integer NOT NULL CHECK (row_no >= 1),"
                           " label bytea NOT NULL,"
                           " day_cells bytea NOT NULL,"
                           " PRIMARY KEY (plan_id, row_no))"),
        },
    };
    return steps;
}

} // namespace

int ServerSchema::currentVersion() {
    return static_cast<int>(migrations().size());
}

int ServerSchema::storedVersion(QSqlDatabase& db) {
    SqlStatement exists(db, QStringLiteral("SELECT to_regclass('korvelund.schema_version') IS NOT "
                                           "NULL"));
    exists.run();
    exists.next();
    if (!exists.value(0).toBool())
        return 0;
    SqlStatement stored(db, QStringLiteral("SELECT coalesce(max(version), 0) FROM "
                                           "korvelund.schema_version"));
    stored.run();
    stored.next();
    return stored.value(0).toInt();
}

void ServerSchema::ensure(QSqlDatabase& db) {
    SqlTransaction transaction(db);
    SqlStatement(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(MigrationLockKey))
        .run();
    // Asked first: IF NOT EXISTS would print a notice at every start.
    SqlStatement missing(db, QStringLiteral("SELECT to_regnamespace('korvelund') IS NULL, "
                                            "to_regclass('korvelund.schema_version') IS NULL"));
    missing.run();
    missing.next();
    if (missing.value(0).toBool())
        SqlStatement(db, QStringLiteral("CREATE SCHEMA korvelund")).run();
    if (missing.value(1).toBool())
        SqlStatement(db, QStringLiteral("CREATE TABLE korvelund.schema_version ("
                                        " version integer NOT NULL)"))
            .run();
    const int stored = storedVersion(db);
    if (stored > currentVersion())
        throw ServerError(
            QStringLiteral("Die Datenbank wurde von einer neueren Version von Korvelund "
                           "eingerichtet (Schema %1; dieses Programm kennt Schema %2). Bitte "
                           "verwenden Sie die neuere Version.")
                .arg(stored)
                .arg(currentVersion()));
    for (int version = stored + 1; version <= currentVersion(); ++version) {
        for (const QString& statement : migrations()[version - 1])
            SqlStatement(db, statement).run();
    }
    if (stored != currentVersion()) {
        SqlStatement(db, QStringLiteral("DELETE FROM korvelund.schema_version")).run();
        SqlStatement insert(db, QStringLiteral("INSERT INTO korvelund.schema_version VALUES (?)"));
        insert.bind(currentVersion());
        insert.run();
    }
    transaction.commit();
}

} // namespace korvelund
