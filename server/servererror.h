#pragma once

#include "planerror.h"

namespace korvelund {

// A statement the server refused or could not run; the text names what failed
// and carries the server's own message.
class ServerError : public PlanError {
public:
    using PlanError::PlanError;
};

} // namespace korvelund
