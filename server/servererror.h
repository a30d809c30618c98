#pragma once

#include "planerror.h"
#include "serverfailure.h"

namespace korvelund {

// A statement the server refused or could not run; the text names what failed
// and carries the server's own message. The failure says what kind it was.
class ServerError : public PlanError {
public:
    explicit ServerError(const QString& message, ServerFailure failure = ServerFailure::Refused,
                         QString sqlState = {})
        : PlanError(message)
        , m_failure(failure)
        , m_sqlState(std::move(sqlState)) {}
    ServerFailure failure() const { return m_failure; }
    // PostgreSQL's five-character code ("42501": no privilege), when there is one.
    const QString& sqlState() const { return m_sqlState; }

private:
    ServerFailure m_failure;
    QString m_sqlState;
};

} // namespace korvelund
