#pragma once

#include <QString>

namespace korvelund {

// A number with its noun, in the singular for one and the plural otherwise:
// counted(1, "Auftrag", "Aufträge") is "1 Auftrag", counted(3, …) "3 Aufträge".
QString counted(qsizetype count, const QString& one, const QString& many);

// "1 Auftrag", "12 Aufträge".
QString ordersText(qsizetype count);
// "1 freie Zeile", "5 freie Zeilen".
QString freeRowsText(qsizetype count);

} // namespace korvelund
