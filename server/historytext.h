#pragma once

#include "historyentry.h"

#include <QString>

namespace korvelund {

// A recorded change in German words: "Zeile 2 gelöscht: „Maschine 1|…“",
// "Zeile 3 geändert: „…“ → „…“", "Zeile 7 nach Zeile 2 verschoben: „…“",
// "Plan sortiert: 6 Zeilen umgestellt", "Plan um 3 Tage weitergerollt …",
// "Nr. 5: Fertig 40 % → 60 %".
QString describeHistoryEntry(const HistoryEntry& entry);

// The rows the entry touched: "2", "2, 5", "3–7"; empty for the whole plan.
QString historyRowsText(const HistoryEntry& entry);

// One line for the command line: ISO time with its offset, user, PC, rows and
// the change, separated by tabs; no field holds a tab or a line break.
QString historyLine(const HistoryEntry& entry);

} // namespace korvelund
