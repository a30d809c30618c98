#pragma once

class QWidget;

namespace korvelund {

class PlanStore;
class UserMessages;
class WorkCalendar;

// "Drucken…": the print preview of the whole plan on A4 landscape, the same
// pages as the PDF, shading the days of `calendar`; a failure goes to `messages`.
void printPlan(QWidget& window, const PlanStore& store, UserMessages& messages,
               const WorkCalendar* calendar);

} // namespace korvelund
