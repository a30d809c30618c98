#pragma once

#include <QDate>

class QWidget;

namespace korvelund {

class PlanStore;
class UserMessages;
class WorkCalendar;

// "Drucken…": the print preview of the days `from` to `to` (invalid: the
// orders' span) on A4 landscape, the same pages as the PDF, shading the days
// of `calendar`, with the orders' marks and the machines' load; a failure
// goes to `messages`.
void printPlan(QWidget& window, const PlanStore& store, UserMessages& messages,
               const WorkCalendar* calendar, QDate from = {}, QDate to = {});

} // namespace korvelund
