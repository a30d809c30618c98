/*
 * Reads the orders file, judges its text and only then fills the table, so that a file refused as
 * unreadable or as no plan leaves the table as it was. The problems come from three steps: the
 * reader, the check and the filling.
 */
#include "ordersload.h"

#include "fileread.h"
#include "ordersfile.h"
#include "ordersfilecheck.h"
#include "planfilemessages.h"

namespace korvelund {

OrdersLoad loadOrdersFile(PlanTable& table, const QString& path) {
    OrdersLoad load;
    FileRead& read = load.file;
    load.text = readOrdersBytes(path, {}, &load.problems, &read);
    if (!read.isRead()) {
        load.readable = false;
        load.refusal =
            planfilemessages::unreadable(QStringLiteral("Die Auftragsdatei"), path, read);
        return load;
    }
    // The reader has told already where a Ctrl-Z or the size limit cut it.
    const qsizetype ctrlZ = load.text.indexOf('\x1a');
    const QByteArrayView text =
        ctrlZ < 0 ? QByteArrayView(load.text) : QByteArrayView(load.text).first(ctrlZ);
    // Once the file counts as read, the reader's problems can only mean a cut, so their presence
    // serves as the `cut` flag.
    const OrdersFileCheck check = checkOrdersFile(text, !load.problems.isEmpty());
    if (check.kind == OrdersFileCheck::Kind::NotAPlan) {
        load.readable = false;
        load.refusal = planfilemessages::notAPlan(path, read.viaLink ? read.linkTarget : QString());
        return load;
    }
    load.problems = check.problems + load.problems;
    load.namedRows = check.namedRows;
    if (check.kind == OrdersFileCheck::Kind::NoText)
        return load;
    load.problems << readOrdersContent(table, load.text);
    if (check.kind != OrdersFileCheck::Kind::AsWritten) {
        // Filling took the blanks or NUL bytes of such a line as the row's first cell, its label;
        // clearing frees the row.
        for (const int row : check.blankRows) {
            if (row < table.rowCount())
                table.clearRow(row);
        }
    }
    return load;
}

} // namespace korvelund
