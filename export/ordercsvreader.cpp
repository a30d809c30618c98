/*
 * Reads the bytes of an order spreadsheet into orders, or into German fault messages. The header
 * line is tried with semicolon, tab and comma to learn where the columns stand; the records after
 * it are checked for shape and encoding, and OrderLine turns a well-formed one into a PlanOrder.
 * Faults of different lines pile up in one list, so that they can be shown together. Checks across
 * the whole file follow: repeated numbers, no orders, too few free rows. One fault anywhere
 * empties the orders, so a caller gets the complete file or nothing.
 */
#include "ordercsvreader.h"

#include "colornames.h"
#include "countedtext.h"
#include "csvrecords.h"
#include "datetext.h"
#include "decimaltext.h"
#include "fileread.h"
#include "orderattributes.h"
#include "ordercolors.h"
#include "ordercsv.h"
#include "orderlabel.h"
#include "orderrules.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <array>

namespace korvelund {

namespace {

// The columns in the order of orderCsvColumns(); the first six are required.
enum Column {
    // The values index both orderCsvColumns() and HeaderColumns::at, so a new column needs the
    // same position here and in that list.
    Group,
    Name,
    FirstDay,
    LastDay,
    Duration,
    Color,
    Number,
    Predecessors,
    Progress,
    DueDate,
    ColumnCount
};

constexpr qsizetype MaxNameBytes = 255; // what a label's name keeps when read back
const QString DateForms = QStringLiteral("TT.MM.JJJJ oder JJJJ-MM-TT");

QString quoted(const QString& text) {
    return QStringLiteral("„%1“").arg(text);
}

QString daysText(int days) {
    return days == 1 ? QStringLiteral("1 Tag") : QStringLiteral("%1 Tage").arg(days);
}

// The decoder works lazily: the bytes are decoded only when its result is converted to a QString,
// so the otherwise unused text is needed before hasError() can tell anything.
bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Takes 1.2.2024 as well as 2024-02-01, but only when the pattern covers the whole text. A text of
// another form and an impossible day such as 31.02.2024 both give an invalid date, so callers test
// isValid() and tell an empty cell apart themselves.
QDate readDate(const QString& text) {
    static const QRegularExpression german(
        QStringLiteral("\\A(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\z"));
    static const QRegularExpression iso(QStringLiteral("\\A(\\d{4})-(\\d{2})-(\\d{2})\\z"));
    if (const QRegularExpressionMatch match = german.match(text); match.hasMatch())
        return QDate(yearOfTypedDigits(match.captured(3)), match.captured(2).toInt(),
                     match.captured(1).toInt());
    if (const QRegularExpressionMatch match = iso.match(text); match.hasMatch())
        return QDate(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    return {};
}

// Where each column stands in the file, found from its header line.
struct HeaderColumns {
    char delimiter = ';';
    // Counts unknown columns of the header too, because the lines below must have as many fields.
    int fieldCount = 0;
    std::array<int, ColumnCount> at = [] {
        std::array<int, ColumnCount> none;
        none.fill(-1); // not named in the header
        return none;
    }();
    // Quoted names of required columns only; an absent optional column shows just as -1 in `at`.
    QStringList missing;

    bool has(Column column) const { return at[column] >= 0; }
};

// Names match without regard to case or surrounding spaces, and the first match wins when a name
// stands twice. With the wrong delimiter the names do not separate, so they end up in `missing`,
// which is how readOrderCsv compares delimiters.
HeaderColumns headerColumns(const QByteArray& text, char delimiter) {
    HeaderColumns header;
    header.delimiter = delimiter;
    const QList<QByteArray> fields = csvFirstLineFields(text, delimiter);
    header.fieldCount = static_cast<int>(fields.size());
    const QStringList& names = orderCsvColumns();
    for (int column = 0; column < ColumnCount; ++column) {
        for (int field = 0; field < header.fieldCount; ++field) {
            if (QString::fromUtf8(fields[field])
                    .trimmed()
                    .compare(names[column], Qt::CaseInsensitive) == 0) {
                header.at[column] = field;
                break;
            }
        }
        if (header.at[column] < 0 && column < requiredOrderCsvColumns().size())
            header.missing << quoted(names[column]);
    }
    return header;
}

// One line of orders read into an order, or its faults.
class OrderLine {
public:
    // Both arguments are kept as references, so the record and the header must outlive the object.
    OrderLine(const CsvRecord& record, const HeaderColumns& header)
        : m_record(record)
        , m_header(header) {}

    // Goes on after a fault, so one line can report several. The returned order then holds
    // fallback values and is usable only if no fault was added. The order of steps matters:
    // m_faults is set before anything can call fault(), the first day is read before the duration,
    // and the number before the predecessors.
    PlanOrder read(QStringList& faults) {
        m_faults = &faults;
        PlanOrder order;
        order.group = textCell(Group, QStringLiteral("Die Gruppe"));
        order.name = textCell(Name, QStringLiteral("Der Auftrag"));
        if (order.name.isEmpty())
            order.name = "?";
        // The limit counts UTF-8 bytes, not characters: 128 times "ä" is 256 bytes and too long.
        if (order.name.size() > MaxNameBytes)
            fault(QStringLiteral("Der Auftrag ist länger als %1 Bytes.").arg(MaxNameBytes));

        const QString firstText = cell(FirstDay);
        order.firstDay = readDate(firstText);
        if (firstText.isEmpty())
            fault(QStringLiteral("Der erste Tag fehlt."));
        else if (!order.firstDay.isValid())
            fault(QStringLiteral("%1 ist kein gültiges Datum (Erster Tag, erwartet %2).")
                      .arg(quoted(firstText), DateForms));
        order.duration = duration(order.firstDay);

        const QString colorText = cell(Color);
        // An empty cell is no fault and stands for code 0; only a text that colorCodeOfText does
        // not know is one.
        const std::optional<std::int32_t> code =
            colorText.isEmpty() ? std::optional<std::int32_t>(0) : colorCodeOfText(colorText);
        if (code)
            order.colorCode = colorCodeText(*code);
        else
            fault(QStringLiteral("Unbekannte Farbe %1 (erwartet clBlack bis clWhite oder eine "
                                 "Farbzahl).")
                      .arg(quoted(colorText)));
        order.id = number();
        // The order's own number is passed along so that a link to itself can be refused.
        order.predecessors = predecessors(order.id);
        readProgressAndDueDate(order);
        return order;
    }

private:
    // Progress and due date, where the file has their columns.
    void readProgressAndDueDate(PlanOrder& order) {
        // Without the column the order keeps the default progress of PlanOrder.
        if (m_header.has(Progress)) {
            QString text = cell(Progress);
            // "50 %" is cut to "50". A lone "%" leaves an empty text, which counts as 0 like an
            // empty cell; the fault below reads the cell again to quote it as it was typed.
            if (text.endsWith(u'%'))
                text = text.chopped(1).trimmed();
            const std::optional<int> percent = text.isEmpty() ? 0 : toDecimalInt(text);
            if (!percent || *percent < 0 || *percent > OrderAttributes::MaxProgress)
                fault(QStringLiteral("%1 ist kein gültiger Wert für Fertig (0 bis %2 %).")
                          .arg(quoted(cell(Progress)))
                          .arg(OrderAttributes::MaxProgress));
            else
                order.progress = *percent;
        }
        if (m_header.has(DueDate)) {
            const QString text = cell(DueDate);
            // An empty cell gives an invalid date, which here means no due date rather than a
            // fault.
            order.dueDate = readDate(text);
            if (!text.isEmpty() && !order.dueDate.isValid())
                fault(QStringLiteral("%1 ist kein gültiges Datum (Liefertermin, erwartet %2).")
                          .arg(quoted(text), DateForms));
        }
    }

    void fault(const QString& text) {
        m_faults->append(QStringLiteral("Zeile %1: %2").arg(m_record.line).arg(text));
    }

    // A column the header lacks reads as an empty cell, so callers that must tell "absent" from
    // "empty" ask has() first. That test also keeps the index -1 away from the fields.
    QByteArray rawCell(Column column) const {
        return m_header.has(column) ? trimControl(m_record.fields.value(m_header.at[column]))
                                    : QByteArray();
    }
    QString cell(Column column) const { return QString::fromUtf8(rawCell(column)); }

    // A group or name: what the plan's label can hold.
    QByteArray textCell(Column column, const QString& what) {
        // The protecting apostrophe goes first, so the checks and messages below deal with the
        // real group or name.
        const QByteArray text = textOfCsvCell(rawCell(column));
        for (const char mark : {'|', '(', ')'}) {
            if (text.contains(mark))
                fault(QStringLiteral("%1 darf kein %2 enthalten: %3.")
                          .arg(what, quoted(QString(QLatin1Char(mark))),
                               quoted(QString::fromUtf8(text))));
        }
        // The cast matters where char is signed: the bytes of "ä" would be negative there and pass
        // for control characters.
        if (std::any_of(text.begin(), text.end(),
                        [](char byte) { return static_cast<unsigned char>(byte) < 32; }))
            fault(QStringLiteral("%1 darf keinen Zeilenumbruch und kein Steuerzeichen enthalten.")
                      .arg(what));
        return text;
    }

    // The duration from "Dauer", or from "Letzter Tag", and the two agree.
    int duration(QDate firstDay) {
        // Both cells are read and checked before the first day is looked at, so their faults are
        // reported even when that day is missing or wrong.
        const QString lastText = cell(LastDay);
        const QString durationText = cell(Duration);
        const QDate lastDay = readDate(lastText);
        if (!lastText.isEmpty() && !lastDay.isValid())
            fault(QStringLiteral("%1 ist kein gültiges Datum (Letzter Tag, erwartet %2).")
                      .arg(quoted(lastText), DateForms));
        const std::optional<int> days = toDecimalInt(durationText);
        if (!durationText.isEmpty() && (!days || *days < 0 || *days > MaxDuration))
            fault(QStringLiteral("%1 ist keine gültige Dauer (0 bis %2 Tage).")
                      .arg(quoted(durationText))
                      .arg(MaxDuration));
        if (lastText.isEmpty() && durationText.isEmpty())
            fault(QStringLiteral("Letzter Tag oder Dauer muss angegeben sein."));
        // No span can be counted without a first day; read() has already reported the fault.
        if (!firstDay.isValid())
            return 0;

        if (lastDay.isValid()) {
            // Both ends count: 01.03. to 05.03. is 4 days apart and gives 5, the same day gives 1.
            // The day before the first gives 0 and is a fault, so an order of no days leaves
            // "Letzter Tag" empty and says 0 in "Dauer", as ordersCsv writes it.
            const qint64 span = firstDay.daysTo(lastDay) + 1;
            const QString dates = DateText::fallback().toText(firstDay) + QStringLiteral(" bis ") +
                                  DateText::fallback().toText(lastDay);
            if (span < 1) {
                // A negative duration is left out here because the range check above has reported
                // it.
                fault(QStringLiteral("Der letzte Tag %1 liegt vor dem ersten Tag %2.")
                          .arg(quoted(lastText), quoted(cell(FirstDay))));
            } else if (days && *days >= 0 && *days != span) {
                // The span can exceed an int between far-apart dates, so it is capped at 99999
                // before the cast; the message then shows the cap.
                fault(
                    QStringLiteral("Die Dauer %1 passt nicht zum letzten Tag: vom %2 sind es "
                                   "%3.")
                        .arg(daysText(*days), dates, daysText(int(std::min<qint64>(span, 99999)))));
            } else if (!days && span > MaxDuration) {
                fault(QStringLiteral("Vom %1 sind es %2; ein Auftrag dauert höchstens %3 Tage.")
                          .arg(dates, daysText(int(std::min<qint64>(span, 99999))))
                          .arg(MaxDuration));
            }
            // The clamp only changes spans that already caused a fault; it keeps the returned
            // value within 0 to MaxDuration regardless.
            return int(std::clamp<qint64>(span, 0, MaxDuration));
        }
        return days ? std::clamp(*days, 0, MaxDuration) : 0;
    }

    // "Nr.": a whole number above 0, or nothing.
    OrderId number() {
        // 0 means "no number", whether the column is absent, the cell is empty or its text is
        // faulty. The search for repeated numbers skips it.
        if (!m_header.has(Number))
            return 0;
        const QString text = cell(Number);
        if (text.isEmpty())
            return 0;
        const std::optional<int> value = toDecimalInt(text);
        if (!value || *value < 1) {
            fault(QStringLiteral("%1 ist keine Auftragsnummer (Nr., erwartet eine ganze Zahl ab "
                                 "1).")
                      .arg(quoted(text)));
            return 0;
        }
        return *value;
    }

    // "Vorgänger": numbers separated by commas, each with "+lag" in working
    // days when it has one ("1,2+3").
    QList<OrderLink> predecessors(OrderId own) {
        QList<OrderLink> links;
        if (!m_header.has(Predecessors))
            return links;
        const QString text = cell(Predecessors);
        if (text.isEmpty())
            return links;
        // For "1,2+3" the part "1" has no plus and gets lag 0, while "2+3" splits at index 1 into
        // predecessor 2 and lag 3. The first faulty part drops the whole list, so a cell reports
        // at most one fault.
        for (const QString& part : text.split(u',')) {
            const QString item = part.trimmed();
            const qsizetype plus = item.indexOf(u'+');
            const std::optional<int> predecessor =
                toDecimalInt(plus < 0 ? item : item.first(plus).trimmed());
            const std::optional<int> lag =
                plus < 0 ? std::optional<int>(0) : toDecimalInt(item.sliced(plus + 1).trimmed());
            if (!predecessor || *predecessor < 1 || !lag || *lag < 0 || *lag > 999) {
                fault(QStringLiteral("%1 ist kein Vorgänger (erwartet Nummern, durch Kommas "
                                     "getrennt, je mit +Verzögerung in Arbeitstagen: 1,2+3).")
                          .arg(quoted(text)));
                return {};
            }
            // An order without a number has 0 here and cannot match, since a predecessor is at
            // least 1.
            if (*predecessor == own) {
                fault(QStringLiteral("Der Auftrag Nr. %1 kann nicht auf sich selbst folgen.")
                          .arg(own));
                return {};
            }
            // A predecessor named twice is linked once, with its first lag: "2,2+3" keeps 2 with
            // lag 0.
            if (std::none_of(links.begin(), links.end(), [&](const OrderLink& link) {
                    return link.predecessor == *predecessor;
                }))
                links.append({*predecessor, *lag});
        }
        return links;
    }

    const CsvRecord& m_record;
    const HeaderColumns& m_header;
    // Points to the caller's list from the start of read() on; fault() must not run before that.
    QStringList* m_faults = nullptr;
};

} // namespace

OrderCsvReading readOrderCsv(const QByteArray& bytes, int freeRows,
                             const QSet<OrderId>& planOrders) {
    OrderCsvReading reading;
    // Tested before parsing, because UTF-16 would otherwise end in a fault about missing column
    // names that hides the real cause.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        reading.faults << QStringLiteral("Zeile 1: Die Datei ist in UTF-16 gespeichert; bitte als "
                                         "CSV in UTF-8 speichern.");
        return reading;
    }
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;

