#pragma once

#include <QSqlDatabase>

namespace korvelund {

// The tables live in their own schema "korvelund", so they sit beside
// whatever else the database holds.
struct ServerSchema {
    // The advisory lock of setting up the schema. Any number will do as long
    // as no other program of the database uses it.
    static constexpr qint64 MigrationLockKey = 0x4b6f72766c756e64; // "Korvlund"

    // The newest schema this program knows: the number of its migrations
    // (korvelund.schema_level).
    static int currentVersion();
    // What it keeps in korvelund.schema_version, which every program compares
    // with the newest it knows: a migration that only adds a table keeps it,
    // so that older programs still open the plan.
    static int compatibleFormat();
    // Creates the schema when missing and applies the migrations it lacks, in
    // order, in one transaction. Clients starting together wait for each other
    // on an advisory lock, so each migration runs once; nobody waits longer
    // than the connection's lock_timeout (SchemaBusy), and a schema up to
    // date takes no lock at all. Throws ServerError, also when the database
    // was set up by a newer program.
    static void ensure(QSqlDatabase& db);
    // A statement that answers, without waiting, whether the lock of setting
    // up the schema is free now.
    static QString migrationLockFreeQuery();
    // The migrations the database holds; 0 when it has no schema yet.
    static int storedVersion(QSqlDatabase& db);
};

} // namespace korvelund
