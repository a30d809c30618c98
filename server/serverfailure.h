#pragma once

#include <QString>

namespace korvelund {

// Why the server could not be used. Unreachable, Busy and SchemaBusy heal by
// themselves (a network or a server coming back, a lock let go); every other
// failure stays until someone acts, so it is never retried on a timer.
enum class ServerFailure {
    None,
    Unreachable,          // network, server down or restarting, too many clients
    DriverMissing,        // Qt's PostgreSQL driver is not installed
    BadConnection,        // the connection string cannot be read or names an unknown setting
    PasswordInConnection, // the connection string carries a password: refused, never sent
    PasswordRequired,     // the server asks for a password and none was given
    PasswordWrong,        // the server refused the password (or the user)
    LoginRefused, // the server admits no such connection (pg_hba.conf, unknown role or database)
    SslRefused,   // SSL required, refused or the certificate not trusted
    NewerSchema,  // the database was set up by a newer Korvelund
    SchemaNeedsOwner, // an older schema that this role may not bring up to date
    NoSuchPlan,       // the plan does not exist and this role may not create it
    Busy,             // a statement waited too long for a lock or ran too long (timeouts)
    SchemaBusy,       // another connection holds the lock of setting up the schema
    Refused,          // any other statement the server refused
};

// True for the failures that can go away by themselves.
bool heals(ServerFailure failure);
// Whether PostgreSQL's code says a statement gave up waiting (lock_timeout
// or statement_timeout).
bool isTimeout(const QString& sqlState);

struct ServerProblem {
    ServerFailure failure = ServerFailure::None;
    QString message; // German, for the user
};

// Reads libpq's message for a failed connection (in English or German) and
// says why in German: "Anmeldung abgelehnt: Passwort falsch", "SSL abgelehnt: …".
ServerProblem classifyConnectError(const QString& libpqMessage);

// The library's own message when Qt's PostgreSQL driver is missing.
QString driverMissingMessage();

} // namespace korvelund
