#pragma once

#include "outcome.h"
#include "plantable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvelund {

struct FileRead;

// Limits that keep a damaged or foreign file from swamping the plan.
struct OrdersFileLimits {
    qint64 maxFileBytes = 64LL * 1024 * 1024;
    int maxCellsPerLine = 10000;
};

// The bytes of the orders file for a table: one line per row 1.., the cells
// joined by tabs, every line ending in CR LF. They are built in `buffer`
// when nothing else shares it and it has room (a save's previous bytes: no
// fresh memory to fault in for a large plan), else in a new block.
QByteArray ordersFileContent(const PlanTable& table, QByteArray buffer = {});

// Writes the file atomically (a crash or a full disk leaves the old file
// whole), creating missing folders. Throws FileError.
void writeOrdersFile(const PlanTable& table, const QString& path);

struct LoadResult {
    bool complete = true; // every line of the file landed in the table
    bool readable = true; // false: nothing of it was taken (unreadable, no plan)
    QString backupPath;   // where the untouched original was copied when not
    QByteArray content;   // the bytes read
    Outcome outcome;      // what the user must be told when not complete
};

// The sentence for text after a Ctrl-Z at byte offset `at`, with the number
// of bytes that follow it.
QString textAfterCtrlZ(qint64 at, qint64 bytesAfter);

// Reads the orders file's bytes without blocking: the text up to a Ctrl-Z
// and at most the size limit. What could not be read is added to `problems`
// (one German sentence each); `read` tells what was found at the path.
QByteArray readOrdersBytes(const QString& path, const OrdersFileLimits& limits,
                           QStringList* problems, FileRead* read);

// Reads orders file bytes into the table (line k into row k, a longer line
// widens the table; LF, CR and CR LF end a line, Ctrl-Z ends the file).
// Returns what could not be taken over, one German sentence each.
QStringList readOrdersContent(PlanTable& table, QByteArrayView data,
                              const OrdersFileLimits& limits = {});

// Reads the file into the table: line k into row k, a longer line widens the
// table. LF, CR and CR LF all end a line; Ctrl-Z ends the file. When the file
// cannot be read in full, what was read stays, the original is copied aside
// before anything can overwrite it, and the result says so.
LoadResult readOrdersFile(PlanTable& table, const QString& path,
                          const OrdersFileLimits& limits = {});

} // namespace korvelund
