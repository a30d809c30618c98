#pragma once

#include "plancommand.h"

namespace korvelund {

// "Breite der Zellen ändern": the width of a day column as typed into its
// field, held to 1..24 pixels and stored. A text that is no number is
// refused with "Ungültige Eingabe!" and nothing changes. Widths set one
// after the other (typing "12", clicking an arrow) make one step.
class DayWidthCommand : public PlanCommand {
public:
    explicit DayWidthCommand(QString typed);

    QString name() const override { return QStringLiteral("Breite der Zellen ändern"); }
    Outcome perform(PlanDocument& plan) override;

    // The width set; 0 when the text was refused.
    int width() const { return m_width; }

private:
    QString m_typed;
    int m_width = 0;
};

} // namespace korvelund
