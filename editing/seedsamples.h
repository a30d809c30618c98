#pragma once

#include "outcome.h"

#include <QDate>

namespace korvelund {

class PlanDocument;

// The sample orders of a fresh plan, added as "Auftrag duplizieren" adds
// them, on the base date they need (sampleBaseDate). The caller saves them.
Outcome seedSampleOrders(PlanDocument& plan, QDate today);

} // namespace korvelund
