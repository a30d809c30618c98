/*
 * Carries order fields into a plan row and back. Column 0 holds the label, and the day columns run
 * from 1 to colCount() - 1. Loading reads the label and the first run of filled cells. Adding and
 * applying both build a PlacedOrder first, which is where a bad field throws, and only then write
 * the label, clear the day cells and write the new run. orderFieldDays uses the same duration
 * check, so it refuses the same durations as those commands.
 */
#include "orderrules.h"

#include "ordercolors.h"
#include "orderlabel.h"
#include "planerror.h"

#include <algorithm>

namespace korvelund {

namespace {

// What the add and apply commands need from the fields, converted up front so
// that a bad field fails before anything is written.
struct PlacedOrder {
    QByteArray label;
    QByteArray code;
    int startColumn;
    qint64 lastColumn; // s + duration - 1; 64 bits so a huge duration cannot wrap
};

QByteArray colorCodeOfIndex(int index) {
    const auto& colors = orderColors();
    if (index < 0 || index >= static_cast<int>(colors.size()))
        throw PlanError(
            QStringLiteral("Keine gültige Auftragsfarbe ausgewählt (Eintrag %1).").arg(index));
    return colorCodeText(colors[static_cast<size_t>(index)].code());
}

// The duration of the fields, checked.
int checkedDuration(const OrderFields& fields) {
    // The duration is checked before the start date, so when both are bad the user hears of the
    // duration.
    const int duration = parseDuration(fields.duration);
    // The spin buttons' range; a typed 22000 days is a typing slip, not an order.
    if (duration > MaxDuration)
        throw PlanError(
            QStringLiteral("Die Auftragsdauer darf höchstens %1 Tage betragen, nicht %2. "
                           "Der Auftrag wurde nicht geändert.")
                .arg(MaxDuration)
                .arg(duration));
    if (!fields.start.isValid())
        throw ConversionError(QStringLiteral("Kein Auftragsstart angegeben."));
    return duration;
}

PlacedOrder placeOrder(const OrderFields& fields, QDate baseDate, const DateText& dates) {
    const int duration = checkedDuration(fields);
    PlacedOrder order;
    order.label = buildOrderLabel(fields.group, fields.name, fields.start, duration, dates);
    order.code = colorCodeOfIndex(fields.colorIndex);
    order.startColumn = dayColumn(baseDate, fields.start);
    // Both ends belong to the order: start column 5 with 3 days ends at 7. A duration of 0 ends
    // one column before its start, and writeDayCells then writes nothing.
    order.lastColumn = static_cast<qint64>(order.startColumn) + duration - 1;
    return order;
}

// Clips the run to the day columns. An order of 5 days from column -2 ends at 2, so only columns 1
// and 2 are written; the lower limit also keeps the colour code out of the label in column 0.
void writeDayCells(PlanTable& table, int row, const PlacedOrder& order) {
    const qint64 first = std::max<qint64>(order.startColumn, 1);
    const qint64 last = std::min<qint64>(order.lastColumn, table.colCount() - 1);
    for (qint64 col = first; col <= last; ++col)
        table.setCell(static_cast<int>(col), row, order.code);
}

void clearDayCells(PlanTable& table, int row) {
    for (int col = 1; col < table.colCount(); ++col)
        table.setCell(col, row, QByteArray());
}

} // namespace

Outcome loadOrderFields(const PlanTable& table, int row, QDate baseDate, OrderFields& fields) {
    const QByteArray& label = table.cell(0, row);
    fields.group = QString::fromUtf8(labelGroup(label));
    fields.name = QString::fromUtf8(labelName(label));
    if (fields.name.isEmpty())
        return {};

    int first = 0;
    int end = 0;
    int code = 0;
    for (int col = 1; col < table.colCount(); ++col) {
        const QByteArray& text = table.cell(col, row);
        if (!text.isEmpty() && first == 0) {
            first = col;
            try {
                code = parseDecimal(QString::fromUtf8(text));
            } catch (const ConversionError& error) {
                return Outcome::failure(error.message());
            }
        } else if (text.isEmpty() && first != 0) {
            end = col;
            break; // only the first run counts
        }
    }

    fields.start = dateOfColumn(baseDate, first);
    // `end` is the first empty column after the run: cells 4 to 6 filled give 7 - 4 = 3 days. A
    // run that reaches the last column meets no empty cell and leaves `end` at 0, so with 10
    // columns a run from 8 gives 10 - 8 = 2 days.
    const int duration = end != 0 ? end - first : first != 0 ? table.colCount() - first : 0;
    fields.duration = QString::number(duration);
    if (first != 0) {
        const int index = orderColorIndex(code);
        if (index >= 0)
            fields.colorIndex = index;
    }
    return {};
}

AddedOrder addOrder(PlanTable& table, OrderFields& fields, QDate baseDate, const DateText& dates) {
    if (fields.name.isEmpty())
        fields.name = QStringLiteral("?");

    const int row = firstFreeRow(table);
    // firstFreeRow returns rowCount() when it finds nothing. Row 0 holds no order, so the message
    // counts one row less.
    if (row >= table.rowCount())
        throw PlanError(QStringLiteral("Der Plan ist voll: alle %1 Zeilen sind belegt.")
                            .arg(std::max(table.rowCount() - 1, 0)));

    // This must stay ahead of the first setCell: it throws for a bad duration, start or colour,
    // and the table is then still unchanged.
    const PlacedOrder order = placeOrder(fields, baseDate, dates);
    table.setCell(0, row, order.label);
    // A free row normally has no day cells; one left by a hand-edited file
    // would otherwise be read back as the new order's start.
    clearDayCells(table, row);
    writeDayCells(table, row, order);
    return {row, order.startColumn};
}

QString cleanGroupField(const QString& text) {
    return replaceLabelMarks(text);
}

QString cleanNameField(const QString& text) {
    return replaceLabelMarks(text.isEmpty() ? QStringLiteral("?") : text);
}

void cutGroupAndName(OrderFields& fields) {
    fields.group = QString::fromUtf8(labelGroup(fields.group.toUtf8()));
    fields.name = QString::fromUtf8(labelName(fields.name.toUtf8()));
}

DayRange orderFieldDays(const OrderFields& fields) {
    const int duration = checkedDuration(fields);
    if (duration <= 0)
        return {};
    // The last day is included, so a duration of 1 gives the start date twice.
    return {fields.start, fields.start.addDays(duration - 1)};
}

OrderFields fieldsOnDays(OrderFields fields, const DayRange& days) {
    if (days.isValid()) {
        fields.start = days.first;
        fields.duration = QString::number(days.days());
    }
    return fields;
}

void applyOrderFields(PlanTable& table, int row, OrderFields& fields, QDate baseDate,
                      const DateText& dates) {
    cutGroupAndName(fields);

    const PlacedOrder order = placeOrder(fields, baseDate, dates);
    table.setCell(0, row, order.label);
    // The new run may be shorter or lie elsewhere. Writing columns 3 to 5 over an old run of 2 to
    // 8 would otherwise leave 2 and 6 to 8 filled.
    clearDayCells(table, row);
    writeDayCells(table, row, order);
}

int firstFreeRow(const PlanTable& table) {
    int row = 1;
    while (row < table.rowCount() && !table.isFreeRow(row))
        ++row;
    return row;
}

} // namespace korvelund
