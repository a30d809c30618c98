/*
 * Makes the calendar UIDs of orders and reads the order number back out of one. orderEventIds
 * takes the name-based UIDs of earlierOrderEventIds for the whole list, then overwrites those of
 * numbered orders, so position i of the result belongs to orders[i]. orderIdOfEventId accepts a
 * UID only when its tail equals what planPart gives for the same plan name, so writing and reading
 * depend on that one function.
 */
#include "ordereventids.h"

#include <QHash>
#include <QRegularExpression>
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

// The plan's part of a numbered UID.
QString planPart(const QString& planName) {
    return QUuid::createUuidV5(EventNamespace, QByteArray("Plan\n") + planName.toUtf8())
        .toString(QUuid::WithoutBraces);
}

} // namespace

QStringList earlierOrderEventIds(const QList<PlanOrder>& orders, const QString& planName) {
    // Orders of one group and name numbered by their first days.
    QList<qsizetype> byStart(orders.size());
    for (qsizetype i = 0; i < orders.size(); ++i)
        byStart[i] = i;
    // Stable, so orders starting on the same day stay in row order. With one group and name in
    // rows 0, 1 and 2, starting on the 5th, 3rd and 5th, the occurrences come out as 1, 0 and 2.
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

QStringList orderEventIds(const QList<PlanOrder>& orders, const QString& planName) {
    QStringList ids = earlierOrderEventIds(orders, planName);
    const QString plan = planPart(planName);
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (orders[i].id > 0)
            ids[i] = QStringLiteral("korvelund-nr%1-%2").arg(orders[i].id).arg(plan);
    }
    return ids;
}

OrderId orderIdOfEventId(const QString& uid, const QString& planName) {
    // At most nine digits, so toInt() below cannot overflow; 0 and numbers with a leading zero do
    // not match.
    static const QRegularExpression form(QStringLiteral("\\Akorvelund-nr([1-9]\\d{0,8})-(.+)\\z"));
    const QRegularExpressionMatch match = form.match(uid);
    if (!match.hasMatch() || match.captured(2) != planPart(planName))
        return 0;
    return match.captured(1).toInt();
}

} // namespace korvelund
