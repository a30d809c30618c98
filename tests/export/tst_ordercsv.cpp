// The orders as a spreadsheet file, and the way back into a plan.
#include "exportfixture.h"
#include "ordercsv.h"
#include "ordercsvreader.h"
#include "orderlabel.h"
#include "planexport.h"
#include "planorders.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

// Works in both directions: plans are filled through place, turned into CSV text or a file, and in
// the round trip read back into a second plan. Column n of a plan stands for m_base plus n days,
// so column 1 is 2 March 2026.
class TestOrderCsv : public QObject {
    Q_OBJECT

    const QDate m_base{2026, 3, 1};

    // An order as the window writes it, in the plan's date text.
    void place(PlanTable& table, int row, const QString& group, const QString& name, int first,
               int duration, std::int32_t code) const {
        const QByteArray label =
            buildOrderLabel(group, name, dateOfColumn(m_base, first), duration, DateText());
        // The last column is part of the order: 5 days from column 1 fill columns 1 to 5.
        placeOrder(table, row, label, first, first + duration - 1, code);
    }

private slots:
    // Set before the first test, so code that asks for the default locale gets German whatever the
    // machine uses.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Header, one line per order in row order, the number where there is
    // one, German dates, the colour box's names, progress in percent and the
    // due date where there is one, quotes where a field needs them, formulas
    // defused.
    void writtenAsGermanSpreadsheetsExpect() {
        // Row 3 stays empty and gives no line, so five orders come from rows 1 to 6.
        PlanTable table;
        place(table, 1, QStringLiteral("Maschine 1"), QStringLiteral("Fräsen"), 1, 5, 255);
        place(table, 2, QStringLiteral("Halle, Süd"), QStringLiteral("Kunde \"A\"; B"), 10, 1,
              8388736);
        // 12345 matches none of the colour names and is written as a number. Column 30 is 31
        // March, and 31 days from there end on 30 April.
        place(table, 4, QStringLiteral("-Nacharbeit"), QStringLiteral("=1+2"), 30, 31, 12345);
        // Only the label is set and no day cell, so the first day comes from the label's text
        // while the last day and the colour stay empty and the duration is 0.
        table.setCell(0, 5, "Maschine 2|ohne Tage (05.03.2026 - 05.03.2026)");
        place(table, 6, QString(), QStringLiteral("@Heim"), 700, 29, 16777215);

        // Numbers and links: order 4 follows 1 and, two working days
        // later, 2; 5 has no number (a plan file that keeps none).
        table.setOrderId(1, 1);
        table.setOrderId(2, 2);
        table.setOrderId(4, 4);
        table.setOrderId(6, 6);
        // Keyed by order number, not by row. The order in row 5 has no number and can get nothing
        // from this map.
        QMap<OrderId, OrderAttributes> attributes;
        attributes[1].progress = 40;
        attributes[1].dueDate = QDate(2026, 3, 9);
        attributes[4].predecessors = {{1, 0}, {2, 2}};
        attributes[6].predecessors = {{9, 0}}; // gone: no link
        // Gives the orders in row order, which is why index 3 below is the order in row 5, the
        // fourth one in the plan.
        QList<PlanOrder> orders = planOrders(table, m_base, DateText(), &attributes);
        orders[3].progress = 100;

        // The comma in "Halle, Süd" needs no quotes because the delimiter is a semicolon; the name
        // with a semicolon and quotes gets them, its own quotes doubled. A lag of 0 is left out,
        // so {1, 0} and {2, 2} become "1,2+2".
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe;Nr.;Vorgänger;Fertig;"
            "Liefertermin\r\n"
            "Maschine 1;Fräsen;02.03.2026;06.03.2026;5;clRed;1;;40;09.03.2026\r\n"
            "Halle, Süd;\"Kunde \"\"A\"\"; B\";11.03.2026;11.03.2026;1;clPurple;2;;0;\r\n"
            "'-Nacharbeit;'=1+2;31.03.2026;30.04.2026;31;12345;4;1,2+2;0;\r\n"
            "Maschine 2;ohne Tage;05.03.2026;;0;;;;100;\r\n"
            ";'@Heim;30.01.2028;27.02.2028;29;clWhite;6;;0;\r\n";
        QCOMPARE(ordersCsv(orders), expected);
    }

