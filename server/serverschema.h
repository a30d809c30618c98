#pragma once

#include <QSqlDatabase>

namespace korvelund {

// The tables live in their own schema "korvelund", so they sit beside
// whatever else the database holds.
struct ServerSchema {
    // The newest schema this program knows.
    static int currentVersion();
    // Creates the schema when missing and applies the migrations it lacks, in
    // order, in one transaction. Clients starting together wait for each other
    // on an advisory lock, so each migration runs once. Throws ServerError, also
    // when the database was set up by a newer program.
    static void ensure(QSqlDatabase& db);
    // The version the database holds; 0 when it has no schema yet.
    static int storedVersion(QSqlDatabase& db);
};

} // namespace korvelund
