/*
 * Parses the typed width, sets it in the model and stores it; a text that does not parse ends with
 * a notice before either is touched.
 */
#include "daywidthcommand.h"

#include "cellwidth.h"
#include "planmodel.h"
#include "planstore.h"

#include <algorithm>

namespace korvelund {

DayWidthCommand::DayWidthCommand(QString typed)
    : m_typed(std::move(typed)) {}

Outcome DayWidthCommand::perform(PlanModel& model, PlanStore& store) {
    int width = 0;
    if (!parseCellWidthText(m_typed, &width)) {
        Outcome refused;
        refused.addNotice(QStringLiteral("Ungültige Eingabe!"));
        return refused;
    }
    // A number out of range is held, not refused: 30 becomes 24.
    m_width = std::clamp(width, MinCellWidth, MaxCellWidth);
    model.setDayWidth(m_width);
    return store.storeCellWidth(m_width);
}

} // namespace korvelund