    // The delimiter that makes the first line the header.
    HeaderColumns header = headerColumns(text, ';');
    // Semicolon is preferred: another delimiter replaces it only when strictly fewer names are
    // missing, so a tie keeps the earlier one. For a tab-separated file with a full header, tab
    // leaves nothing missing and comma is not tried.
    for (const char delimiter : {'\t', ','}) {
        if (header.missing.isEmpty())
            break;
        const HeaderColumns other = headerColumns(text, delimiter);
        if (other.missing.size() < header.missing.size())
            header = other;
    }
    if (!header.missing.isEmpty()) {
        reading.faults << QStringLiteral("Zeile 1: Die Kopfzeile nennt nicht %1; erwartet wird "
                                         "„%2“.")
                              .arg(header.missing.join(QStringLiteral(", ")),
                                   requiredOrderCsvColumns().join(u';'));
        return reading;
    }

    // These tell a caller whether an empty value came from an empty cell or from a file without
    // that column.
    reading.hasPredecessors = header.has(Predecessors);
    reading.hasProgress = header.has(Progress);
    reading.hasDueDate = header.has(DueDate);
    const QList<CsvRecord> records = csvRecords(text, header.delimiter);
    qsizetype orderLines = 0;
    qsizetype addedLines = 0;
    // Record 0 is the header line.
    for (qsizetype index = 1; index < records.size(); ++index) {
        const CsvRecord& record = records[index];
        if (record.isBlank())
            continue;
        // Faulty lines count too, so a file with nothing but bad lines is not also reported as
        // having no orders.
        ++orderLines;
        const auto fault = [&](const QString& message) {
            reading.faults << QStringLiteral("Zeile %1: %2").arg(record.line).arg(message);
        };
        if (record.openQuote) {
            fault(QStringLiteral("Ein Anführungszeichen wird nicht geschlossen."));
            continue;
        }
        // Empty fields after the last column are what some programs add.
        qsizetype fields = record.fields.size();
        // With six header columns, a line of eight fields whose last two are empty counts as six.
        // The loop stops at the header's count, so required empty cells at the end stay, and a
        // shorter line is a fault.
        while (fields > header.fieldCount && record.fields[fields - 1].trimmed().isEmpty())
            --fields;
        if (fields != header.fieldCount) {
            fault(QStringLiteral("%1 Spalten statt %2.").arg(fields).arg(header.fieldCount));
            continue;
        }
        // This has to come before OrderLine, whose conversion to QString would silently replace
        // invalid bytes.
        if (!std::all_of(record.fields.begin(), record.fields.end(), isUtf8)) {
            fault(QStringLiteral("Die Zeile ist kein gültiges UTF-8 (die Datei als „CSV UTF-8“ "
                                 "speichern)."));
            continue;
        }
        const PlanOrder order = OrderLine(record, header).read(reading.faults);
        // A line with a number of the plan changes that order; the others add one.
        addedLines += order.id > 0 && planOrders.contains(order.id) ? 0 : 1;
        // Added even when reading it caused faults, so that its number still takes part in the
        // check for repeats; the list is cleared at the end in that case.
        reading.orders.append(order);
    }

