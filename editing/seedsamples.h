#pragma once

#include "outcome.h"

#include <QDate>

namespace korvelund {

class PlanModel;
class PlanStore;

// Fills a plan that has no orders file yet with the sample orders around
// `today`, each added as "Auftrag duplizieren" adds an order (and saved);
// first the base date moves next to them when they would lie outside the
// day columns. No step of the history: a fresh plan is where it begins.
Outcome seedSampleOrders(PlanModel& model, PlanStore& store, QDate today);

} // namespace korvelund
