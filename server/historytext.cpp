/*
 * Puts a recorded change into German words and into a single tab-separated line. Rolls, fills and
 * sorts are told by their kind alone; other kinds are put together from archive steps, rows,
 * attributes and day width. Orders told by the archive part are taken out before rows and
 * attributes are described, so they are not told twice. Several rows are tried as one deletion,
 * then as one move, and otherwise told row by row. The tests for runs of rows count on the entry
 * listing its rows in ascending order.
 */
#include "historytext.h"

#include <QStringList>
#include <algorithm>

namespace korvelund {

namespace {

QString dateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString quoted(const QByteArray& label) {
    return QStringLiteral("„%1“").arg(QString::fromUtf8(label));
}

// The occupied day columns, to tell a new colour from new days.
QList<int> occupiedColumns(const QByteArray& dayCells) {
    QList<int> columns;
    // Columns count from 1, and empty cells count too: an occupied first and third cell with an
    // empty one between give 1 and 3.
    int column = 1;
    for (const QByteArray& cell : dayCells.split('\t')) {
        if (!cell.isEmpty())
            columns.append(column);
        ++column;
    }
    return columns;
}

// Compares the label and the day cells only; order numbers play no part.
bool sameRow(const QByteArray& labelA, const QByteArray& cellsA, const QByteArray& labelB,
             const QByteArray& cellsB) {
    // Trailing empty cells say nothing.
    auto trimmed = [](QByteArray cells) {
        while (cells.endsWith('\t'))
            cells.chop(1);
        return cells;
    };
    return labelA == labelB && trimmed(cellsA) == trimmed(cellsB);
}

// An empty label means a free row. The tests build on each other: once added, deleted and renamed
// rows are dealt with, both labels are equal, so a single look at the new one tells whether the
// row is free.
QString describeRow(const HistoryRow& row) {
    const bool was = !row.oldLabel.isEmpty();
    const bool now = !row.label.isEmpty();
    if (!was && now)
        return QStringLiteral("Zeile %1 hinzugefügt: %2").arg(row.row).arg(quoted(row.label));
    if (was && !now)
        return QStringLiteral("Zeile %1 gelöscht: %2").arg(row.row).arg(quoted(row.oldLabel));
    if (row.oldLabel != row.label)
        return QStringLiteral("Zeile %1 geändert: %2 → %3")
            .arg(row.row)
            .arg(quoted(row.oldLabel), quoted(row.label));
    if (!now)
        return QStringLiteral("Zeile %1: Tage einer freien Zeile geändert").arg(row.row);
    // The same columns are occupied before and after, so only what stands in the cells differs,
    // which is told as a colour. One more or one fewer occupied day makes it a change of days.
    if (occupiedColumns(row.oldDayCells) == occupiedColumns(row.dayCells))
        return QStringLiteral("Zeile %1: Farbe von %2 geändert")
            .arg(row.row)
            .arg(quoted(row.label));
    return QStringLiteral("Zeile %1: Tage von %2 geändert").arg(row.row).arg(quoted(row.label));
}

// Rows 4 to 7 pass, as 7 - 4 equals 4 - 1. The test looks at the ends and the count only, so it
// holds for ascending rows without duplicates.
bool contiguous(const QList<HistoryRow>& rows) {
    return rows.size() >= 2 && rows.last().row - rows.first().row == rows.size() - 1;
}

// A delete in the window takes the order out and moves the rows below it up
// by one: the run's rows are the old ones from the second on, then a free row.
std::optional<QString> describeDeletion(const QList<HistoryRow>& rows) {
    // The run has to end in a row that is free now, since moving up leaves the last place empty.
    if (!contiguous(rows) || !rows.last().label.isEmpty())
        return std::nullopt;
    // Rows 3 to 5 holding A, B, C and then B, C, free: the new row 3 equals the old row 4 and the
    // new row 4 the old row 5, so the text is that row 3 with A was deleted. One mismatch gives
    // the pattern up.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        if (!sameRow(rows[i].label, rows[i].dayCells, rows[i + 1].oldLabel,
                     rows[i + 1].oldDayCells))
            return std::nullopt;
    }
    return QStringLiteral("Zeile %1 gelöscht: %2")
        .arg(rows.first().row)
        .arg(quoted(rows.first().oldLabel));
}

