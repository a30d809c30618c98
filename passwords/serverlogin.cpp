/*
 * Joins a login's fields in one arg call, so a %2 inside a user name stays literal.
 */
#include "serverlogin.h"

namespace korvelund {

QString ServerLogin::key() const {
    return QStringLiteral("%1@%2:%3/%4").arg(user, host, port, database);
}

} // namespace korvelund
