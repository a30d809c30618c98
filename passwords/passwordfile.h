#pragma once

#include "serverlogin.h"

#include <QString>
#include <optional>

namespace korvelund {

// libpq's password file (~/.pgpass, or where PGPASSFILE points): one line
// host:port:database:user:password, ':' and '\' escaped with '\', '*'
// matching anything. libpq ignores the file unless only its owner may read
// it, so every write leaves it at mode 0600. Other lines stay byte for byte.
class PasswordFile {
public:
    explicit PasswordFile(QString path = defaultPath());
    static QString defaultPath();

    const QString& path() const { return m_path; }
    // The password of the first line that matches, as libpq would take it.
    std::optional<QString> read(const ServerLogin& login) const;
    // Replaces the line for exactly this login, or adds one. Returns an
    // empty text, or the German reason it failed (nothing was changed then).
    QString write(const ServerLogin& login, const QString& password) const;
    // Removes the line for exactly this login.
    QString remove(const ServerLogin& login) const;

private:
    QString replaceLine(const ServerLogin& login, const std::optional<QString>& password) const;

    QString m_path;
};

} // namespace korvelund