// One row taken out and put in elsewhere; the rows between move by one.
std::optional<QString> describeMove(const QList<HistoryRow>& rows) {
    if (!contiguous(rows))
        return std::nullopt;
    const qsizetype n = rows.size();
    // Both directions are assumed and struck out by the first row that does not fit. The rows are
    // treated as a ring: A, B, C becoming B, C, A is a move down, becoming C, A, B a move up.
    bool down = true; // the first row went to the end
    bool up = true;   // the last row went to the front
    for (qsizetype i = 0; i < n; ++i) {
        const HistoryRow& from = rows[(i + 1) % n];
        // Adding n keeps the index from going negative: for i = 0 and n = 3 it is 2, the last row.
        const HistoryRow& back = rows[(i + n - 1) % n];
        down = down && sameRow(rows[i].label, rows[i].dayCells, from.oldLabel, from.oldDayCells);
        up = up && sameRow(rows[i].label, rows[i].dayCells, back.oldLabel, back.oldDayCells);
    }
    // With two rows both directions are the same swap; it is told as the first row moving down.
    if (down)
        return QStringLiteral("Zeile %1 nach Zeile %2 verschoben: %3")
            .arg(rows.first().row)
            .arg(rows.last().row)
            .arg(quoted(rows.first().oldLabel));
    if (up)
        return QStringLiteral("Zeile %1 nach Zeile %2 verschoben: %3")
            .arg(rows.last().row)
            .arg(rows.first().row)
            .arg(quoted(rows.last().oldLabel));
    return std::nullopt;
}

QString describeRows(const QList<HistoryRow>& rows) {
    // A single row never fits the two patterns below, which need a run of at least two.
    if (rows.size() == 1)
        return describeRow(rows.first());
    if (const auto deletion = describeDeletion(rows))
        return *deletion;
    if (const auto move = describeMove(rows))
        return *move;
    QStringList parts;
    for (const HistoryRow& row : rows)
        parts << describeRow(row);
    return parts.join(QStringLiteral("; "));
}

QString linksText(const QList<OrderLink>& links) {
    if (links.isEmpty())
        return QStringLiteral("keine");
    // A link without a lag is told by its number alone, as in "Nr. 4, Nr. 7 + 2 Tage".
    QStringList parts;
    for (const OrderLink& link : links)
        parts << (link.lagDays == 0
                      ? QStringLiteral("Nr. %1").arg(link.predecessor)
                      : QStringLiteral("Nr. %1 + %2 Tage").arg(link.predecessor).arg(link.lagDays));
    return parts.join(QStringLiteral(", "));
}

// "Nr. 5: Fertig 40 % → 60 %, Liefertermin 12.01.2027 → keiner".
QString describeAttributes(const HistoryAttributes& known) {
    const OrderAttributes& was = known.before;
    const OrderAttributes& now = known.after;
    // An invalid date stands for an order without a due date.
    const auto due = [](QDate date) {
        return date.isValid() ? dateText(date) : QStringLiteral("keiner");
    };
    QStringList parts;
    if (was.progress != now.progress)
        parts << QStringLiteral("Fertig %1 % → %2 %").arg(was.progress).arg(now.progress);
    if (was.dueDate != now.dueDate)
        parts << QStringLiteral("Liefertermin %1 → %2").arg(due(was.dueDate), due(now.dueDate));
    if (was.predecessors != now.predecessors)
        parts << QStringLiteral("Vorgänger %1 → %2")
                     .arg(linksText(was.predecessors), linksText(now.predecessors));
    return QStringLiteral("Nr. %1: %2").arg(known.orderId).arg(parts.join(QStringLiteral(", ")));
}

QString archivedText(const ArchivedOrder& archived) {
    // Group and name go in with one arg() call, so a "%3" inside the group is not taken for the
    // place of the name.
    return QStringLiteral("Nr. %1 „%2|%3“")
        .arg(archived.order.id)
        .arg(QString::fromUtf8(archived.order.group), QString::fromUtf8(archived.order.name));
}

// The archive steps by the names the window gives them: "Auftrag
// archivieren: Nr. 3 „Presse|Deckel“", "Fertige Aufträge archivieren: …"
// for several, "Aus dem Archiv zurückholen: Nr. 3 „…“ in Zeile 4".
QStringList describeArchive(const HistoryEntry& entry) {
    QStringList archived;
    QStringList broughtBack;
    for (const HistoryArchived& change : entry.archive) {
        // Only an "after" means the order went into the archive, only a "before" that it came out.
        // An entry with both moved nowhere and gets no text here.
        if (change.after && !change.before) {
            archived << archivedText(*change.after);
        } else if (change.before && !change.after) {
            // The row is looked up by the number it holds after the change; when the entry has no
            // such row, the order is named without one.
            const auto row = std::find_if(
                entry.rows.cbegin(), entry.rows.cend(),
                [&](const HistoryRow& written) { return written.orderId == change.orderId; });
            broughtBack << (row == entry.rows.cend() ? archivedText(*change.before)
                                                     : QStringLiteral("%1 in Zeile %2")
                                                           .arg(archivedText(*change.before))
                                                           .arg(row->row));
        }
    }
    QStringList parts;
    if (archived.size() == 1)
        parts << QStringLiteral("Auftrag archivieren: %1").arg(archived.constFirst());
    else if (!archived.isEmpty())
        parts << QStringLiteral("Fertige Aufträge archivieren: %1")
                     .arg(archived.join(QStringLiteral(", ")));
    if (!broughtBack.isEmpty())
        parts << QStringLiteral("Aus dem Archiv zurückholen: %1")
                     .arg(broughtBack.join(QStringLiteral(", ")));
    return parts;
}

