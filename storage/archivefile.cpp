/*
 * Turns archived orders into sectioned text and back. content() writes a section per order, and
 * read() rebuilds the list from such text; both rely on the same section prefix, keys and date
 * form, so a change to one side needs the other. read() goes line by line: a header opens an
 * entry, the key lines after it fill that entry, and the next header or the end of the text closes
 * it. Input it cannot use becomes a message in the problem list, and reading goes on.
 */
#include "archivefile.h"

#include "orderattributes.h"

#include <QSet>

namespace korvelund {

namespace {

const QByteArray Comment = "; Korvelund: die archivierten Aufträge des Plans.\n";
const QByteArray SectionPrefix = "[Nr ";

// A whole number of at most nine digits; -1 for anything else.
int number(QByteArrayView text) {
    // Nine digits reach at most 999999999, which fits an int, so the loop below cannot overflow. A
    // sign or a blank is refused too, which leaves -1 free as the failure value.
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

QByteArray dateText(QDate date) {
    return date.toString(Qt::ISODate).toLatin1();
}

QDate dateOf(QByteArrayView text) {
    // The length test comes first because the ISO parser may accept text after the day:
    // "2027-01-04" passes, while a value with a time behind it gives an invalid date.
    return text.size() == 10 ? QDate::fromString(QString::fromLatin1(text), Qt::ISODate) : QDate();
}

// Text that would break a line of the file.
bool oneLine(QByteArrayView text) {
    return !text.contains('\n') && !text.contains('\r');
}

} // namespace

QByteArray ArchiveFile::content(const OrderArchive& archive) {
    QByteArray text = Comment;
    for (const ArchivedOrder& archived : archive) {
        const PlanOrder& order = archived.order;
        // Each value takes one line, so a break inside one would be read back as another key or
        // even a section header.
        if (!oneLine(order.group) || !oneLine(order.name) || !oneLine(order.colorCode) ||
            !order.firstDay.isValid())
            continue;
        text += '\n' + SectionPrefix + QByteArray::number(order.id) + "]\n";
        text += "Auftrag=" + order.group + '|' + order.name + '\n';
        text += "Start=" + dateText(order.firstDay) + '\n';
        text += "Dauer=" + QByteArray::number(order.duration) + '\n';
        text += "Farbe=" + order.colorCode + '\n';
        text += "Fertig=" + QByteArray::number(order.progress) + '\n';
        if (order.dueDate.isValid())
            text += "Liefertermin=" + dateText(order.dueDate) + '\n';
        if (archived.archivedOn.isValid())
            text += "Archiviert=" + dateText(archived.archivedOn) + '\n';
    }
    return text;
}

// `problems` must not be null: it is written to without a test.
OrderArchive ArchiveFile::read(QByteArrayView text, QStringList* problems) {
    OrderArchive archive;
    QSet<OrderId> seen;
    ArchivedOrder* entry = nullptr;
    bool skipping = false; // in a section told as unreadable
    int lineNumber = 0;
    int entryLine = 0;
    const auto problem = [&](int line, const QString& what) {
        problems->append(QStringLiteral("Zeile %1: %2").arg(line).arg(what));
    };
    // An entry without a name or a first day is no order: it is left out.
    const auto finishEntry = [&] {
        if (entry && (entry->order.name.isEmpty() || !entry->order.firstDay.isValid())) {
            problem(entryLine, QStringLiteral("Dem archivierten Auftrag fehlen Name oder Start; "
                                              "er wurde nicht gelesen."));
            // The number is freed again, so a later section with the same number can still be
            // read. With the removal the entry pointer has lost its target, hence the reset below.
            seen.remove(entry->order.id);
            archive.removeLast();
        }
        entry = nullptr;
    };
    for (QByteArrayView line : text.toByteArray().split('\n')) {
        // Counted before blank and comment lines are skipped, so the messages match the line
        // numbers an editor shows.
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            // Must run before the append below: it judges the last element of the archive, and
            // appending may move the elements that `entry` points into.
            finishEntry();
            const int id = line.startsWith(SectionPrefix) && line.endsWith(']')
                               ? number(line.sliced(SectionPrefix.size(),
                                                    line.size() - SectionPrefix.size() - 1))
                               : -1;
            // Number 0, a malformed header (-1) and a number already taken are handled alike: one
            // message for the header, then the section's lines are passed over silently. With two
            // sections "[Nr 3]" the first one is kept.
            skipping = id <= 0 || seen.contains(id);
            if (skipping) {
                problem(lineNumber, QStringLiteral("keine gültige oder eine doppelte "
                                                   "Auftragsnummer"));
                continue;
            }
            seen.insert(id);
            archive.append(ArchivedOrder());
            entry = &archive.last();
            entry->order.id = id;
            entryLine = lineNumber;
            continue;
        }
        if (skipping)
            continue;
        const qsizetype equals = line.indexOf('=');
        const QByteArrayView key = equals < 0 ? line : line.first(equals);
        const QByteArrayView value = equals < 0 ? QByteArrayView() : line.sliced(equals + 1);
        // False for a key line before the first section and for a line without "="; the empty
        // branch below then leads straight to the message.
        bool read = entry && equals >= 0;
        if (!read) {
        } else if (key == "Auftrag") {
            // The first bar divides, so a name may contain bars itself: "A|B|C" gives group "A"
            // and name "B|C".
            const qsizetype bar = value.indexOf('|');
            read = bar >= 0;
            if (read) {
                entry->order.group = value.first(bar).toByteArray();
                entry->order.name = value.sliced(bar + 1).toByteArray();
            }
        } else if (key == "Start") {
            // An unreadable day is stored as invalid, so finishEntry() drops the whole order
            // unless a later "Start" line in the section supplies a valid one.
            entry->order.firstDay = dateOf(value);
            read = entry->order.firstDay.isValid();
        } else if (key == "Dauer") {
            entry->order.duration = number(value);
            read = entry->order.duration >= 0;
            // number() gives -1 for unreadable text; the order then keeps a duration of 0 and the
            // line is reported.
            entry->order.duration = std::max(entry->order.duration, 0);
        } else if (key == "Farbe") {
            entry->order.colorCode = value.toByteArray();
        } else if (key == "Fertig") {
            const int progress = number(value);
            read = progress >= 0 && progress <= OrderAttributes::MaxProgress;
            entry->order.progress = read ? progress : 0;
        } else if (key == "Liefertermin") {
            entry->order.dueDate = dateOf(value);
            read = entry->order.dueDate.isValid();
        } else if (key == "Archiviert") {
            entry->archivedOn = dateOf(value);
            read = entry->archivedOn.isValid();
        } else {
            read = false;
        }
        if (!read)
            problem(lineNumber,
                    QStringLiteral("„%1“ wurde nicht verstanden")
                        .arg(QString::fromUtf8(line.first(std::min<qsizetype>(line.size(), 80)))));
    }
    // No header follows the last section, so its check for name and first day happens here.
    finishEntry();
    return archive;
}

} // namespace korvelund
