#include "ordersfile.h"

#include "bytelines.h"
#include "fileread.h"
#include "filesafety.h"
#include "keepaside.h"
#include "planerror.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace korvelund {

QByteArray ordersFileContent(const PlanTable& table, QByteArray buffer) {
    // Every save builds the whole file (49 rows of 730 cells, most of them
    // empty): sized once and filled in place, without an append per cell.
    qsizetype size = 0;
    for (int row = 1; row < table.rowCount(); ++row) {
        const auto& cells = table.rowCells(row);
        for (const QByteArray& text : cells)
            size += text.size();
        // A tab between cells, then "\r\n".
        size += std::max<qsizetype>(qsizetype(cells.size()) - 1, 0) + 2;
    }
    QByteArray content = std::move(buffer);
    if (!content.isDetached() || content.capacity() < size) {
        // A little room for the next save's longer text.
        content = QByteArray();
        content.reserve(size + size / 16);
    }
    content.resize(size);
    char* out = content.data();
    for (int row = 1; row < table.rowCount(); ++row) {
        const auto& cells = table.rowCells(row);
        for (size_t col = 0; col < cells.size(); ++col) {
            if (col > 0)
                *out++ = '\t';
            const QByteArray& text = cells[col];
            if (!text.isEmpty()) {
                std::memcpy(out, text.constData(), size_t(text.size()));
                out += text.size();
            }
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    Q_ASSERT(out == content.constData() + size);
    return content;
}

void writeOrdersFile(const PlanTable& table, const QString& path) {
    writeFileAtomically(path, ordersFileContent(table));
}

namespace {

constexpr char CtrlZ = 26;

} // namespace

QString textAfterCtrlZ(qint64 at, qint64 bytesAfter) {
    const QLocale german(QLocale::German, QLocale::Germany);
    return bytesAfter == 1
               ? QStringLiteral("An Byte %1 steht ein Dateiende-Zeichen (Strg-Z); das 1 Byte "
                                "danach wurde nicht gelesen.")
                     .arg(german.toString(at + 1))
               : QStringLiteral("An Byte %1 steht ein Dateiende-Zeichen (Strg-Z); die %2 Bytes "
                                "danach wurden nicht gelesen.")
                     .arg(german.toString(at + 1), german.toString(bytesAfter));
}

QStringList readOrdersContent(PlanTable& table, QByteArrayView data,
                              const OrdersFileLimits& limits) {
    QStringList problems;
    // Ctrl-Z ends the file. Only further Ctrl-Z bytes may follow it; anything
    // else after it is text that the plan would drop without a word.
    const qsizetype eof = data.indexOf(CtrlZ);
    if (eof >= 0) {
        const QByteArrayView rest = data.sliced(eof);
        if (std::any_of(rest.begin(), rest.end(), [](char c) { return c != CtrlZ; }))
            problems << textAfterCtrlZ(eof, rest.size() - 1);
        data = data.first(eof);
    }

    QList<ByteLine> lines = byteLines(data);
    const int orderRows = table.rowCount() - 1;
    // Empty lines after the last row hold nothing; a trailing line break too
    // many is no lost order.
    while (lines.size() > orderRows && lines.last().text.isEmpty())
        lines.removeLast();
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int row = static_cast<int>(index) + 1;
        if (row > orderRows) {
            problems << QStringLiteral(
                            "Die Datei hat %1 Zeilen, der Plan aber nur %2 "
                            "Auftragszeilen; die Zeilen %3 bis %1 wurden nicht übernommen.")
                            .arg(lines.size())
                            .arg(orderRows)
                            .arg(row);
            break;
        }
        // The row is set at once, each cell as the scan finds it: a day cell
        // like the one before it (an order's bar) shares that cell's bytes
        // instead of a copy of its own, an empty one costs no call at all.
        // Cells past the limit are only counted, for the message.
        std::vector<QByteArray> rowCells = table.rowCells(row);
        const QByteArrayView line = lines[index].text;
        qsizetype count = 0;
        QByteArrayView previous;
        const char* start = line.data();
        const char* const end = start + line.size();
        const auto take = [&](const char* cellEnd) {
            if (count < limits.maxCellsPerLine) {
                const QByteArrayView cell(start, cellEnd - start);
                const size_t at = static_cast<size_t>(count);
                if (at >= rowCells.size())
                    rowCells.resize(at + 1);
                QByteArray& into = rowCells[at];
                if (cell.isEmpty()) {
                    if (!into.isNull())
                        into = QByteArray();
                } else if (count > 1 && cell == previous) {
                    into = rowCells[at - 1];
                } else {
                    into = cell.toByteArray();
                }
                previous = cell;
            }
            ++count;
        };
        // memchr: a label may be thousands of bytes without a tab.
        while (const void* tab = std::memchr(start, '\t', size_t(end - start))) {
            const char* const at = static_cast<const char*>(tab);
            take(at);
            start = at + 1;
        }
        take(end);
        const qsizetype kept = std::min<qsizetype>(count, limits.maxCellsPerLine);
        if (kept < count)
            problems << QStringLiteral(
                            "Zeile %1 hat %2 Zellen; nur die ersten %3 wurden übernommen.")
                            .arg(row)
                            .arg(count)
                            .arg(kept);
        if (table.colCount() < kept)
            table.setColCount(static_cast<int>(kept));
        rowCells.resize(static_cast<size_t>(table.colCount()));
        table.setRowCells(row, std::move(rowCells));
    }
    return problems;
}

QByteArray readOrdersBytes(const QString& path, const OrdersFileLimits& limits,
                           QStringList* problems, FileRead* read) {
    *read = readFile(path, limits.maxFileBytes, CtrlZ);
    QByteArray data = read->bytes;
    switch (read->status) {
    case FileRead::Status::Read:
        break;
    case FileRead::Status::Missing:
        *problems << QStringLiteral("Die Datei konnte nicht geöffnet werden: %1")
                         .arg(systemErrorText(ENOENT));
        return {};
    case FileRead::Status::NotRegular:
    case FileRead::Status::Failed:
        if (read->opened)
            *problems << QStringLiteral("Lesefehler nach %1 Bytes: %2")
                             .arg(data.size())
                             .arg(read->reason);
        else
            *problems
                << QStringLiteral("Die Datei konnte nicht geöffnet werden: %1").arg(read->reason);
        return data;
    }
    if (read->textAfterEndMark) {
        // Told here with the true count: the bytes after the Ctrl-Z were
        // never read into memory.
        *problems << textAfterCtrlZ(read->endMarkAt, read->size - read->endMarkAt - 1);
    } else if (read->endMarkAt < 0 && data.size() > limits.maxFileBytes) {
        // Keep whole lines only: the last, cut-off one is dropped.
        data.truncate(limits.maxFileBytes);
        const qsizetype lastBreak = std::max(data.lastIndexOf('\n'), data.lastIndexOf('\r'));
        data.truncate(lastBreak + 1);
        const QLocale german(QLocale::German, QLocale::Germany);
        *problems << QStringLiteral("Die Datei ist größer als %1 Bytes; nur die ersten %2 Bytes "
                                    "wurden gelesen.")
                         .arg(german.toString(limits.maxFileBytes), german.toString(data.size()));
    }
    return data;
}

LoadResult readOrdersFile(PlanTable& table, const QString& path, const OrdersFileLimits& limits) {
    LoadResult result;
    QStringList problems;
    FileRead read;
    const QByteArray data = readOrdersBytes(path, limits, &problems, &read);
    problems << readOrdersContent(table, data, limits);
    result.content = data;

    if (problems.isEmpty())
        return result;

    result.complete = false;
    result.backupPath = keepAside(path).path;
    QString message =
        QStringLiteral("Die Auftragsdatei %1 wurde nicht vollständig gelesen.\n\n%2\n\n")
            .arg(path, problems.join(u'\n'));
    if (result.backupPath.isEmpty())
        message +=
            QStringLiteral("Eine Kopie der Datei konnte nicht angelegt werden. Bitte sichern "
                           "Sie die Datei selbst, bevor Sie den Plan ändern.");
    else
        message += QStringLiteral("Eine unveränderte Kopie der Datei liegt unter:\n%1")
                       .arg(result.backupPath);
    result.outcome.addError(message);
    return result;
}

} // namespace korvelund
