/*
 * Turns the numbers and attributes of a plan's orders into a small text of sections and back, and
 * ties them to the rows of a table again. content() writes one head section with the next number
 * to give out, then one section per numbered row. read() parses such text leniently: what it
 * cannot understand becomes a problem message and the rest still counts. numberOrders() then takes
 * the parsed entries and gives each number back to the row whose label it belongs to, because the
 * row noted in the text may have shifted since. isPlain() tells whether the numbers merely count
 * up with the rows and no attributes exist.
 */
#include "orderinfofile.h"

#include "orderlabel.h"

#include <QSet>

namespace korvelund {

namespace {

const QByteArray PlanSection = "[Auftraege]";
const QByteArray OrderSectionPrefix = "[Nr ";

// Compares the labels by their parts, not byte by byte, so two spellings that yield the same group
// and name count as one order.
bool sameOrder(const QByteArray& label, const QByteArray& other) {
    return labelGroup(label) == labelGroup(other) && labelName(label) == labelName(other);
}

// A whole number of at most nine digits; -1 for anything else.
int number(QByteArrayView text) {
    // Nine digits reach 999999999 at most, so neither the sum below nor a later id + 1 can
    // overflow a 32-bit int.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A lag of zero is left out: predecessor 3 without lag and predecessor 5 with a lag of 2 give
// "3,5+2".
QByteArray linksText(const QList<OrderLink>& links) {
    QByteArrayList parts;
    for (const OrderLink& link : links) {
        QByteArray part = QByteArray::number(link.predecessor);
        if (link.lagDays != 0)
            part += '+' + QByteArray::number(link.lagDays);
        parts << part;
    }
    return parts.join(',');
}

// Reverses linksText(): "5+2" is predecessor 5 with lag 2, a bare "3" has lag 0, and "5+" fails
// because number() refuses empty text. On failure the links before the bad part are already
// appended, so the caller has to clear the list.
bool readLinks(QByteArrayView text, QList<OrderLink>* links) {
    for (QByteArrayView part : text.toByteArray().split(',')) {
        const qsizetype plus = part.indexOf('+');
        OrderLink link;
        link.predecessor = number(plus < 0 ? part : part.first(plus));
        link.lagDays = plus < 0 ? 0 : number(part.sliced(plus + 1));
        if (link.predecessor <= 0 || link.lagDays < 0)
            return false;
        links->append(link);
    }
    return true;
}

} // namespace

QByteArray OrderInfo::content(const PlanTable& table, OrderId nextOrderId,
                              const QMap<OrderId, OrderAttributes>& attributes) {
    QByteArray text = PlanSection + "\nNaechsteNr=" + QByteArray::number(nextOrderId) + '\n';
    for (int row = 1; row < table.rowCount(); ++row) {
        const OrderId id = table.orderId(row);
        // Id 0 marks a row without a number; it gets no section.
        if (id == 0)
            continue;
        const QByteArray& label = table.cell(0, row);
        text += '\n' + OrderSectionPrefix + QByteArray::number(id) +
                "]\nZeile=" + QByteArray::number(row) + "\nAuftrag=" + labelGroup(label) + '|' +
                labelName(label) + '\n';
        // An order missing from the map yields default attributes, so its section holds just the
        // row and the label.
        const OrderAttributes known = attributes.value(id);
        if (known.progress != 0)
            text += "Fertig=" + QByteArray::number(known.progress) + '\n';
        if (known.dueDate.isValid())
            text += "Liefertermin=" + known.dueDate.toString(Qt::ISODate).toLatin1() + '\n';
        if (!known.predecessors.isEmpty())
            text += "Vorgaenger=" + linksText(known.predecessors) + '\n';
    }
    return text;
}

OrderInfo OrderInfo::read(QByteArrayView text, QStringList* problems) {
    OrderInfo info;
    // Points into info.entries and would dangle once the list grows; it is therefore set anew
    // right after each append.
    Entry* entry = nullptr;
    bool inPlan = false;
    int lineNumber = 0;
    QSet<OrderId> seen;
    const auto problem = [&](const QString& what) {
        problems->append(QStringLiteral("Zeile %1: %2").arg(lineNumber).arg(what));
    };
    // Text of ours is UTF-8 without NUL bytes; of anything else no line is
    // quoted back.
    if (!QUtf8StringView(text).isValidUtf8()) {
        problems->append(QStringLiteral("Die Datei ist kein UTF-8-Text."));
        return info;
    }
    if (text.contains('\0')) {
        problems->append(QStringLiteral("Die Datei enthält Null-Bytes."));
        return info;
    }
    for (QByteArrayView line : text.toByteArray().split('\n')) {
        // Counted before blank lines and comments are skipped, so that messages name the line's
        // real place in the text.
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line == PlanSection) {
            inPlan = true;
            entry = nullptr;
            continue;
        }
        if (line.startsWith(OrderSectionPrefix) && line.endsWith(']')) {
            inPlan = false;
            const int id = number(line.sliced(OrderSectionPrefix.size(),
                                              line.size() - OrderSectionPrefix.size() - 1));
            // The first section with a number wins. Clearing the entry keeps the lines under a
            // refused heading from changing the order before it; each of them is reported instead.
            if (id <= 0 || seen.contains(id)) {
                problem(QStringLiteral("keine gültige Auftragsnummer"));
                entry = nullptr;
                continue;
            }
            seen.insert(id);
            Entry added;
            added.id = id;
            info.entries.append(added);
            entry = &info.entries.last();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        const QByteArrayView key = equals < 0 ? line : line.first(equals);
        const QByteArrayView value = equals < 0 ? QByteArrayView() : line.sliced(equals + 1);
        bool read = equals >= 0;
        if (read && inPlan && key == "NaechsteNr") {
            const int next = number(value);
            read = next > 0;
            if (read)
                info.nextOrderId = next;
        } else if (read && entry && key == "Zeile") {
            // A bad row leaves -1 or 0 here, which matches no table row; numberOrders() can still
            // find the entry by its label.
            entry->row = number(value);
            read = entry->row > 0;
        } else if (read && entry && key == "Auftrag") {
            entry->label = value.toByteArray();
        } else if (read && entry && key == "Fertig") {
            entry->attributes.progress = number(value);
            read = entry->attributes.progress >= 0 &&
                   entry->attributes.progress <= OrderAttributes::MaxProgress;
            // Back to 0, the value content() leaves out, so a number out of range is not carried
            // on.
            if (!read)
                entry->attributes.progress = 0;
        } else if (read && entry && key == "Liefertermin") {
            entry->attributes.dueDate = QDate::fromString(QString::fromLatin1(value), Qt::ISODate);
            read = entry->attributes.dueDate.isValid();
        } else if (read && entry && key == "Vorgaenger") {
            read = readLinks(value, &entry->attributes.predecessors);
            if (!read)
                entry->attributes.predecessors.clear();
        } else {
            read = false;
        }
        if (!read)
            problem(QStringLiteral("„%1“ wurde nicht verstanden")
                        .arg(QString::fromUtf8(line.first(std::min<qsizetype>(line.size(), 80)))));
    }
    return info;
}

bool OrderInfo::isPlain(const PlanTable& table, OrderId nextOrderId,
                        const QMap<OrderId, OrderAttributes>& attributes) {
    OrderId expected = 1;
    for (int row = 1; row < table.rowCount(); ++row) {
        // The expected number advances at numbered rows only: ids 1, 0, 2 with a next number of 3
        // are plain, ids 2, 1 are not.
        const OrderId id = table.orderId(row);
        if (id != 0 && id != expected++)
            return false;
    }
    return nextOrderId == expected && attributes.isEmpty();
}

OrderNumbering numberOrders(PlanTable& table, const OrderInfo& info) {
    OrderNumbering numbering;
    numbering.nextOrderId = info.nextOrderId;
    QList<bool> taken(info.entries.size(), false);
    const auto take = [&](int row, qsizetype entry) {
        taken[entry] = true;
        const OrderInfo::Entry& found = info.entries[entry];
        table.setOrderId(row, found.id);
        if (!found.attributes.isEmpty())
            numbering.attributes.insert(found.id, found.attributes);
        // Keeps the next number above those in use: a text that says 5 but has a matched order 9
        // leads to 10.
        numbering.nextOrderId = std::max(numbering.nextOrderId, found.id + 1);
    };
    // Old numbers must go first, since the second pass takes a nonzero id to mean that the row is
    // already matched.
    for (int row = 1; row < table.rowCount(); ++row)
        table.setOrderId(row, 0);
    // Where it stood, then wherever else it went.
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.isFreeRow(row))
            continue;
        // Exact places come first so that equal labels keep their own numbers. With entries 4 (row
        // 1) and 7 (row 2) both labelled A, and A now only in row 2, that row gets 7; a search by
        // label alone would give it 4.
        for (qsizetype entry = 0; entry < info.entries.size(); ++entry) {
            if (!taken[entry] && info.entries[entry].row == row &&
                sameOrder(info.entries[entry].label, table.cell(0, row))) {
                take(row, entry);
                break;
            }
        }
    }
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.isFreeRow(row) || table.orderId(row) != 0)
            continue;
        for (qsizetype entry = 0; entry < info.entries.size(); ++entry) {
            if (!taken[entry] && sameOrder(info.entries[entry].label, table.cell(0, row))) {
                take(row, entry);
                break;
            }
        }
        if (table.orderId(row) == 0)
            numbering.unrecognised.append(table.cell(0, row));
    }
    // A predecessor that is gone is no link.
    for (auto it = numbering.attributes.begin(); it != numbering.attributes.end(); ++it) {
        // Has to wait until both passes are through, as before that a predecessor further down
        // might not have its number yet.
        it->predecessors.removeIf(
            [&](const OrderLink& link) { return table.rowOfOrder(link.predecessor) < 1; });
    }
    // Dropping links can leave an order with no attributes at all, and isPlain() counts any item
    // left in the map.
    numbering.attributes.removeIf([](const auto& item) { return item.value().isEmpty(); });
    return numbering;
}

} // namespace korvelund
