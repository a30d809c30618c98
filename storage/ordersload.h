#pragma once

#include "fileread.h"
#include "plantable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvelund {

// ORDERS.TXT read into the table and held against what the program writes:
// all the store needs to decide whether it may write, what to keep aside and
// what to tell.
struct OrdersLoad {
    bool readable = true; // false: nothing was taken, and `refusal` says why
    QString refusal;      // one German sentence naming the file
    QStringList problems; // what is not as the program writes it, or was not taken over
    QList<int> namedRows; // the rows `problems` name
    QByteArray text;      // the bytes read
    FileRead file;        // what reading found at the path (its bytes are `text`)
};

// Only a regular file is read, without blocking. A file that cannot be read,
// or holds text that is no plan, leaves the table alone. Of a damaged plan
// what can be read is taken; rows that held only blanks or NUL bytes (where
// an interrupted write left them) are free rows.
OrdersLoad loadOrdersFile(PlanTable& table, const QString& path);

} // namespace korvelund
