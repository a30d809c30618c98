#pragma once

#include "planchange.h"
#include "serverplan.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace korvelund {

// One row of a recorded change: its bytes before and after (label, and the
// day cells joined by tabs, as the server stores them).
struct HistoryRow {
    int row = 0;
    QByteArray oldLabel;
    QByteArray oldDayCells;
    QByteArray label;
    QByteArray dayCells;
    // The order numbers the row held before and after (0: a free row, or an
    // entry recorded before the plan kept numbers).
    OrderId oldOrderId = 0;
    OrderId orderId = 0;

    std::vector<QByteArray> oldCells() const;
    std::vector<QByteArray> cells() const;
};

// What a change did to what the plan knows of one order.
struct HistoryAttributes {
    OrderId orderId = 0;
    OrderAttributes before;
    OrderAttributes after;
};

// One change of a server plan as the server recorded it, in the change's own
// transaction: when, who (the database user), from which PC, what kind, and
// the rows with their old and new bytes. A roll keeps no rows (it shifts all
// of them by the days between its base dates).
struct HistoryEntry {
    qint64 version = 0; // the plan version the change made
    QDateTime time;
    QString user;
    // What the client called itself (application_name, "korvelund@werkbank3"):
    // any client may give any name.
    QString application;
    QString clientAddress; // where the connection came from; empty over a local socket
    ChangeKind kind = ChangeKind::Edit;
    QDate oldBaseDate;
    QDate baseDate;
    int oldDayWidth = 0;
    int dayWidth = 0;
    QList<HistoryRow> rows;
    QList<HistoryAttributes> attributes;

    // The PC: the address the connection came from ("lokal" over a local
    // socket), then the name the client gave, marked as given:
    // "192.168.1.17 (angegeben: werkbank3)".
    QString pc() const;
    QList<int> rowNumbers() const;
};

// Which entries to read: newest first, at most `limit`, only those touching
// `row` or written by `user` when given.
struct HistoryQuery {
    int limit = 100;
    std::optional<int> row;
    QString user;
};

// The change that puts the entry's old state back onto `current`: its rows'
// old cells moved from the entry's base date to current's, with the order
// numbers they held (an order that stands in another row by now, or a row
// recorded without a number, gets a new one), what was known of the orders
// before, or its old day width. Nothing, with the German reason, for a roll
// (it cannot be taken back) or an entry without rows, attributes or width.
std::optional<PlanChange> restoringChange(const HistoryEntry& entry, const ServerPlan& current,
                                          QString* whyNot = nullptr);

} // namespace korvelund
