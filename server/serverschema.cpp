#include "serverschema.h"

#include "schemamigrations.h"
#include "servererror.h"
#include "sqlstatement.h"

#include <QStringList>

#include <algorithm>

namespace korvelund {

namespace {

constexpr qint64 MigrationLockKey = ServerSchema::MigrationLockKey;

// What schema_version holds after migration `level`: the format a program
// must know to open the plan. A migration that only adds (a table the older
// programs never read) keeps the format of the one before it.
int formatAfter(int level) {
    // Level 4 numbers the orders: an older program would write rows without
    // their numbers and sort the cells away from them. Level 5 takes the
    // direct writes away: an older program could not write at all.
    constexpr int LastFormatChange = 5;
    return std::min(level, LastFormatChange);
}

bool tableExists(QSqlDatabase& db, const QString& name) {
    SqlStatement exists(db, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
    exists.bind(name);
    exists.run();
    exists.next();
    return exists.value(0).toBool();
}

int maxOf(QSqlDatabase& db, const QString& column, const QString& table) {
    SqlStatement stored(db,
                        QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2").arg(column, table));
    stored.run();
    stored.next();
    return stored.value(0).toInt();
}

// The format older programs compare; 0 without a schema.
int storedFormat(QSqlDatabase& db) {
    if (!tableExists(db, QStringLiteral("korvelund.schema_version")))
        return 0;
    return maxOf(db, QStringLiteral("version"), QStringLiteral("korvelund.schema_version"));
}

int storedVersionOrZero(QSqlDatabase& db) {
    try {
        return ServerSchema::storedVersion(db);
    } catch (const ServerError&) {
        return 0;
    }
}

void bringUpToDate(QSqlDatabase& db);

} // namespace

QString ServerSchema::migrationLockFreeQuery() {
    // Taken and let go at once, without waiting: true when nobody holds it.
    return QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(%1) THEN "
                          "pg_advisory_unlock(%1) ELSE false END")
        .arg(MigrationLockKey);
}

int ServerSchema::currentVersion() {
    return static_cast<int>(schemaMigrations().size());
}

int ServerSchema::compatibleFormat() {
    return formatAfter(currentVersion());
}

int ServerSchema::storedVersion(QSqlDatabase& db) {
    if (tableExists(db, QStringLiteral("korvelund.schema_level")))
        return std::max(
            maxOf(db, QStringLiteral("level"), QStringLiteral("korvelund.schema_level")),
            storedFormat(db));
    return storedFormat(db);
}

namespace {

ServerError needsOwner(int stored) {
    return ServerError(QStringLiteral("Die Datenbank ist für diese Korvelund-Version noch nicht "
                                      "eingerichtet (Format %1, nötig ist %2), und diese "
                                      "Anmeldung darf das nicht tun. Bitte Korvelund einmal "
                                      "mit dem Eigentümer der Datenbank starten.")
                           .arg(stored)
                           .arg(ServerSchema::currentVersion()),
                       ServerFailure::SchemaNeedsOwner);
}

// A role that may not change the schema is told so before anything is tried:
// a viewer opening the plan sends no statement that changes anything.
bool mayMigrate(QSqlDatabase& db, int stored) {
    SqlStatement ask(db, stored == 0
                             ? QStringLiteral("SELECT has_database_privilege(current_database(), "
                                              "'CREATE') AND current_setting("
                                              "'transaction_read_only') = 'off'")
                             : QStringLiteral("SELECT pg_has_role(nspowner, 'USAGE') AND "
                                              "current_setting('transaction_read_only') = 'off' "
                                              "FROM pg_namespace WHERE nspname = 'korvelund'"));
    ask.run();
    return ask.next() && ask.value(0).toBool();
}

void checkMayMigrate(QSqlDatabase& db, int stored) {
    if (!mayMigrate(db, stored))
        throw needsOwner(stored);
}

ServerError newerSchema(int format) {
    return ServerError(QStringLiteral("Die Datenbank hat ein neueres Format (Version %1); "
                                      "bitte Korvelund aktualisieren")
                           .arg(format),
                       ServerFailure::NewerSchema);
}

// The schema and its version table, as far as they are there.
struct Presence {
    bool schema = false;
    bool versionTable = false;
};

Presence presence(QSqlDatabase& db) {
    // Asked first: IF NOT EXISTS would print a notice at every start. Read
    // from the catalog's tables, not its caches: right after the migration
    // lock this session must see what the client before it committed.
    SqlStatement missing(
        db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = "
                           "'korvelund'), EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace n "
                           "ON n.oid = c.relnamespace WHERE n.nspname = 'korvelund' AND "
                           "c.relname = 'schema_version')"));
    missing.run();
    missing.next();
    return {missing.value(0).toBool(), missing.value(1).toBool()};
}

// Whether the schema is there and needs nothing of this program: then no
// lock is taken at all, so that nobody holding it keeps a start waiting.
bool upToDate(QSqlDatabase& db) {
    const Presence there = presence(db);
    if (!there.schema || !there.versionTable)
        return false;
    if (const int format = storedFormat(db); format > ServerSchema::currentVersion())
        throw newerSchema(format);
    return ServerSchema::storedVersion(db) >= ServerSchema::currentVersion();
}

// Clients starting together wait for each other here, each at most the
// connection's lock_timeout: a lock held longer (another PC setting up, or
// any login holding the key) is SchemaBusy, which heals.
void takeMigrationLock(QSqlDatabase& db) {
    try {
        SqlStatement(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(MigrationLockKey))
            .run();
    } catch (const ServerError& error) {
        if (error.failure() != ServerFailure::Busy)
            throw;
        throw ServerError(QStringLiteral("Die Datenbank wird gerade von einem anderen PC "
                                         "eingerichtet. Der Plan ist so lange nur zum Lesen und "
                                         "wird von selbst geöffnet, sobald das fertig ist."),
                          ServerFailure::SchemaBusy, error.sqlState());
    }
}

void bringUpToDate(QSqlDatabase& db) {
    if (upToDate(db))
        return;
    SqlTransaction transaction(db);
    takeMigrationLock(db);
    const Presence there = presence(db);
    if (!there.schema || !there.versionTable)
        checkMayMigrate(db, 0);
    if (!there.schema)
        SqlStatement(db, QStringLiteral("CREATE SCHEMA korvelund")).run();
    if (!there.versionTable)
        SqlStatement(db, QStringLiteral("CREATE TABLE korvelund.schema_version ("
                                        " version integer NOT NULL)"))
            .run();
    const int format = storedFormat(db);
    if (format > ServerSchema::currentVersion())
        throw newerSchema(format);
    // A later program's additions are left alone: this one does not need them.
    const int stored = ServerSchema::storedVersion(db);
    if (stored >= ServerSchema::currentVersion()) {
        transaction.commit();
        return;
    }
    if (stored > 0 && !mayMigrate(db, stored)) {
        // Only additions missing: the plan opens without them (the calendar
        // then stays the nationwide one until the owner starts once).
        if (formatAfter(stored) == ServerSchema::compatibleFormat()) {
            transaction.commit();
            return;
        }
        throw needsOwner(stored);
    }
    for (int version = stored + 1; version <= ServerSchema::currentVersion(); ++version) {
        for (const QString& statement : schemaMigrations()[version - 1])
            SqlStatement(db, statement).run();
    }
    if (format != ServerSchema::compatibleFormat()) {
        SqlStatement(db, QStringLiteral("DELETE FROM korvelund.schema_version")).run();
        SqlStatement insert(db, QStringLiteral("INSERT INTO korvelund.schema_version VALUES (?)"));
        insert.bind(ServerSchema::compatibleFormat());
        insert.run();
    }
    SqlStatement(db, QStringLiteral("DELETE FROM korvelund.schema_level")).run();
    SqlStatement level(db, QStringLiteral("INSERT INTO korvelund.schema_level VALUES (?)"));
    level.bind(ServerSchema::currentVersion());
    level.run();
    transaction.commit();
}

} // namespace

void ServerSchema::ensure(QSqlDatabase& db) {
    try {
        bringUpToDate(db);
    } catch (const ServerError& error) {
        // A role that may only read (or only write plans) cannot set up or
        // migrate: that needs the database's owner once.
        if (error.sqlState() != QLatin1String("42501"))
            throw;
        throw needsOwner(storedVersionOrZero(db));
    }
}

} // namespace korvelund
