/*
 * Searches the archive from front to back, by number or by text, and answers with positions, which
 * hold only until the archive's list changes.
 */
#include "orderarchive.h"

namespace korvelund {

qsizetype archiveIndexOf(const OrderArchive& archive, OrderId id) {
    for (qsizetype index = 0; index < archive.size(); ++index) {
        if (archive[index].order.id == id)
            return index;
    }
    return -1;
}

QList<qsizetype> findArchived(const OrderArchive& archive, const QString& text) {
    const QString wanted = text.trimmed();
    bool isNumber = false;
    const int number = wanted.toInt(&isNumber);
    QList<qsizetype> found;
    for (qsizetype index = 0; index < archive.size(); ++index) {
        const PlanOrder& order = archive[index].order;
        // A number is matched whole but also as text: "12" finds order 12 and any order with "12"
        // in its name, though not order 120 by its number.
        if (wanted.isEmpty() || (isNumber && order.id == number) ||
            QString::fromUtf8(order.group).contains(wanted, Qt::CaseInsensitive) ||
            QString::fromUtf8(order.name).contains(wanted, Qt::CaseInsensitive))
            found.append(index);
    }
    return found;
}

} // namespace korvelund