// Whether the order went into the archive or came out of it in this entry:
// its row and what was known of it are told by the archive's line.
bool movedByArchive(const HistoryEntry& entry, OrderId id) {
    // Number 0 means no order and must not match anything. The comparison is true when exactly one
    // of the two states exists, the same cases that describeArchive() tells.
    return id != 0 && std::any_of(entry.archive.cbegin(), entry.archive.cend(),
                                  [&](const HistoryArchived& change) {
                                      return change.orderId == id &&
                                             change.before.has_value() != change.after.has_value();
                                  });
}

// Tabs and line breaks separate fields and entries, so one inside a name must not get through;
// each control character becomes one blank.
QString oneLine(QString text) {
    for (QChar& ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = u' ';
    }
    return text;
}

} // namespace

QString describeHistoryEntry(const HistoryEntry& entry) {
    switch (entry.kind) {
    case ChangeKind::Roll: {
        const qint64 days = entry.oldBaseDate.daysTo(entry.baseDate);
        return QStringLiteral("Plan um %1 %2 weitergerollt (Beginn jetzt %3)")
            .arg(days)
            .arg(days == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage"))
            .arg(dateText(entry.baseDate));
    }
    case ChangeKind::Fill: {
        // Rows without a label are free rows and do not count as orders.
        const auto orders =
            std::count_if(entry.rows.cbegin(), entry.rows.cend(),
                          [](const HistoryRow& row) { return !row.label.isEmpty(); });
        return QStringLiteral("Plan eingelesen: %1 Aufträge").arg(orders);
    }
    case ChangeKind::Sort:
        return QStringLiteral("Plan sortiert: %1 Zeilen umgestellt").arg(entry.rows.size());
    default:
        break;
    }
    QStringList parts = describeArchive(entry);
    QList<HistoryRow> rows;
    for (const HistoryRow& row : entry.rows) {
        // A row that is free now is known by the number it held before, any other by the number it
        // holds now. If order 3 was archived and its row 4 emptied, the old number 3 takes that
        // row out of the list.
        if (!movedByArchive(entry, row.label.isEmpty() ? row.oldOrderId : row.orderId))
            rows.append(row);
    }
    // The patterns for deletion and move see only the rows that are left, not the whole entry.
    if (!rows.isEmpty())
        parts << describeRows(rows);
    for (const HistoryAttributes& known : entry.attributes) {
        if (!movedByArchive(entry, known.orderId))
            parts << describeAttributes(known);
    }
    QString text = parts.join(QStringLiteral("; "));
    // The width is told last, or alone when nothing else changed.
    if (entry.dayWidth != entry.oldDayWidth) {
        const QString width = QStringLiteral("Breite der Zellen auf %1 Pixel gesetzt (vorher %2)")
                                  .arg(entry.dayWidth)
                                  .arg(entry.oldDayWidth);
        text = text.isEmpty() ? width : text + QStringLiteral("; ") + width;
    }
    // Also reached when the entry holds no rows, attributes or archive steps and its width stayed
    // the same.
    if (text.isEmpty())
        text = QStringLiteral("keine sichtbare Änderung");
    return namedAsRestore(entry, text);
}

QString namedAsRestore(const HistoryEntry& entry, const QString& text) {
    if (entry.kind != ChangeKind::Restore)
        return text;
    // Without a valid time the text says only that something was restored, not which state.
    if (!entry.restoredStateOf.isValid())
        return QStringLiteral("Wiederhergestellt – %1").arg(text);
    // Time and text are filled in together, because the text contains order names and a "%2" in
    // one of them must stay as it is.
    return QStringLiteral("Wiederhergestellt (Stand vom %1) – %2")
        .arg(entry.restoredStateOf.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
             text);
}

QString historyRowsText(const HistoryEntry& entry) {
    const QList<int> rows = entry.rowNumbers();
    if (rows.isEmpty())
        return {};
    // A run is shortened from three rows on: 4, 5, 6 becomes "4–6", while 4, 5 stays "4, 5".
    if (rows.size() >= 3 && rows.last() - rows.first() == rows.size() - 1)
        return QStringLiteral("%1–%2").arg(rows.first()).arg(rows.last());
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return numbers.join(QStringLiteral(", "));
}

QString historyLine(const HistoryEntry& entry) {
    return historyLine(entry, describeHistoryEntry(entry));
}

// Takes the description from the caller, so that a text other than describeHistoryEntry()'s can
// stand in the last field.
QString historyLine(const HistoryEntry& entry, const QString& change) {
    const QDateTime local = entry.time.toLocalTime();
    // A local time written in ISO form carries no offset; converted to a fixed offset it ends in
    // one, such as "+01:00", and stays unambiguous when the clocks change.
    const QString time = local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
    // Each field is cleaned before joining, so a line has exactly four tabs, even when a field
    // such as the row numbers is empty.
    return QStringList{oneLine(time), oneLine(entry.user), oneLine(entry.pc()),
                       oneLine(historyRowsText(entry)), oneLine(change)}
        .join(u'\t');
}

} // namespace korvelund
