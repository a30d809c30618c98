#pragma once

#include "planerror.h"

namespace korvelund {

// Why an export failed; the command line turns it into the exit code.
enum class ExportFailure {
    BadRequest = 1,       // an unknown file type, a bad date, an empty range
    PlanUnreadable = 2,   // the orders or settings file could not be read
    OutputUnwritable = 3, // the picture could not be written
};

class ExportError : public PlanError {
public:
    ExportError(ExportFailure failure, const QString& message)
        : PlanError(message)
        , m_failure(failure) {}
    ExportFailure failure() const { return m_failure; }

private:
    ExportFailure m_failure;
};

} // namespace korvelund
