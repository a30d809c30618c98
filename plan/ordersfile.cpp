/*
 * Saves the order rows of a table as tab-separated lines and loads them back within given limits.
 * Table row 0 is left out in both directions, so line n of the file belongs to row n. Loading has
 * two stages: the file is read and cut to size, then the bytes are parsed into the table. Both
 * stages collect problems instead of stopping, so whatever could be read still arrives. A single
 * problem marks the result incomplete and leads to a copy of the file and one message listing them
 * all.
 */
#include "ordersfile.h"

#include "filesafety.h"
#include "planerror.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace korvelund {

QByteArray ordersFileContent(const PlanTable& table) {
    QByteArray content;
    qsizetype size = 0;
    for (int row = 1; row < table.rowCount(); ++row) {
        for (const QByteArray& text : table.rowCells(row))
            size += text.size() + 1;
        // A row of n cells needs n - 1 tabs and two bytes for CR LF, thus n + 1 besides its text.
        // The loop above counted n of them. For `a`, `b`, `c` that is 3 + 3 + 1 = 7 bytes.
        size += 1;
    }
    content.reserve(size);
    for (int row = 1; row < table.rowCount(); ++row) {
        const auto& cells = table.rowCells(row);
        for (size_t col = 0; col < cells.size(); ++col) {
            if (col > 0)
                content += '\t';
            content += cells[col];
        }
        content += "\r\n";
    }
    return content;
}

void writeOrdersFile(const PlanTable& table, const QString& path) {
    writeFileAtomically(path, ordersFileContent(table));
}

namespace {

constexpr char CtrlZ = 26;

// Splits the file into lines the way a text reader does: LF, CR or CR LF end a
// line, a last line without a break still counts. Ctrl-Z has been cut off.
QList<QByteArrayView> splitLines(QByteArrayView data) {
    // The views point into `data`, whose buffer must outlive them.
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char ch = data[i];
        if (ch != '\n' && ch != '\r')
            continue;
        lines.append(data.sliced(start, i - start));
        // CR LF is one break; counted as two, it would put an empty line after each order and
        // shift all later rows.
        if (ch == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < data.size())
        lines.append(data.sliced(start));
    return lines;
}

// Empty cells are kept, so n tabs give n + 1 cells, and an empty line is one empty cell.
QList<QByteArrayView> splitCells(QByteArrayView line) {
    QList<QByteArrayView> cells;
    qsizetype start = 0;
    for (qsizetype tab = line.indexOf('\t'); tab >= 0; tab = line.indexOf('\t', start)) {
        cells.append(line.sliced(start, tab - start));
        start = tab + 1;
    }
    cells.append(line.sliced(start));
    return cells;
}

} // namespace

QStringList readOrdersContent(PlanTable& table, QByteArrayView data,
                              const OrdersFileLimits& limits) {
    // Only cells present in the data are set. Those past the end of a short line, and rows past
    // the last line, keep what the table held before.
    QStringList problems;
    // Ctrl-Z ends the file. Only further Ctrl-Z bytes may follow it; anything
    // else after it is text that the plan would drop without a word.
    const qsizetype eof = data.indexOf(CtrlZ);
    if (eof >= 0) {
        const QByteArrayView rest = data.sliced(eof);
        const qsizetype strayBytes = rest.size() - std::count(rest.begin(), rest.end(), CtrlZ);
        if (strayBytes > 0)
            problems << QStringLiteral("Die Datei enthält an Byte %1 ein Dateiende-Zeichen "
                                       "(Strg-Z); die %2 Bytes danach wurden nicht gelesen.")
                            .arg(eof + 1)
                            .arg(strayBytes);
        data = data.first(eof);
    }

    QList<QByteArrayView> lines = splitLines(data);
    const int orderRows = table.rowCount() - 1;
    // Empty lines after the last row hold nothing; a trailing line break too
    // many is no lost order.
    while (lines.size() > orderRows && lines.last().isEmpty())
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
        const QList<QByteArrayView> cells = splitCells(lines[index]);
        const qsizetype kept = std::min<qsizetype>(cells.size(), limits.maxCellsPerLine);
        if (kept < cells.size())
            problems << QStringLiteral(
                            "Zeile %1 hat %2 Zellen; nur die ersten %3 wurden übernommen.")
                            .arg(row)
                            .arg(cells.size())
                            .arg(kept);
        // The table only ever grows here; a narrower line does not take columns away.
        if (table.colCount() < kept)
            table.setColCount(static_cast<int>(kept));
        for (qsizetype col = 0; col < kept; ++col)
            table.setCell(static_cast<int>(col), row, cells[col].toByteArray());
    }
    return problems;
}

