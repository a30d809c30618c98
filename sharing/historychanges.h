#pragma once

#include "calendarsettings.h"
#include "plantable.h"

#include <QStringList>

namespace korvelund {

// What changed between two states of a plan, in the words of the history
// ("Zeile 3 geändert: „…“ → „…“", "Zeile 2 gelöscht: „…“"); empty when the
// rows are the same. Both tables stand on the same base date; with `row`,
// only that row counts.
QString describeRowChanges(const PlanTable& before, const PlanTable& after, int row = 0);

// What changed in the workshop's calendar, one text per change:
// "Kalender: Bundesland Bayern statt Kein Bundesland (nur bundesweite
// Feiertage)", "Kalender: Betriebsruhe 24.12.2027–31.12.2027 „Urlaub“
// hinzugefügt", "… entfernt", "Kalender: Betriebsruhe … geändert in …",
// "Kalender: Stillstand Presse 10.03.2027 „Wartung“ hinzugefügt" (a group's
// downtime), "Kalender: Arbeitstage Mo, Di, Mi, Do, Fr, Sa statt Mo, Di, Mi,
// Do, Fr", "Kalender: Dauer in Arbeitstagen eingeschaltet", "Kalender:
// Maschine Presse: 2 Aufträge zugleich statt 1".
QStringList describeCalendarChanges(const CalendarSettings& before, const CalendarSettings& after);

} // namespace korvelund
