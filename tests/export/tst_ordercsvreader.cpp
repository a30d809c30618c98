// Reading orders from a spreadsheet file: what is taken, and every fault
// with its line.
#include "ordercsvreader.h"

#include <QTest>

using namespace korvelund;

namespace {

const QByteArray Header = "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n";

// An order in one line: group|name|first day (ISO)|duration|colour code.
QString described(const PlanOrder& order) {
    // The numbers in the text are filled in the order of the calls: three strings at once, then
    // the duration, then the colour code.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromUtf8(order.group), QString::fromUtf8(order.name),
             order.firstDay.toString(Qt::ISODate))
        .arg(order.duration)
        .arg(QString::fromUtf8(order.colorCode));
}

} // namespace

// Passes bytes to readOrderCsv together with the number of free rows in the plan. Readable files
// are compared order by order, refused ones by their complete list of faults; in between stand the
// optional columns and the count of free rows.
class TestOrderCsvReader : public QObject {
    Q_OBJECT

private slots:
    void taken_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("orders");
        // Expected by most of the rows, so that they differ only in how the file is written. 2 to
        // 6 March with both ends counted are the 5 days.
        const QString fraesen = QStringLiteral("M1|Fräsen|2026-03-02|5|255");
        QTest::newRow("as written")
            << QByteArray("\xEF\xBB\xBF") + Header + "M1;Fräsen;02.03.2026;06.03.2026;5;clRed\r\n"
            << QStringList{fraesen};
        // The delimiter is not passed in; the reader has to find out from the file whether it is a
        // semicolon, a comma or a tab.
        QTest::newRow("commas, LF, no byte-order mark")
            << QByteArray("Gruppe,Auftrag,Erster Tag,Letzter Tag,Dauer,Farbe\n"
                          "M1,Fräsen,02.03.2026,06.03.2026,5,clRed\n")
            << QStringList{fraesen};
        QTest::newRow("tabs, CR only")
            << QByteArray("Gruppe\tAuftrag\tErster Tag\tLetzter Tag\tDauer\tFarbe\r"
                          "M1\tFräsen\t02.03.2026\t06.03.2026\t5\tclRed\r")
            << QStringList{fraesen};
        QTest::newRow("ISO dates") << Header + "M1;Fräsen;2026-03-02;2026-03-06;5;clRed\r\n"
                                   << QStringList{fraesen};
        // A year of two digits is read as 20xx, and day and month need no leading zero. The empty
        // duration is worked out from the two dates: 6 − 2 + 1 = 5.
        QTest::newRow("short dates") << Header + "M1;Fräsen;2.3.26;6.3.2026;;clRed\r\n"
                                     << QStringList{fraesen};
        QTest::newRow("the last day alone") << Header + "M1;Fräsen;02.03.2026;06.03.2026;;clRed\r\n"
                                            << QStringList{fraesen};
        // The last day may be missing as long as the duration is there; an order stores only its
        // first day and its duration.
        QTest::newRow("the duration alone") << Header + "M1;Fräsen;02.03.2026;;5;clRed\r\n"
                                            << QStringList{fraesen};
        QTest::newRow("colour by its CSS name, any case")
            << Header + "M1;Fräsen;02.03.2026;;5;RED\r\n"
            << QStringList{fraesen};
        QTest::newRow("colour box name in small letters")
            << Header + "M1;Fräsen;02.03.2026;;5;clred\r\n"
            << QStringList{fraesen};
        // A number is taken as the colour code even if it belongs to none of the named colours, as
        // 4242 shows.
        QTest::newRow("colour by its code")
            << Header + "M1;Fräsen;02.03.2026;;5;8388736\r\nM1;x;02.03.2026;;1;4242\r\n"
            << QStringList{QStringLiteral("M1|Fräsen|2026-03-02|5|8388736"),
                           QStringLiteral("M1|x|2026-03-02|1|4242")};
        QTest::newRow("no colour is black")
            << Header + "M1;Fräsen;02.03.2026;;5;\r\n"
            << QStringList{QStringLiteral("M1|Fräsen|2026-03-02|5|0")};
        // Columns are found by their name in the header, whatever their case and with spaces
        // around them removed, so their order is free. An unknown column such as "Bemerkung" is
        // passed over without a fault.
        QTest::newRow("columns in another order, one more")
            << QByteArray("Farbe;Dauer;Bemerkung;Auftrag;GRUPPE ; Letzter Tag;Erster Tag\r\n"
                          "clRed;5;eilt;Fräsen;M1;06.03.2026;02.03.2026\r\n")
            << QStringList{fraesen};
        // Spaces outside the quotes are dropped, a doubled quote stands for one, and a delimiter
        // inside quotes is text. The last day holds just a space and counts as empty.
        QTest::newRow("quotes, delimiters and spaces")
            << Header + " \"Halle; Süd\" ;\"Kunde \"\"A\"\", B\";02.03.2026; ;1;clRed\r\n"
            << QStringList{QStringLiteral("Halle; Süd|Kunde \"A\", B|2026-03-02|1|255")};
        // A line made up only of delimiters counts as blank. The extra field at the end of the
        // order line is empty and therefore accepted, while the row "a column too many" below has
        // seven fields with content in the last and is refused.
        QTest::newRow("blank lines and a trailing delimiter")
            << Header + "\r\n;;;;;\r\nM1;Fräsen;02.03.2026;06.03.2026;5;clRed;\r\n\r\n"
            << QStringList{fraesen};
        // The apostrophe that ordersCsv puts before a formula sign is removed from the group and
        // the name alike.
        QTest::newRow("formula guard taken away")
            << Header + "'-Nacharbeit;'=1+2;02.03.2026;;5;clRed\r\n"
            << QStringList{QStringLiteral("-Nacharbeit|=1+2|2026-03-02|5|255")};
        QTest::newRow("an empty name becomes ?")
            << Header + "M1;;02.03.2026;;5;clRed\r\n"
            << QStringList{QStringLiteral("M1|?|2026-03-02|5|255")};
        // A duration of 0 is valid and keeps the first day, so orders without days survive the way
        // through a file.
        QTest::newRow("no days") << Header + "M1;null;05.03.2026;;0;\r\n"
                                 << QStringList{QStringLiteral("M1|null|2026-03-05|0|0")};
        // 2028 is a leap year, so 28 and 29 February and 1 March make 3 days. The codes follow
        // from the colours: green counts in steps of 256 (255 × 256 = 65280), blue in steps of
        // 65536 (255 × 65536 = 16711680).
        QTest::newRow("no group, several orders in their order")
            << Header + ";eins;02.03.2026;;1;clLime\r\nM2;zwei;28.02.2028;01.03.2028;;clBlue\r\n"
            << QStringList{QStringLiteral("|eins|2026-03-02|1|65280"),
                           QStringLiteral("M2|zwei|2028-02-28|3|16711680")};
    }
    void taken() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, orders);
        // 49 free rows are more than any row of this table needs, so their number plays no part
        // here.
        const OrderCsvReading reading = readOrderCsv(csv, 49);
        QVERIFY2(reading.ok(), qPrintable(reading.faults.join(u'\n')));
        QStringList read;
        for (const PlanOrder& order : reading.orders)
            read << described(order);
        QCOMPARE(read, orders);
    }

    // The optional columns: the number, how far along and the due date, in
    // any order, with the forms spreadsheet programs give them.
    void knownColumns_data() {
        QTest::addColumn<QByteArray>("csv");
        // QFETCH checks the type as well as the name, so these have to stay the same as in
        // knownColumns.
        QTest::addColumn<QList<OrderId>>("ids");
        QTest::addColumn<QList<int>>("progress");
        QTest::addColumn<QList<QDate>>("due");
        const QByteArray full = "Nr.;Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;Fertig;"
                                "Liefertermin\r\n";
        // An order without a number gets the id 0, which no file can name itself, because numbers
        // start at 1. An empty due date becomes an invalid QDate.
        QTest::newRow("as written")
            << full + "3;M1;A;02.03.2026;;5;clRed;40;12.03.2026\r\n;M1;B;02.03.2026;;1;;0;\r\n"
            << QList<OrderId>{3, 0} << QList<int>{40, 0}
            << QList<QDate>{QDate(2026, 3, 12), QDate()};
        // The percent sign may follow with or without a space, and an empty field means 0.
        QTest::newRow("percent signs, ISO dates, empty for 0")
            << full + "7;M1;A;02.03.2026;;5;clRed;40 %;2026-03-12\r\n"
                      "8;M1;B;02.03.2026;;1;;100%;\r\n9;M1;C;02.03.2026;;1;;;\r\n"
            << QList<OrderId>{7, 8, 9} << QList<int>{40, 100, 0}
            << QList<QDate>{QDate(2026, 3, 12), QDate(), QDate()};
        // A single optional column is enough, it may stand at the end, and its name is matched in
        // small letters too. The fields without a column keep their defaults, 0 and no date.
        QTest::newRow("only the number, elsewhere")
            << QByteArray("Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;nr.\r\n"
                          "M1;A;02.03.2026;;5;clRed;12\r\n")
            << QList<OrderId>{12} << QList<int>{0} << QList<QDate>{QDate()};
    }
    void knownColumns() {
        QFETCH(QByteArray, csv);
        QFETCH(QList<OrderId>, ids);
        QFETCH(QList<int>, progress);
        QFETCH(QList<QDate>, due);
        const OrderCsvReading reading = readOrderCsv(csv, 49);
        QVERIFY2(reading.ok(), qPrintable(reading.faults.join(u'\n')));
        // The expected flags are worked out from the file itself: a column counts as present when
        // its name occurs in the text. A new row must therefore not use these words in a group or
        // an order name.
        QCOMPARE(reading.hasPredecessors, csv.contains("Vorgänger"));
        QCOMPARE(reading.hasProgress, csv.contains("Fertig"));
        QCOMPARE(reading.hasDueDate, csv.contains("Liefertermin"));
        QList<OrderId> readIds;
        QList<int> readProgress;
        QList<QDate> readDue;
        for (const PlanOrder& order : reading.orders) {
            readIds << order.id;
            readProgress << order.progress;
            readDue << order.dueDate;
        }
        QCOMPARE(readIds, ids);
        QCOMPARE(readProgress, progress);
        QCOMPARE(readDue, due);
    }

    // A line whose number is one of the plan's orders needs no free row.
    void numberedLinesNeedNoFreeRow() {
        // Four orders: 1 and 2 are in the plan, 9 is not, and the last has no number. With {1, 2}
        // passed as the plan's numbers only the last two need a free row.
        const QByteArray csv = "Nr.;Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n"
                               "1;M1;A;02.03.2026;;5;clRed\r\n2;M1;B;02.03.2026;;5;clRed\r\n"
                               "9;M1;C;02.03.2026;;5;clRed\r\n;M1;D;02.03.2026;;5;clRed\r\n";
        QVERIFY(readOrderCsv(csv, 2, {1, 2}).ok());
        // One free row is too few for those two, and the message uses the singular "Zeile".
        QCOMPARE(readOrderCsv(csv, 1, {1, 2}).faults,
                 QStringList{QStringLiteral("2 Aufträge, aber nur 1 freie Zeile")});
        // Without the set of known numbers no line counts as belonging to an existing order, so
        // all four need a row.
        QCOMPARE(readOrderCsv(csv, 3).faults,
                 QStringList{QStringLiteral("4 Aufträge, aber nur 3 freie Zeilen")});
    }

    // Every fault, each with its line of the file, and no orders at all.
    void faults_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("freeRows");
        QTest::addColumn<QStringList>("faults");
        // Ends with its own line break, so it can be repeated or put between faulty lines to move
        // their numbers.
        const QByteArray good = "M1;Fräsen;02.03.2026;06.03.2026;5;clRed\r\n";
        QTest::newRow("no such date")
            << Header + good + "M1;Bohren;31.02.2026;;5;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 3: „31.02.2026“ ist kein gültiges Datum (Erster "
                                          "Tag, erwartet TT.MM.JJJJ oder JJJJ-MM-TT).")};
        QTest::newRow("no date at all")
            << Header + "M1;Bohren;02.03.2026;morgen;;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: „morgen“ ist kein gültiges Datum (Letzter "
                                          "Tag, erwartet TT.MM.JJJJ oder JJJJ-MM-TT).")};
        // Neither the last day nor the duration is used to work out a missing first day.
        QTest::newRow("no first day")
            << Header + "M1;Bohren;;06.03.2026;5;clRed\r\n"
            << 49 << QStringList{QStringLiteral("Zeile 2: Der erste Tag fehlt.")};
        QTest::newRow("unknown colour")
            << Header + "M1;Bohren;02.03.2026;;5;Rosa\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Unbekannte Farbe „Rosa“ (erwartet clBlack bis "
                                          "clWhite oder eine Farbzahl).")};
        // When both are given they have to agree: 2 to 12 March are 12 − 2 + 1 = 11 days, not 5.
        QTest::newRow("duration against the last day")
            << Header + "M1;Bohren;02.03.2026;12.03.2026;5;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Die Dauer 5 Tage passt nicht zum letzten Tag: "
                                          "vom 02.03.2026 bis 12.03.2026 sind es 11 Tage.")};
        QTest::newRow("last day before the first")
            << Header + "M1;Bohren;12.03.2026;02.03.2026;;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Der letzte Tag „02.03.2026“ liegt vor dem "
                                          "ersten Tag „12.03.2026“.")};
        QTest::newRow("neither last day nor duration")
            << Header + "M1;Bohren;02.03.2026;;;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Letzter Tag oder Dauer muss angegeben sein.")};
        QTest::newRow("duration in words")
            << Header + "M1;Bohren;02.03.2026;;fünf;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: „fünf“ ist keine gültige Dauer (0 bis 999 "
                                          "Tage).")};
        // One past the limit of 999; the message is the same as for a duration that is no number.
        QTest::newRow("duration too long")
            << Header + "M1;Bohren;02.03.2026;;1000;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: „1000“ ist keine gültige Dauer (0 bis 999 "
                                          "Tage).")};
        // Three years with one leap day are 1096 days apart, and counting both ends gives 1097.
        // The limit thus also holds for a duration that was worked out from the dates.
        QTest::newRow("last day too far")
            << Header + "M1;Bohren;02.03.2026;02.03.2029;;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Vom 02.03.2026 bis 02.03.2029 sind es 1097 "
                                          "Tage; ein Auftrag dauert höchstens 999 Tage.")};
        // A line with too few fields is reported by their count alone, with no guess at which one
        // is missing.
        QTest::newRow("a missing column")
            << Header + "M1;Bohren;02.03.2026;;5\r\n"
            << 49 << QStringList{QStringLiteral("Zeile 2: 5 Spalten statt 6.")};
        // The stray delimiter moves the later fields one to the right. Only the number of columns
        // is reported, not the wrong dates that would follow from the shift.
        QTest::newRow("a column too many")
            << Header + "M1;Bohren; Senken;02.03.2026;;5;clRed\r\n"
            << 49 << QStringList{QStringLiteral("Zeile 2: 7 Spalten statt 6.")};
        // This fault concerns the whole file, so it names no line. The limit is passed in by the
        // caller.
        QTest::newRow("too many orders")
            << Header + good + good + good << 2
            << QStringList{QStringLiteral("3 Aufträge, aber nur 2 freie Zeilen")};
        QTest::newRow("twelve orders, five free rows")
            << Header + good.repeated(12) << 5
            << QStringList{QStringLiteral("12 Aufträge, aber nur 5 freie Zeilen")};
        QTest::newRow("a bar in the group")
            << Header + "M1|M2;Bohren;02.03.2026;;5;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Die Gruppe darf kein „|“ enthalten: „M1|M2“.")};
        // One fault for each forbidden character, both quoting the full name.
        QTest::newRow("brackets in the name")
            << Header + "M1;Bohren (eilig);02.03.2026;;5;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Der Auftrag darf kein „(“ enthalten: „Bohren "
                                          "(eilig)“."),
                           QStringLiteral("Zeile 2: Der Auftrag darf kein „)“ enthalten: „Bohren "
                                          "(eilig)“.")};
        QTest::newRow("a line break in a name counts as a line")
            << Header + "M1;\"Bohren\r\nund Senken\";02.03.2026;;5;clRed\r\n"
                        "M1;Fräsen;02.03.2026;;5;Rosa\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Der Auftrag darf keinen Zeilenumbruch und kein "
                                          "Steuerzeichen enthalten."),
                           QStringLiteral("Zeile 4: Unbekannte Farbe „Rosa“ (erwartet clBlack bis "
                                          "clWhite oder eine Farbzahl).")};
        // The open quote takes in the rest of the file, the good last line included. The fault
        // names the line where the quote was opened, not the end of the file.
        QTest::newRow("a quote not closed")
            << Header + good + "M1;\"Bohren;02.03.2026;;5;clRed\r\n" + good << 49
            << QStringList{
                   QStringLiteral("Zeile 3: Ein Anführungszeichen wird nicht geschlossen.")};
        // The single byte E4 is "ä" in Latin-1 but no complete character in UTF-8. The fault is
        // tied to the line, so the place can be found in a long file.
        QTest::newRow("not UTF-8")
            << Header + "M1;Geh\xE4use;02.03.2026;;5;clRed\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: Die Zeile ist kein gültiges UTF-8 (die Datei "
                                          "als „CSV UTF-8“ speichern).")};
        QTest::newRow("several faults on several lines")
            << Header + "M1;eins;31.02.2026;;5;clRed\r\n" + good +
                   "M1;drei;02.03.2026;03.03.2026;5;Rosa\r\n"
            << 1
            << QStringList{QStringLiteral("Zeile 2: „31.02.2026“ ist kein gültiges Datum (Erster "
                                          "Tag, erwartet TT.MM.JJJJ oder JJJJ-MM-TT)."),
                           QStringLiteral("Zeile 4: Die Dauer 5 Tage passt nicht zum letzten Tag: "
                                          "vom 02.03.2026 bis 03.03.2026 sind es 2 Tage."),
                           QStringLiteral("Zeile 4: Unbekannte Farbe „Rosa“ (erwartet clBlack bis "
                                          "clWhite oder eine Farbzahl)."),
                           QStringLiteral("3 Aufträge, aber nur 1 freie Zeile")};
        // "Dauer" and "Farbe" are found and so not listed as missing. Nothing is said about the
        // order below, as without its columns no line can be read.
        QTest::newRow("a header of other names")
            << QByteArray("Name;Start;Ende;Dauer;Farbe\r\n") + good << 49
            << QStringList{QStringLiteral("Zeile 1: Die Kopfzeile nennt nicht „Gruppe“, "
                                          "„Auftrag“, „Erster Tag“, „Letzter Tag“; erwartet wird "
                                          "„Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe“.")};
        // The first order is taken for the header and matches no name, so all six are listed.
        QTest::newRow("no header")
            << good << 49
            << QStringList{QStringLiteral("Zeile 1: Die Kopfzeile nennt nicht „Gruppe“, "
                                          "„Auftrag“, „Erster Tag“, „Letzter Tag“, „Dauer“, "
                                          "„Farbe“; erwartet wird „Gruppe;Auftrag;Erster "
                                          "Tag;Letzter Tag;Dauer;Farbe“.")};
        // The header is fine and the blank line is skipped, which leaves a file without orders;
        // that is refused instead of giving an empty reading.
        QTest::newRow("no orders")
            << Header + "\r\n"
            << 49 << QStringList{QStringLiteral("Die Datei enthält keine Aufträge.")};
        // An empty file is treated like one whose first line names no column, not like one without
        // orders.
        QTest::newRow("empty file")
            << QByteArray() << 49
            << QStringList{QStringLiteral("Zeile 1: Die Kopfzeile nennt nicht „Gruppe“, "
                                          "„Auftrag“, „Erster Tag“, „Letzter Tag“, „Dauer“, "
                                          "„Farbe“; erwartet wird „Gruppe;Auftrag;Erster "
                                          "Tag;Letzter Tag;Dauer;Farbe“.")};
        const QByteArray known = "Nr.;Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;Fertig;"
                                 "Liefertermin\r\n";
        QTest::newRow("a number that is none")
            << known + "x3;M1;A;02.03.2026;;5;clRed;0;\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: „x3“ ist keine Auftragsnummer (Nr., erwartet "
                                          "eine ganze Zahl ab 1).")};
        // 0 is what an order without a number holds in memory, so it may not be written in a file;
        // such an order leaves the field empty.
        QTest::newRow("number 0") << known + "0;M1;A;02.03.2026;;5;clRed;0;\r\n"
                                  << 49
                                  << QStringList{QStringLiteral(
                                         "Zeile 2: „0“ ist keine Auftragsnummer (Nr., erwartet "
                                         "eine ganze Zahl ab 1).")};
        // Two lines are involved, so the fault names the number instead of a line.
        QTest::newRow("a number twice")
            << known + "4;M1;A;02.03.2026;;5;clRed;0;\r\n4;M1;B;02.03.2026;;5;clRed;0;\r\n"
            << 49 << QStringList{QStringLiteral("Die Nr. 4 steht mehr als einmal in der Datei.")};
        QTest::newRow("progress past 100")
            << known + "4;M1;A;02.03.2026;;5;clRed;120;\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: „120“ ist kein gültiger Wert für Fertig (0 "
                                          "bis 100 %).")};
        QTest::newRow("progress in words")
            << known + "4;M1;A;02.03.2026;;5;clRed;halb;\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: „halb“ ist kein gültiger Wert für Fertig (0 "
                                          "bis 100 %).")};
        // Due dates go through the same check as the first and last day; the message names the
        // column.
        QTest::newRow("a due date that is none")
            << known + "4;M1;A;02.03.2026;;5;clRed;0;31.02.2026\r\n"
            << 49
            << QStringList{QStringLiteral("Zeile 2: „31.02.2026“ ist kein gültiges Datum "
                                          "(Liefertermin, erwartet TT.MM.JJJJ oder JJJJ-MM-TT).")};
        // The length of 6 covers the two bytes of the mark and two characters of two bytes each;
        // without it the array would end before the first zero byte.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEG\0r\0", 6) << 49
                                << QStringList{QStringLiteral(
                                       "Zeile 1: Die Datei ist in UTF-16 gespeichert; bitte "
                                       "als CSV in UTF-8 speichern.")};
    }
    void faults() {
        QFETCH(QByteArray, csv);
        QFETCH(int, freeRows);
        const OrderCsvReading reading = readOrderCsv(csv, freeRows);
        // QTEST fetches the expected value from the data column of that name itself, so it needs
        // no QFETCH.
        QTEST(reading.faults, "faults");
        // Holds for files with good lines among the bad ones too: a plan gets the whole file or
        // nothing.
        QVERIFY(reading.orders.isEmpty());
        QVERIFY(!reading.ok());
    }

    // "Nr." and "Vorgänger", in any place among the columns: each order's
    // number and the numbers it follows, lags in working days; a file
    // without them reads as before.
    void numbersAndPredecessors_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("links");
        const QByteArray header = "Nr.;Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;"
                                  "Vorgänger\r\n";
        // Each link is written as number+lag. "4, 7+2" means after order 4 without a lag and after
        // order 7 with two working days between; the space after the comma is allowed.
        QTest::newRow("as written") << header + "4;M1;Sägen;02.03.2026;;2;clRed;\r\n"
                                                "7;M2;Biegen;04.03.2026;;2;clRed;4\r\n"
                                                "9;M3;Lackieren;09.03.2026;;2;clRed;4, 7+2\r\n"
                                    << QStringList{"4:", "7:4+0", "9:4+0,7+2"};
        // Order 12 is not in the file, and this is no fault for the reader, since it may be one of
        // the orders already in the plan.
        QTest::newRow("no numbers, predecessors of the plan")
            << header + ";M1;Sägen;02.03.2026;;2;clRed;12\r\n"
            << QStringList{"0:12+0"};
        // The first mention wins: "1,1+3" keeps the lag 0 and drops the 3.
        QTest::newRow("a predecessor named twice counts once")
            << header + "2;M1;Sägen;02.03.2026;;2;clRed;1,1+3\r\n"
            << QStringList{"2:1+0"};
        // Without the two columns the id is 0 and the list of predecessors empty.
        QTest::newRow("an older file") << Header + "M1;Sägen;02.03.2026;;2;clRed\r\n"
                                       << QStringList{"0:"};
    }
    void numbersAndPredecessors() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, links);
        const OrderCsvReading reading = readOrderCsv(csv, 49);
        QVERIFY2(reading.ok(), qPrintable(reading.faults.join(u'\n')));
        QStringList read;
        for (const PlanOrder& order : reading.orders) {
            QStringList before;
            // The lag is written out even when it is 0, so a lag that was lost cannot pass for one
            // that was never given.
            for (const OrderLink& link : order.predecessors)
                before << QStringLiteral("%1+%2").arg(link.predecessor).arg(link.lagDays);
            read << QStringLiteral("%1:%2").arg(order.id).arg(before.join(u','));
        }
        QCOMPARE(read, links);
    }

    void badNumbersAndPredecessors_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("faults");
        // Here the two optional columns stand at the end, unlike in the table before, so their
        // place varies between the tests.
        const QByteArray header = "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;Nr.;"
                                  "Vorgänger\r\n";
        QTest::newRow("no number")
            << header + "M1;Sägen;02.03.2026;;2;clRed;eins;\r\n"
            << QStringList{QStringLiteral("Zeile 2: „eins“ ist keine Auftragsnummer (Nr., "
                                          "erwartet eine ganze Zahl ab 1).")};
        QTest::newRow("a number twice")
            << header + "M1;Sägen;02.03.2026;;2;clRed;3;\r\nM1;Biegen;02.03.2026;;2;clRed;3;\r\n"
            << QStringList{QStringLiteral("Die Nr. 3 steht mehr als einmal in der Datei.")};
        // A range is not understood as 2 to 4; the message quotes the field and shows the accepted
        // form.
        QTest::newRow("no predecessor")
            << header + "M1;Sägen;02.03.2026;;2;clRed;3;2-4\r\n"
            << QStringList{QStringLiteral("Zeile 2: „2-4“ ist kein Vorgänger (erwartet "
                                          "Nummern, durch Kommas getrennt, je mit "
                                          "+Verzögerung in Arbeitstagen: 1,2+3).")};
        // The 1 in the list is valid, but the 3 is the order's own number, and that refuses the
        // file. Without such a number the check has nothing to compare with.
        QTest::newRow("itself")
            << header + "M1;Sägen;02.03.2026;;2;clRed;3;1,3\r\n"
            << QStringList{
                   QStringLiteral("Zeile 2: Der Auftrag Nr. 3 kann nicht auf sich selbst folgen.")};
    }
    void badNumbersAndPredecessors() {
        QFETCH(QByteArray, csv);
        const OrderCsvReading reading = readOrderCsv(csv, 49);
        QTEST(reading.faults, "faults");
        QVERIFY(reading.orders.isEmpty());
    }

    // Just enough free rows is enough.
    void asManyOrdersAsFreeRows() {
        // Counterpart to the row "too many orders": five orders and five free rows must pass, so
        // the limit itself is still allowed. The orders are identical and still count as five.
        const QByteArray csv = Header + QByteArray("M1;Fräsen;02.03.2026;;5;clRed\r\n").repeated(5);
        const OrderCsvReading reading = readOrderCsv(csv, 5);
        QVERIFY2(reading.ok(), qPrintable(reading.faults.join(u'\n')));
        QCOMPARE(reading.orders.size(), 5);
    }
};

// The tests use neither windows nor files, so Qt Core's application object is enough.
QTEST_GUILESS_MAIN(TestOrderCsvReader)
#include "tst_ordercsvreader.moc"