LoadResult readOrdersFile(PlanTable& table, const QString& path, const OrdersFileLimits& limits) {
    LoadResult result;
    QStringList problems;

    QFile file(path);
    QByteArray data;
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("Die Datei konnte nicht geöffnet werden: %1")
                        .arg(openErrorText(file));
    } else {
        // Read in pieces: one read of the whole limit would reserve all of it
        // for every load, however small the file.
        constexpr qint64 Piece = 1024 * 1024;
        bool afterCtrlZ = false;
        while (afterCtrlZ || data.size() <= limits.maxFileBytes) {
            // Asking for one byte beyond the limit is what reveals a file that is too large: with
            // a limit of 100, a file of 100 bytes ends there, while a longer one reaches 101 and
            // stops the loop. Behind a Ctrl-Z the limit no longer counts, since each pass cuts the
            // buffer back to the marker.
            const qint64 wanted =
                afterCtrlZ ? Piece : std::min<qint64>(Piece, limits.maxFileBytes + 1 - data.size());
            const QByteArray piece = file.read(wanted);
            if (piece.isEmpty())
                break;
            data += piece;
            // After a Ctrl-Z only whether anything but Ctrl-Z follows matters:
            // keep the first such byte and stop, or keep reading the run.
            const qsizetype eof = data.indexOf(CtrlZ);
            if (eof < 0)
                continue;
            afterCtrlZ = true;
            qsizetype stray = eof + 1;
            while (stray < data.size() && data.at(stray) == CtrlZ)
                ++stray;
            // The one stray byte stays in the buffer so that the parser sees that text follows the
            // marker and reports it.
            if (stray < data.size()) {
                data.truncate(stray + 1);
                break;
            }
            data.truncate(eof + 1);
        }
        if (file.error() != QFileDevice::NoError) {
            problems << QStringLiteral("Lesefehler nach %1 Bytes: %2")
                            .arg(data.size())
                            .arg(file.errorString());
        } else if (data.size() > limits.maxFileBytes) {
            // Keep whole lines only: the last, cut-off one is dropped.
            data.truncate(limits.maxFileBytes);
            // With a limit of 8, `ab\ncd\nefg` is first cut to `ab\ncd\nef`; the last break is at
            // index 5, so 6 bytes remain. Without any break both searches give -1 and nothing is
            // kept.
            const qsizetype lastBreak = std::max(data.lastIndexOf('\n'), data.lastIndexOf('\r'));
            data.truncate(lastBreak + 1);
            const QLocale german(QLocale::German, QLocale::Germany);
            problems << QStringLiteral("Die Datei ist größer als %1 Bytes; nur die ersten %2 Bytes "
                                       "wurden gelesen.")
                            .arg(german.toString(limits.maxFileBytes),
                                 german.toString(data.size()));
        }
        file.close();
    }
    // This also runs after a failed open; the data is empty then and no cell is set.
    problems << readOrdersContent(table, data, limits);
    result.content = data;

    if (problems.isEmpty())
        return result;

    result.complete = false;
    // The copy is made before the caller gets the incomplete table back, because saving that table
    // to the same path would replace the rows that were not read.
    result.backupPath = preserveOriginal(path);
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
