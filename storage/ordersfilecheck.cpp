/*
 * Holds the text of an orders file against the form ordersFileContent() gives it and sorts it into
 * one of four kinds, without touching a table. Text that is empty or blank is settled first, then
 * text too narrow for a plan; only what is left is searched for single faults. Most faults add a
 * German sentence, and a row already named for its cut-off end is passed over when the cells are
 * counted.
 */
#include "ordersfilecheck.h"

#include "bytelines.h"

#include <QLocale>

#include <algorithm>

namespace korvelund {

namespace {

constexpr int MaxRowSentences = 5;

// Blanks, control characters and NUL bytes, but no tab: what an interrupted
// write or an editor leaves where a row was.
bool holdsNoText(QByteArrayView line) {
    // The cast matters: where char is signed, the UTF-8 bytes of an umlaut are negative and would
    // pass for blanks. A line of tabs alone does not count as blank, since that is how a row of
    // empty cells is written; an empty line does.
    return std::all_of(line.begin(), line.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 33 && ch != '\t'; });
}

QString number(qint64 value) {
    return QLocale(QLocale::German, QLocale::Germany).toString(value);
}

} // namespace

OrdersFileCheck checkOrdersFile(QByteArrayView text, bool cut, int orderRows) {
    OrdersFileCheck check;
    if (text.isEmpty()) {
        if (!cut) {
            check.kind = OrdersFileCheck::Kind::NoText;
            check.problems << QStringLiteral("Die Datei ist leer.");
        } else {
            // No sentence is added here: the reader has told of the cut already, for instance when
            // text follows a Ctrl-Z in the very first byte.
            check.kind = OrdersFileCheck::Kind::Damaged;
        }
        return check;
    }
    const QList<ByteLine> lines = byteLines(text);
    const qsizetype rowLines = std::min<qsizetype>(lines.size(), orderRows);
    for (qsizetype i = 0; i < rowLines; ++i) {
        if (holdsNoText(lines[i].text))
            check.blankRows << static_cast<int>(i) + 1;
    }
    if (std::all_of(lines.begin(), lines.end(),
                    [](const ByteLine& l) { return holdsNoText(l.text); })) {
        check.kind = OrdersFileCheck::Kind::NoText;
        check.problems << QStringLiteral("Die Datei enthält keinen Text, nur Leerzeilen oder "
                                         "Nullbytes.");
        return check;
    }
    QList<qsizetype> rowTabs(rowLines);
    qsizetype tabs = -1; // the most a row has: the plan's width
    for (qsizetype i = 0; i < rowLines; ++i) {
        rowTabs[i] = std::count(lines[i].text.begin(), lines[i].text.end(), '\t');
        tabs = std::max(tabs, rowTabs[i]);
    }
    // One row with enough tabs makes the text a plan; narrower rows are then told one by one
    // against the widest.
    if (tabs < DayCellTabs) {
        check.kind = OrdersFileCheck::Kind::NotAPlan;
        return check;
    }

    QStringList rowSentences;
    const auto tellRow = [&](int row, const QString& sentence) {
        check.namedRows << row;
        rowSentences << sentence;
    };
    if (std::any_of(lines.begin(), lines.end(),
                    [](const ByteLine& line) { return line.ended && !line.crlf; }))
        check.problems << QStringLiteral("Die Zeilen enden nicht mit CR LF.");
    const bool endsInsideALine = !lines.isEmpty() && !lines.last().ended;
    if (!cut && endsInsideALine && lines.size() <= orderRows) {
        check.problems << QStringLiteral("Die Datei endet mitten in Zeile %1.").arg(lines.size());
        check.namedRows << static_cast<int>(lines.size());
    } else if (cut && endsInsideALine) {
        check.namedRows << static_cast<int>(lines.size()); // its end is told already
    } else if (!cut && lines.size() < orderRows) {
        check.problems << QStringLiteral("Die Datei hat nur %1 der %2 Zeilen.")
                              .arg(lines.size())
                              .arg(orderRows);
    }
    // One line more than the rows is let pass: with 49 rows, 50 lines raise nothing here, while 52
    // with the last three empty give "folgen 3 Leerzeilen".
    if (lines.size() > orderRows + 1) {
        const bool allEmpty = std::all_of(lines.begin() + orderRows, lines.end(),
                                          [](const ByteLine& line) { return line.text.isEmpty(); });
        // Lines with text there are told by the reader, which drops them.
        if (allEmpty)
            check.problems << QStringLiteral("Nach Zeile %1 folgen %2 Leerzeilen.")
                                  .arg(orderRows)
                                  .arg(number(lines.size() - orderRows));
    }
    for (qsizetype i = 0; i < rowLines; ++i) {
        const int row = static_cast<int>(i) + 1;
        if (rowTabs[i] == tabs || check.namedRows.contains(row))
            continue;
        // Cells are tabs plus one: 699 tabs beside a widest row of 729 read "700 statt 730".
        tellRow(row, QStringLiteral("Zeile %1 hat %2 statt %3 Zellen.")
                         .arg(row)
                         .arg(number(rowTabs[i] + 1), number(tabs + 1)));
    }
    // Only the sentences are capped, namedRows keeps each row: eight faulty rows give five
    // sentences and "… und 3 weitere Zeilen."
    if (rowSentences.size() > MaxRowSentences) {
        const qsizetype more = rowSentences.size() - MaxRowSentences;
        rowSentences.resize(MaxRowSentences);
        rowSentences << QStringLiteral("… und %1 weitere Zeilen.").arg(more);
    }
    check.problems << rowSentences;
    if (!check.problems.isEmpty())
        check.kind = OrdersFileCheck::Kind::Damaged;
    return check;
}

} // namespace korvelund