    // Each number once, so that a link names one order.
    QSet<OrderId> numbers;
    // A number that stands three times gives two faults, one for each repeat.
    for (const PlanOrder& order : std::as_const(reading.orders)) {
        if (order.id == 0)
            continue;
        if (numbers.contains(order.id))
            reading.faults
                << QStringLiteral("Die Nr. %1 steht mehr als einmal in der Datei.").arg(order.id);
        numbers.insert(order.id);
    }
    // Only added orders need rows. With 3 free rows, 5 lines of which 2 carry numbers of the plan
    // add 3 orders and fit.
    if (orderLines == 0)
        reading.faults << QStringLiteral("Die Datei enthält keine Aufträge.");
    else if (addedLines > freeRows)
        reading.faults << QStringLiteral("%1, aber nur %2")
                              .arg(ordersText(addedLines), freeRowsText(freeRows));
    // All or nothing: a partly read file never reaches the caller as orders.
    if (!reading.ok())
        reading.orders.clear();
    return reading;
}

OrderCsvReading readOrderCsvFile(const QString& path, int freeRows,
                                 const QSet<OrderId>& planOrders) {
    // A spreadsheet of 49 orders is a few kilobytes; anything far beyond is no such file.
    constexpr qint64 MaxCsvBytes = 4 * 1024 * 1024;
    // The limit is passed to the read and checked again on its result, where a file beyond it
    // becomes a fault instead of being parsed.
    const FileRead file = readFile(path, MaxCsvBytes);
    QString reason;
    switch (file.status) {
    case FileRead::Status::Read:
        if (file.bytes.size() <= MaxCsvBytes)
            return readOrderCsv(file.bytes, freeRows, planOrders);
        reason = QStringLiteral("sie ist größer als %1 MB").arg(MaxCsvBytes / (1024 * 1024));
        break;
    case FileRead::Status::Missing:
        reason = QStringLiteral("sie existiert nicht");
        break;
    case FileRead::Status::NotRegular:
    case FileRead::Status::Failed:
        reason = file.reason;
        break;
    }
    // Reached only when the file could not be used; the fault names the path and the reason but no
    // line.
    OrderCsvReading reading;
    reading.faults << QStringLiteral("Die Datei %1 ist nicht lesbar: %2.")
                          .arg(QDir::toNativeSeparators(path), reason);
    return reading;
}

} // namespace korvelund
