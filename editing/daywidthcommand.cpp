/*
 * Reads a number from the typed text, holds it to MinCellWidth..MaxCellWidth and stores it; text
 * that cannot be read returns a notice before the plan is touched.
 */
#include "daywidthcommand.h"

#include "cellwidth.h"
#include "plandocument.h"

#include <algorithm>

namespace korvelund {

DayWidthCommand::DayWidthCommand(QString typed)
    : m_typed(std::move(typed)) {}

Outcome DayWidthCommand::perform(PlanDocument& plan) {
    int width = 0;
    if (!parseCellWidthText(m_typed, &width)) {
        Outcome refused;
        refused.addNotice(QStringLiteral("Ungültige Eingabe!"));
        return refused;
    }
    m_width = std::clamp(width, MinCellWidth, MaxCellWidth);
    plan.setDayWidth(m_width);
    return {};
}

} // namespace korvelund
