#pragma once

#include "orderattributes.h"
#include "plantable.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace korvelund {

// AUFTRAEGE.INI beside ORDERS.TXT: the number of each order and what the
// plan knows of it (progress, due date, predecessors), which ORDERS.TXT has
// no room for; ORDERS.TXT and INIFILE.INI stay as they are. UTF-8 text, one
// section per order:
//
//   [Auftraege]
//   NaechsteNr=8
//
//   [Nr 3]
//   Zeile=2
//   Auftrag=Presse|Gehäuse links
//   Fertig=40
//   Liefertermin=2027-01-12
//   Vorgaenger=1,2+3
//
// "Zeile" and "Auftrag" (group and name of the row's label as it stood when
// saved; a change of the order's dates leaves the file alone) find the order
// again in ORDERS.TXT; "Vorgaenger" lists numbers, each with "+lag" in
// working days when it has one.
struct OrderInfo {
    struct Entry {
        OrderId id = 0;
        int row = 0;
        QByteArray label; // "group|name"
        OrderAttributes attributes;
    };

    OrderId nextOrderId = 1;
    QList<Entry> entries;

    static QString fileName() { return QStringLiteral("AUFTRAEGE.INI"); }
    static constexpr qint64 MaxBytes = 1024 * 1024;

    // The file's text for the orders of `table`.
    static QByteArray content(const PlanTable& table, OrderId nextOrderId,
                              const QMap<OrderId, OrderAttributes>& attributes);
    // What a text holds; what cannot be read is named in `problems`.
    static OrderInfo read(QByteArrayView text, QStringList* problems);

    // Whether a read of ORDERS.TXT alone would give the same numbers: the
    // labelled rows numbered 1, 2, … top down, nothing else known. Then
    // the file adds nothing and need not be there.
    static bool isPlain(const PlanTable& table, OrderId nextOrderId,
                        const QMap<OrderId, OrderAttributes>& attributes);
};

// The orders of `table` (as read from ORDERS.TXT) recognised in `info`: a
// row keeps its number when its entry names the same row with the same group
// and name, or else when an entry not yet taken has the same group and name.
// What is known of a recognised order comes along. Rows not recognised keep
// no number (the plan gives them new ones); their labels are returned.
struct OrderNumbering {
    OrderId nextOrderId = 1;
    QMap<OrderId, OrderAttributes> attributes;
    QList<QByteArray> unrecognised;
};
OrderNumbering numberOrders(PlanTable& table, const OrderInfo& info);

} // namespace korvelund
