/*
 * Builds German count phrases from a number and a noun pair; anything but 1 takes the plural, so
 * zero gives "0 Aufträge".
 */
#include "countedtext.h"

namespace korvelund {

QString counted(qsizetype count, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString ordersText(qsizetype count) {
    return counted(count, QStringLiteral("Auftrag"), QStringLiteral("Aufträge"));
}

QString freeRowsText(qsizetype count) {
    return counted(count, QStringLiteral("freie Zeile"), QStringLiteral("freie Zeilen"));
}

} // namespace korvelund
