/*
 * Turns a list of orders into the bytes of a spreadsheet file and holds the cell rules that
 * writing and reading share. ordersCsv puts the column names and then one line per order into a
 * single byte array, passing each order's cells through csvField for quoting. The apostrophe that
 * csvTextCell puts before a formula-like text is the one textOfCsvCell removes, so the two must
 * change together.
 */
#include "ordercsv.h"

#include "colornames.h"
#include "csvrecords.h"

namespace korvelund {

namespace {

constexpr char Delimiter = ';';
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

QByteArray dateCell(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
}

// A text whose first character after any apostrophes makes a spreadsheet
// compute it.
bool looksLikeFormula(const QByteArray& text) {
    // Leading apostrophes are skipped so that a text which already has one is protected again: '=1
    // counts as a formula just like =1.
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == '\'')
        ++first;
    if (first >= text.size())
        return false;
    const char byte = text.at(first);
    return byte == '=' || byte == '+' || byte == '-' || byte == '@' || byte == '\t' || byte == '\r';
}

} // namespace

// The required names come first, so an index below the size of requiredOrderCsvColumns() means a
// required column.
const QStringList& orderCsvColumns() {
    static const QStringList columns =
        requiredOrderCsvColumns() + QStringList{QStringLiteral("Nr."), QStringLiteral("Vorgänger"),
                                                QStringLiteral("Fertig"),
                                                QStringLiteral("Liefertermin")};
    return columns;
}

const QStringList& requiredOrderCsvColumns() {
    static const QStringList columns{QStringLiteral("Gruppe"),     QStringLiteral("Auftrag"),
                                     QStringLiteral("Erster Tag"), QStringLiteral("Letzter Tag"),
                                     QStringLiteral("Dauer"),      QStringLiteral("Farbe")};
    return columns;
}

QByteArray predecessorsCell(const QList<OrderLink>& links) {
    QByteArrayList parts;
    for (const OrderLink& link : links) {
        QByteArray part = QByteArray::number(link.predecessor);
        if (link.lagDays != 0)
            part += '+' + QByteArray::number(link.lagDays);
        parts << part;
    }
    return parts.join(',');
}

// =1 becomes '=1 and '=1 becomes ''=1, so taking one apostrophe away gives back either text; 'abc
// passes unchanged in both directions.
QByteArray csvTextCell(const QByteArray& text) {
    return looksLikeFormula(text) ? '\'' + text : text;
}

QByteArray textOfCsvCell(const QByteArray& cell) {
    return cell.startsWith('\'') && looksLikeFormula(cell) ? cell.mid(1) : cell;
}

QByteArray ordersCsv(const QList<PlanOrder>& orders) {
    QByteArray csv = ByteOrderMark;
    csv += orderCsvColumns().join(QLatin1Char(Delimiter)).toUtf8() + "\r\n";
    for (const PlanOrder& order : orders) {
        // The cells must stand in the order of orderCsvColumns(), since nothing else ties a value
        // to its column name.
        const QList<QByteArray> cells{
            csvTextCell(order.group),
            csvTextCell(order.name),
            dateCell(order.firstDay),
            order.duration > 0 ? dateCell(order.lastDay()) : QByteArray(),
            QByteArray::number(order.duration),
            colorNameOfCell(order.colorCode),
            order.id > 0 ? QByteArray::number(order.id) : QByteArray(),
            predecessorsCell(order.predecessors),
            QByteArray::number(order.progress),
            order.dueDate.isValid() ? dateCell(order.dueDate) : QByteArray(),
        };
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0)
                csv += Delimiter;
            csv += csvField(cells[i], Delimiter);
        }
        csv += "\r\n";
    }
    return csv;
}

} // namespace korvelund
