#pragma once

#include "historyentry.h"

#include <QString>

namespace korvelund {

// A recorded change in German words: "Zeile 2 gelöscht: „Maschine 1|…“",
// "Zeile 3 geändert: „…“ → „…“", "Zeile 7 nach Zeile 2 verschoben: „…“",
// "Plan sortiert: 6 Zeilen umgestellt", "Plan um 3 Tage weitergerollt …",
// "Nr. 5: Fertig 40 % → 60 %".
// A calendar entry's words are describeServerEntry's (sharing/), which
// this leaves to.
QString describeHistoryEntry(const HistoryEntry& entry);

// A restore's words before `text`: "Wiederhergestellt (Stand vom 03.01.2027
// 14:05:09) – …" with the time of the entry it brought back, or
// "Wiederhergestellt – …" where that was not recorded; `text` alone for
// any other kind.
QString namedAsRestore(const HistoryEntry& entry, const QString& text);

// The rows the entry touched: "2", "2, 5", "3–7"; empty for the whole plan.
QString historyRowsText(const HistoryEntry& entry);

// One line for the command line: ISO time with its offset, user, PC, rows and
// the change, separated by tabs; no field holds a tab or a line break.
QString historyLine(const HistoryEntry& entry);
// The same with the change in `change`'s words.
QString historyLine(const HistoryEntry& entry, const QString& change);

} // namespace korvelund
