// For programs that link the parts loaded on demand (the tests and the
// in-process benchmarks): onDemandParts() returns these, no module is loaded.
#include "moduleparts.h"

namespace korvelund {

namespace {

ModuleParts linked;
[[maybe_unused]] const bool registered = (useLinkedOnDemandParts(&linked), true);

} // namespace

} // namespace korvelund
