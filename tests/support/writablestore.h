#pragma once

#include "planstore.h"

namespace korvelund::test {

// A store whose table and base date a test writes directly, as the model
// does on screen: for tests of the plan layer, which has no view.
class WritableStore : public PlanStore {
public:
    using PlanStore::PlanStore;
    using PlanStore::setBaseDate;
    using PlanStore::writableTable;
};

} // namespace korvelund::test