    // Exported, then read back and written into an empty plan: the same
    // labels and day cells, byte for byte.
    void roundTripGivesTheSameRows() {
        PlanTable table;
        // The texts are picked to collide with the format: delimiters, quotes, leading apostrophes
        // and formula signs, characters outside ASCII, and one order that occurs twice and must
        // stay two.
        const QList<std::pair<QString, QString>> orders{
            {QStringLiteral("Maschine 1"), QStringLiteral("Fräsen")},
            {QStringLiteral("Halle; Süd"), QStringLiteral("Kunde \"A\", B; C")},
            {QStringLiteral("'Zitat'"), QStringLiteral("'=nicht rechnen")},
            {QStringLiteral("=SUMME"), QStringLiteral("-1")},
            {QString(), QStringLiteral("Größe ÄÖÜ äöü ß € 🔧")},
            {QStringLiteral("Tab"), QStringLiteral("Semikolon;am Ende;")},
            {QStringLiteral("Maschine 1"), QStringLiteral("Fräsen")},
        };
        int row = 1;
        for (const auto& [group, name] : orders) {
            // Start, length and colour all depend on the row, so an order that ended up in another
            // row would show. Row 7 fills columns 140 to 160.
            place(table, row, group, name, row * 20, row * 3, orderColors()[size_t(row)].code());
            ++row;
        }
        place(table, row++, QStringLiteral("Code"), QStringLiteral("eigene Farbe"), 5, 2, 4242);
        place(table, row++, QStringLiteral("Rand"), QStringLiteral("erster Tag"), 1, 1, 0);
        table.setCell(0, row++, "Maschine 2|ohne Tage (05.03.2026 - 05.03.2026)");
        // Seven orders from the list and three more make 10, in rows 1 to 10 without a gap. The
        // gapless rows let the reading's index plus 1 name the same row further down.
        const int used = row - 1;

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plan.csv"));
        ExportOptions options;
        exportPlan(path, table, m_base, options);
        const OrderCsvReading reading = readOrderCsv(readBytes(path), 49);
        QVERIFY2(reading.ok(), qPrintable(reading.faults.join(u'\n')));
        QCOMPARE(reading.orders.size(), used);

        PlanTable back;
        for (int index = 0; index < reading.orders.size(); ++index)
            writeOrder(back, index + 1, reading.orders[index], m_base, DateText());
        // Goes over the whole table from row 1, label column and unused rows included, so a cell
        // written where it should be empty is found as well.
        for (int r = 1; r < table.rowCount(); ++r) {
            for (int column = 0; column < table.colCount(); ++column) {
                if (back.cell(column, r) != table.cell(column, r))
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3 instead of %4")
                                         .arg(r)
                                         .arg(column)
                                         .arg(QString::fromUtf8(back.cell(column, r)),
                                              QString::fromUtf8(table.cell(column, r)))));
            }
        }
    }

    // --from and --to keep the orders with a day in those days.
    void ordersOfTheChosenDays_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("names");
        const QStringList all{QStringLiteral("März"), QStringLiteral("April"),
                              QStringLiteral("null"), QStringLiteral("Mai")};
        // An invalid date leaves that side open; with both open, the order without days is kept
        // too.
        QTest::newRow("all") << QDate() << QDate() << all;
        // "März" ends on 31 March itself and stays, as the bounds are part of the range. The order
        // without days is judged by the 5 March of its label and drops out.
        QTest::newRow("from the last day of March")
            << QDate(2026, 3, 31) << QDate()
            << QStringList{QStringLiteral("März"), QStringLiteral("April"), QStringLiteral("Mai")};
        QTest::newRow("up to the first of April")
            << QDate() << QDate(2026, 4, 1)
            << QStringList{QStringLiteral("März"), QStringLiteral("April"), QStringLiteral("null")};
        // The order neither begins nor ends in that week; it is enough that it covers days in it.
        QTest::newRow("a week in April")
            << QDate(2026, 4, 10) << QDate(2026, 4, 16) << QStringList{QStringLiteral("April")};
        QTest::newRow("no order") << QDate(2026, 6, 1) << QDate(2026, 6, 30) << QStringList{};
    }
    void ordersOfTheChosenDays() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, names);
        PlanTable table;
        place(table, 1, QStringLiteral("M"), QStringLiteral("März"), 1, 30, 255);   // to 31.03.
        place(table, 2, QStringLiteral("M"), QStringLiteral("April"), 31, 30, 255); // 01.04.-30.04.
        table.setCell(0, 3, "M|null (05.03.2026 - 05.03.2026)");                    // no day
        place(table, 4, QStringLiteral("M"), QStringLiteral("Mai"), 61, 31, 255);   // May
        QStringList read;
        for (const PlanOrder& order : exportedOrders(table, m_base, from, to))
            read << QString::fromUtf8(order.name);
        QCOMPARE(read, names);
    }

    // What a spreadsheet could take for a formula gets an apostrophe, which
    // reading takes away; every other text stays as it is.
    void formulasAreDefused_data() {
        // Each row is checked in both directions, so the cell must also lead back to the exact
        // text.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("plain") << QByteArray("Fräsen") << QByteArray("Fräsen");
        QTest::newRow("equals") << QByteArray("=1+2") << QByteArray("'=1+2");
        QTest::newRow("plus") << QByteArray("+49") << QByteArray("'+49");
        QTest::newRow("minus") << QByteArray("-Teil") << QByteArray("'-Teil");
        QTest::newRow("at") << QByteArray("@Heim") << QByteArray("'@Heim");
        QTest::newRow("an apostrophe of its own") << QByteArray("'Zitat'") << QByteArray("'Zitat'");
        // This text already looks like a guarded one. Without a second apostrophe, reading would
        // take away the first and return "=x".
        QTest::newRow("apostrophe before equals") << QByteArray("'=x") << QByteArray("''=x");
        QTest::newRow("equals inside") << QByteArray("a=b") << QByteArray("a=b");
    }
    void formulasAreDefused() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, cell);
        QCOMPARE(csvTextCell(text), cell);
        QCOMPARE(textOfCsvCell(cell), text);
    }
};

QTEST_MAIN(TestOrderCsv)
#include "tst_ordercsv.moc"
