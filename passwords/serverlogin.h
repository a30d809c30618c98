#pragma once

#include <QString>

namespace korvelund {

// Whose password it is: the fields libpq's password file matches on.
struct ServerLogin {
    QString host;
    QString port;
    QString database;
    QString user;

    // The name of the entry in the keyring: "werkstatt@server:5432/korvelund".
    QString key() const;
    bool operator==(const ServerLogin&) const = default;
};

} // namespace korvelund
