#include "ordereventids.h"

#include <QHash>
#include <QUuid>

#include <algorithm>

namespace korvelund {

namespace {

// The namespace of Korvelund's event UIDs: fixed, so the same order gives the
// same UID on every PC and in every version.
const QUuid EventNamespace(QStringLiteral("8b8e9d63-7bcf-4200-b207-5d8ee3a19666"));

QByteArray sameOrderKey(const PlanOrder& order) {
    return order.group + '\n' + order.name;
}

} // namespace

QStringList orderEventIds(const QList<PlanOrder>& orders, const QString& planName) {
    // Orders of one group and name numbered by their first days.
    QList<qsizetype> byStart(orders.size());
    for (qsizetype i = 0; i < orders.size(); ++i)
        byStart[i] = i;
    std::stable_sort(byStart.begin(), byStart.end(), [&orders](qsizetype a, qsizetype b) {
        return orders[a].firstDay < orders[b].firstDay;
    });
    QHash<QByteArray, int> seen;
    QList<int> occurrence(orders.size());
    for (const qsizetype index : byStart)
        occurrence[index] = seen[sameOrderKey(orders[index])]++;

    QStringList ids;
    ids.reserve(orders.size());
    for (qsizetype i = 0; i < orders.size(); ++i) {
        const QByteArray name = planName.toUtf8() + '\n' + sameOrderKey(orders[i]) + '\n' +
                                QByteArray::number(occurrence[i]);
        ids << QUuid::createUuidV5(EventNamespace, name).toString(QUuid::WithoutBraces);
    }
    return ids;
}

} // namespace korvelund
