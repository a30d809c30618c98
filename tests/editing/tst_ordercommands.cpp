/*
 * Checks how the fields of an order are read from a plan row and written back, and how deleting a
 * row moves the rest of the plan. Loading, adding and applying work on a bare PlanTable built from
 * row texts such as "G|N@4-6:0". They take the fields by reference, and adding and applying may
 * tidy the names in them even when the call then throws. Deleting is a command, so it runs through
 * PlanHistory over a store with its own folder and clock, and is also checked against the file on
 * disk. Functions ending in _data supply the rows for the test of the same name.
 */
#include "deleteordercommand.h"
#include "orderrules.h"
#include "ordersfile.h"
#include "planerror.h"
#include "planhistory.h"
#include "planstore.h"
#include "tablefixture.h"
#include "writablestore.h"
#include "testfiles.h"

#include <QTemporaryDir>

#include <QTest>

// Test data columns hold their values in QVariant, which needs this declaration for a custom type.
// It has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(korvelund::OrderFields)

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Base(2021, 3, 1); // day column c stands for 1 March 2021 + c

// The duration is text, as a user would type it, so that unreadable input can be tested too. The
// colour is a position in the colour list and not a colour code: 0 stands for code 0, 2 for 32768
// and 12 for 16711680. 9 is the colour of a row text without a code.
OrderFields fieldsOf(const QString& group, const QString& name, QDate start,
                     const QString& duration, int colorIndex) {
    return OrderFields{group, name, start, duration, colorIndex};
}

// A plan on screen over a store in a folder of its own, on the base date
// `Base`, with today as given.
struct PlanOnScreen {
    // The clock captures the day by value, because the store calls it after this constructor has
    // returned.
    PlanOnScreen(const PlanTable& table, QDate today)
        : store(dir.path(), QLocale(QLocale::German, QLocale::Germany)) {
        store.setClock([today] { return today; });
        showPlan(store.document(), table, Base);
    }
    // Reads the file anew on each call, so it shows what the last command saved.
    QByteArray ordersOnDisk() const { return readBytes(store.ordersFilePath()); }
    // Declared before the store, which is built from its path and must be destroyed before the
    // folder is removed.
    QTemporaryDir dir;
    PlanStore store;
};

} // namespace

// The date formatter below is shared by the tests that write labels; it gives dates the form
// 05.03.2021.
class TestOrderCommands : public QObject {
    Q_OBJECT

    const DateText m_dates{QLocale(QLocale::German, QLocale::Germany)};

private slots:
    // Keeps code that uses the default locale independent of the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // --- loading the fields from a row ---

    void loadsTheRowIntoTheFields_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("colorIndex");

        // The fields start as group "alt", name "alt", 1.1.2020, "9", colour 5.
        const QDate oldStart(2020, 1, 1);
        // Start and duration come from the filled cells: columns 4 to 7 are four days from 5
        // March. The end date in the label is the day after the last one.
        QTest::newRow("label and run") << "Maschine 1|Gehäuse links (05.03.2021 - 09.03.2021)@4-7"
                                       << "Maschine 1"
                                       << "Gehäuse links" << QDate(2021, 3, 5) << "4" << 9;
        // A free row empties group and name but leaves start, duration and colour as they were.
        QTest::newRow("free row keeps the rest") << ""
                                                 << ""
                                                 << "" << oldStart << "9" << 5;
        // Without a name the row counts as free even though column 1 is filled: the group is still
        // taken over, but start, duration and colour stay as they were.
        QTest::newRow("empty name is a free row") << "Presse| (01.03.2021 - 02.03.2021)@1-1"
                                                  << "Presse"
                                                  << "" << oldStart << "9" << 5;
        QTest::newRow("blank name is a free row") << "Presse|   @1-3"
                                                  << "Presse"
                                                  << "" << oldStart << "9" << 5;
        // Without a bar the whole label becomes the group, dates included, while the name is the
        // same text cut at the parenthesis. The label says 1 March but the cells start in column
        // 2, so the start is 3 March.
        QTest::newRow("no bar") << "Nur Text (01.03.2021)@2-3:32768"
                                << "Nur Text (01.03.2021)"
                                << "Nur Text" << QDate(2021, 3, 3) << "2" << 2;
        QTest::newRow("no parenthesis") << "G|Name ohne Klammer  @2-3"
                                        << "G"
                                        << "Name ohne Klammer" << QDate(2021, 3, 3) << "2" << 9;
        // The label is split at its first bar; later ones belong to the name.
        QTest::newRow("second bar stays in the name") << "G|a|b (x)@2-3"
                                                      << "G"
                                                      << "a|b" << QDate(2021, 3, 3) << "2" << 9;
        QTest::newRow("outer spaces trimmed") << "  G 1  |  N 2  (x)@2-3"
                                              << "G 1"
                                              << "N 2" << QDate(2021, 3, 3) << "2" << 9;
        // With a name but no filled cell, the start falls back to the base date and the duration
        // to 0. There is no cell to take a colour from, so the selection stays.
        QTest::newRow("no day cell") << "G|N (x)"
                                     << "G"
                                     << "N" << Base << "0" << 5;
        QTest::newRow("run from column 1") << "G|N@1-2"
                                           << "G"
                                           << "N" << QDate(2021, 3, 2) << "2" << 9;
        // Column 39 is the last one of a table of default width; the run has to end there without
        // a free cell after it.
        QTest::newRow("run to the last column") << "G|N@30-39:65280"
                                                << "G"
                                                << "N" << QDate(2021, 3, 31) << "10" << 10;
        // The gap at column 5 ends the run, so the duration is 2 and not 8.
        QTest::newRow("two runs: the first counts") << "G|N@3-4,10-15:32768"
                                                    << "G"
                                                    << "N" << QDate(2021, 3, 4) << "2" << 9;
        // A code that is not in the list leaves just the colour alone; start and duration are
        // still loaded.
        QTest::newRow("unknown colour keeps the selection") << "G|N@3-5:12345"
                                                            << "G"
                                                            << "N" << QDate(2021, 3, 4) << "3" << 5;
        QTest::newRow("negative code matches nothing") << "G|N@3-5:-1"
                                                       << "G"
                                                       << "N" << QDate(2021, 3, 4) << "3" << 5;
        // Code 0 is a real colour, so a cell with 0 must not be taken for an empty one.
        QTest::newRow("black is a colour") << "G|N@3-5:0"
                                           << "G"
                                           << "N" << QDate(2021, 3, 4) << "3" << 0;
    }
    void loadsTheRowIntoTheFields() {
        QFETCH(QString, row);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QDate, start);
        QFETCH(QString, duration);
        QFETCH(int, colorIndex);

        // Row 1 is filled from end to end in another colour, so reading the wrong row would show
        // at once.
        const PlanTable table = tableOf({"A|other@1-39:0", row});
        // Start values that differ from the row's make it visible which fields were loaded and
        // which were left.
        OrderFields fields = fieldsOf("alt", "alt", QDate(2020, 1, 1), "9", 5);
        QVERIFY(loadOrderFields(table, 2, Base, fields).succeeded());
        QCOMPARE(fields.group, group);
        QCOMPARE(fields.name, name);
        QCOMPARE(fields.start, start);
        QCOMPARE(fields.duration, duration);
        QCOMPARE(fields.colorIndex, colorIndex);
    }

    // The cell must be a plain decimal number as a whole: even a leading space makes it fail.
    void badCellFailsAfterGroupAndName_data() {
        QTest::addColumn<QString>("cell");
        QTest::newRow("letters") << "abc";
        QTest::newRow("trailing letters") << "12x";
        QTest::newRow("leading space") << " 12";
        QTest::newRow("hex") << "0x1F";
    }
    void badCellFailsAfterGroupAndName() {
        QFETCH(QString, cell);
        PlanTable table = tableOf({"Neu|Auftrag@3-5"});
        // The column comes first, then the row. Column 3 is the first cell of the bar, from which
        // the run and its colour are read.
        table.setCell(3, 1, cell.toUtf8());
        OrderFields fields = fieldsOf("alt", "alt", QDate(2020, 1, 1), "9", 5);
        const Outcome outcome = loadOrderFields(table, 1, Base, fields);
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.errors().size(), 1);
        // The message has to quote the cell's text, so that the user can find it.
        QVERIFY2(outcome.errors().first().contains(cell), qPrintable(outcome.errors().first()));
        // Group and name are read before the cells, so they are already replaced when the error
        // turns up. The other three fields keep their old values.
        QCOMPARE(fields.group, QStringLiteral("Neu"));
        QCOMPARE(fields.name, QStringLiteral("Auftrag"));
        QCOMPARE(fields.start, QDate(2020, 1, 1));
        QCOMPARE(fields.duration, QStringLiteral("9"));
        QCOMPARE(fields.colorIndex, 5);
    }

    // --- the add command ---

    void addsIntoTheTopmostFreeRow_data() {
        // startColumn is what addOrder reports, which may lie outside the table; the cells in
        // "written" are cut to it. nameAfter is the name left in the caller's fields.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<OrderFields>("fields");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("nameAfter");

        const QDate start(2021, 3, 5); // day column 4
        // Three days from column 4 fill columns 4 to 6. The label ends on 8 March, because its end
        // date is start plus duration.
        QTest::newRow("plain") << QStringList() << fieldsOf("Maschine 1", "Teil", start, "3", 9)
                               << 1 << 4 << "Maschine 1|Teil (05.03.2021 - 08.03.2021)@4-6"
                               << "Teil";
        // The "?" goes into the label and back into the fields.
        QTest::newRow("empty name becomes ?")
            << QStringList() << fieldsOf("Maschine 1", "", start, "3", 9) << 1 << 4
            << "Maschine 1|? (05.03.2021 - 08.03.2021)@4-6"
            << "?";
        QTest::newRow("empty group") << QStringList() << fieldsOf("", "Teil", start, "3", 9) << 1
                                     << 4 << "|Teil (05.03.2021 - 08.03.2021)@4-6"
                                     << "Teil";
        // Adding writes group and name just as given, with spaces, bar and parentheses. Applying,
        // further down, trims and cuts them.
        QTest::newRow("names used uncleaned")
            << QStringList() << fieldsOf(" a|b ", "c (d)", start, "1", 9) << 1 << 4
            << " a|b |c (d) (05.03.2021 - 06.03.2021)@4-4"
            << "c (d)";
        // The row gets a label and so counts as taken, although no day is filled.
        QTest::newRow("duration 0: label only")
            << QStringList() << fieldsOf("G", "N", start, "0", 9) << 1 << 4
            << "G|N (05.03.2021 - 05.03.2021)"
            << "N";
        // The end date is still start plus duration, 5 March minus 2 days, and so lies before the
        // start.
        QTest::newRow("negative duration: label only")
            << QStringList() << fieldsOf("G", "N", start, "-2", 9) << 1 << 4
            << "G|N (05.03.2021 - 03.03.2021)"
            << "N";
        // The base date is column 0, which is not filled as a day. Of the days in columns 0 to 2,
        // the last two remain.
        QTest::newRow("start on the base date") << QStringList() << fieldsOf("G", "N", Base, "3", 9)
                                                << 1 << 0 << "G|N (01.03.2021 - 04.03.2021)@1-2"
                                                << "N";
        // 25 February is four days before the base date. Seven days cover columns -4 to 2, of
        // which 1 and 2 are in the table; the label keeps the full dates.
        QTest::newRow("start before the base date")
            << QStringList() << fieldsOf("G", "N", QDate(2021, 2, 25), "7", 9) << 1 << -4
            << "G|N (25.02.2021 - 04.03.2021)@1-2"
            << "N";
        QTest::newRow("wholly before the plan")
            << QStringList() << fieldsOf("G", "N", QDate(2021, 2, 1), "5", 9) << 1 << -28
            << "G|N (01.02.2021 - 06.02.2021)"
            << "N";
        // 20 April is column 50, beyond the last column 39, so the order exists by its label
        // alone.
        QTest::newRow("wholly after the plan")
            << QStringList() << fieldsOf("G", "N", QDate(2021, 4, 20), "3", 9) << 1 << 50
            << "G|N (20.04.2021 - 23.04.2021)"
            << "N";
        // Ten days from column 35 would reach column 44. The bar is cut at 39, while the label
        // keeps the true end, 15 April.
        QTest::newRow("past the last column")
            << QStringList() << fieldsOf("G", "N", QDate(2021, 4, 5), "10", 9) << 1 << 35
            << "G|N (05.04.2021 - 15.04.2021)@35-39"
            << "N";
        QTest::newRow("black") << QStringList() << fieldsOf("G", "N", start, "2", 0) << 1 << 4
                               << "G|N (05.03.2021 - 07.03.2021)@4-5:0"
                               << "N";
        // The free row 3 is used before the one below the last order.
        QTest::newRow("free row between orders first")
            << QStringList{"A|1@1-2", "B|2@3-4", "", "C|3@5-6"}
            << fieldsOf("G", "N", start, "2", 12) << 3 << 4
            << "G|N (05.03.2021 - 07.03.2021)@4-5:16711680"
            << "N";
        // A row is free when it has no label, even if cells are filled. Those must be cleared, or
        // columns 10 to 12 would look like part of the new order.
        QTest::newRow("stray cells of a free row cleared")
            << QStringList{"A|1@1-2", "@10-12"} << fieldsOf("G", "N", start, "2", 9) << 2 << 4
            << "G|N (05.03.2021 - 07.03.2021)@4-5"
            << "N";
    }
    void addsIntoTheTopmostFreeRow() {
        QFETCH(QStringList, before);
        QFETCH(OrderFields, fields);
        QFETCH(int, row);
        QFETCH(int, startColumn);
        QFETCH(QString, written);
        QFETCH(QString, nameAfter);

        PlanTable table = tableOf(before);
        const AddedOrder added = addOrder(table, fields, Base, m_dates);
        QCOMPARE(added.row, row);
        QCOMPARE(added.startColumn, startColumn);
        QCOMPARE(fields.name, nameAfter);

        // The expected plan is the old one with a single row replaced. If the new row lies below
        // the rows given, empty ones are added first so that the index exists.
        QStringList expected = before;
        while (expected.size() < row)
            expected << QString();
        expected[row - 1] = written;
        QCOMPARE(describeRows(table), expected);
        QVERIFY(!table.isFreeRow(row));
    }

    void fullPlanAddsNothing() {
        // The one marker %1 stands three times and arg() replaces all of them, so row 7 becomes
        // "G|7@7-7". Row 49 uses column 49, which is why the table is made 60 wide.
        QStringList rows;
        for (int row = 1; row < PlanTable::DefaultRowCount; ++row)
            rows << QStringLiteral("G|%1@%1-%1").arg(row);
        PlanTable table = tableOf(rows, 60);
        const auto before = snapshot(table);
        // The empty name shows how far the call gets: it has already become "?" when the missing
        // free row is noticed.
        OrderFields fields = fieldsOf("G", "", QDate(2021, 3, 5), "3", 9);
        try {
            addOrder(table, fields, Base, m_dates);
            QFAIL("no PlanError");
        } catch (const PlanError& error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Der Plan ist voll: alle 49 Zeilen sind belegt."));
        }
        QVERIFY(snapshot(table) == before);
        QCOMPARE(fields.name, QStringLiteral("?"));
    }

    // The flag separates two kinds of refusal: a text or date that cannot be converted, and a
    // value that can be read but is out of range, such as 1000 days or colour 16.
    void badFieldsAddNothing_data() {
        QTest::addColumn<OrderFields>("fields");
        QTest::addColumn<bool>("conversion");
        const QDate start(2021, 3, 5);
        QTest::newRow("empty duration") << fieldsOf("G", "", start, "", 9) << true;
        QTest::newRow("letters") << fieldsOf("G", "", start, "drei", 9) << true;
        QTest::newRow("fraction") << fieldsOf("G", "", start, "1.5", 9) << true;
        QTest::newRow("no start date") << fieldsOf("G", "", QDate(), "3", 9) << true;
        QTest::newRow("colour beyond the list") << fieldsOf("G", "", start, "3", 16) << false;
        QTest::newRow("no colour") << fieldsOf("G", "", start, "3", -1) << false;
        QTest::newRow("duration above 999") << fieldsOf("G", "", start, "1000", 9) << false;
    }
    void badFieldsAddNothing() {
        QFETCH(OrderFields, fields);
        QFETCH(bool, conversion);
        // Row 2 is free, so a refusal can come from the fields but not from a lack of room.
        PlanTable table = tableOf({"A|1@1-2", "", "B|2@3-4"});
        const auto before = snapshot(table);
        // Handlers are tried in order, so the one for ConversionError stands before the one for
        // PlanError and sets this flag.
        bool convertError = false;
        try {
            addOrder(table, fields, Base, m_dates);
            QFAIL("no PlanError");
        } catch (const ConversionError&) {
            convertError = true;
        } catch (const PlanError&) {
        }
        QCOMPARE(convertError, conversion);
        // All fields have to be checked before the first cell is written, or a late error would
        // leave half an order behind.
        QVERIFY(snapshot(table) == before);
        QCOMPARE(fields.name, QStringLiteral("?"));
    }

    // Adding does not look for duplicates: equal fields give a second order in the next free row.
    void sameFieldsTwiceGiveTwoEqualRows() {
        PlanTable table = tableOf({});
        OrderFields fields = fieldsOf("Maschine 2", "Welle", QDate(2021, 3, 10), "5", 3);
        QCOMPARE(addOrder(table, fields, Base, m_dates).row, 1);
        QCOMPARE(addOrder(table, fields, Base, m_dates).row, 2);
        // 10 March is column 9 and five days reach column 13; colour 3 is written as code 32896.
        QCOMPARE(describeRow(table, 1), QStringLiteral("Maschine 2|Welle (10.03.2021 - "
                                                       "15.03.2021)@9-13:32896"));
        QVERIFY(table.rowCells(1) == table.rowCells(2));
    }

    // --- the apply command ---

    void appliesTheFieldsToTheRow_data() {
        // "group" and "name" are what the caller's fields hold afterwards, since applying writes
        // the tidied texts back into them.
        QTest::addColumn<QString>("before");
        QTest::addColumn<OrderFields>("fields");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("after");

        const QDate start(2021, 3, 5); // day column 4
        // The clean function turns the bar and both parentheses into "?", so the label can be
        // split again without loss.
        QTest::newRow("cleaned group")
            << "G|N@4-6" << fieldsOf(cleanGroupField("a|b (c)"), "N", start, "2", 9) << "a?b ?c?"
            << "N"
            << "a?b ?c?|N (05.03.2021 - 07.03.2021)@4-5";
        // The "?" comes from cleanNameField and not from applying, as the row with an empty name
        // below shows.
        QTest::newRow("cleaned empty name")
            << "G|N@4-6" << fieldsOf("G", cleanNameField(""), start, "2", 9) << "G"
            << "?"
            << "G|? (05.03.2021 - 07.03.2021)@4-5";
        QTest::newRow("trimmed") << "G|N@4-6" << fieldsOf("  G 1 ", "\t N 1  ", start, "2", 9)
                                 << "G 1"
                                 << "N 1"
                                 << "G 1|N 1 (05.03.2021 - 07.03.2021)@4-5";
        // Text that was not cleaned first is shortened: the group keeps what stands before its
        // bar, the name what stands between its bar and the parenthesis.
        QTest::newRow("uncleaned marks cut like a label")
            << "G|N@4-6" << fieldsOf("x|y", "p|q (r", start, "2", 9) << "x"
            << "q"
            << "x|q (05.03.2021 - 07.03.2021)@4-5";
        // Unlike adding, applying puts no "?" in place of an empty name. loadOrderFields treats
        // such a row as free, although its cells are filled.
        QTest::newRow("empty name stays empty")
            << "G|N@4-6" << fieldsOf("G", "", start, "2", 9) << "G"
            << ""
            << "G| (05.03.2021 - 07.03.2021)@4-5";
        // Three days from column 4 need columns 4 to 6; the old cells 7 to 10 must go, or the run
        // would be read back as seven days.
        QTest::newRow("shorter duration clears cells")
            << "G|N@4-10" << fieldsOf("G", "N", start, "3", 9) << "G"
            << "N"
            << "G|N (05.03.2021 - 08.03.2021)@4-6";
        QTest::newRow("later start clears cells")
            << "G|N@4-10" << fieldsOf("G", "N", QDate(2021, 3, 9), "3", 9) << "G"
            << "N"
            << "G|N (09.03.2021 - 12.03.2021)@8-10";
        // The whole row is cleared, not just the first run.
        QTest::newRow("second run cleared")
            << "G|N@2-3,20-25" << fieldsOf("G", "N", start, "3", 9) << "G"
            << "N"
            << "G|N (05.03.2021 - 08.03.2021)@4-6";
        // 27 February is column -2, so five days end in column 2 and two of them are visible.
        QTest::newRow("before the base date")
            << "G|N@4-10" << fieldsOf("G", "N", QDate(2021, 2, 27), "5", 9) << "G"
            << "N"
            << "G|N (27.02.2021 - 04.03.2021)@1-2";
        // 7 April is column 37. Ten days would reach 46, and the bar stops at 39.
        QTest::newRow("past the last column")
            << "G|N@4-10" << fieldsOf("G", "N", QDate(2021, 4, 7), "10", 9) << "G"
            << "N"
            << "G|N (07.04.2021 - 17.04.2021)@37-39";
        QTest::newRow("duration 0") << "G|N@4-10" << fieldsOf("G", "N", start, "0", 9) << "G"
                                    << "N"
                                    << "G|N (05.03.2021 - 05.03.2021)";
        QTest::newRow("other colour") << "G|N@4-6" << fieldsOf("G", "N", start, "3", 12) << "G"
                                      << "N"
                                      << "G|N (05.03.2021 - 08.03.2021)@4-6:16711680";
        // Applying needs no existing order: it writes into the row it is given, free or not.
        QTest::newRow("free row becomes an order")
            << "" << fieldsOf("Neu", "Auftrag", start, "1", 9) << "Neu"
            << "Auftrag"
            << "Neu|Auftrag (05.03.2021 - 06.03.2021)@4-4";
    }
    void appliesTheFieldsToTheRow() {
        QFETCH(QString, before);
        QFETCH(OrderFields, fields);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QString, after);

        // The neighbours fill their rows completely, so a write into the wrong row would change
        // the description.
        PlanTable table = tableOf({"A|1@1-39:0", before, "C|3@1-39:0"});
        applyOrderFields(table, 2, fields, Base, m_dates);
        QCOMPARE(fields.group, group);
        QCOMPARE(fields.name, name);
        QCOMPARE(describeRows(table), (QStringList{"A|1@1-39:0", after, "C|3@1-39:0"}));
    }

    // Group and name are given untidy on purpose: the test shows that they are tidied before the
    // bad value is found.
    void badFieldsLeaveTheRowUntouched_data() {
        QTest::addColumn<OrderFields>("fields");
        const QDate start(2021, 3, 5);
        QTest::newRow("empty duration") << fieldsOf("  G|x ", " N (y", start, "", 9);
        QTest::newRow("letters") << fieldsOf("  G|x ", " N (y", start, "zwei", 9);
        QTest::newRow("no start date") << fieldsOf("  G|x ", " N (y", QDate(), "2", 9);
        QTest::newRow("colour beyond the list") << fieldsOf("  G|x ", " N (y", start, "2", 16);
    }
    void badFieldsLeaveTheRowUntouched() {
        QFETCH(OrderFields, fields);
        PlanTable table = tableOf({"A|1@1-3", "B|2@4-9"});
        const auto before = snapshot(table);
        // Names are tidied first, then the values are checked, and the table is written last. A
        // refusal therefore changes the caller's two texts but no cell.
        QVERIFY_THROWS_EXCEPTION(PlanError, applyOrderFields(table, 2, fields, Base, m_dates));
        QVERIFY(snapshot(table) == before);
        QCOMPARE(fields.group, QStringLiteral("G"));
        QCOMPARE(fields.name, QStringLiteral("N"));
    }

    // The label and cells must hold all that the fields need. 20 March becomes column 19 and six
    // days fill 19 to 24; the colour goes through its code and has to come back as position 13.
    void applyThenLoadGivesTheFieldsBack() {
        PlanTable table = tableOf({});
        OrderFields fields = fieldsOf("Lager", "Inventur", QDate(2021, 3, 20), "6", 13);
        applyOrderFields(table, 1, fields, Base, m_dates);
        OrderFields loaded;
        QVERIFY(loadOrderFields(table, 1, Base, loaded).succeeded());
        QCOMPARE(loaded.group, fields.group);
        QCOMPARE(loaded.name, fields.name);
        QCOMPARE(loaded.start, fields.start);
        QCOMPARE(loaded.duration, fields.duration);
        QCOMPARE(loaded.colorIndex, fields.colorIndex);
    }

    // --- deleting a row ---

    void deletesARow_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("after");

        // Ten orders of two days each, every one starting a column later than the one above, so a
        // row that ends up in the wrong place is noticed.
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("O|%1@%1-%2").arg(i).arg(i + 1);
        // One order in each of the 49 rows, for the cases at the lower edge of the table.
        QStringList full;
        for (int i = 1; i <= 49; ++i)
            full << QStringLiteral("R|%1@%1-%1").arg(i);

        // Row numbers start at 1 and list indexes at 0: deleting row 5 drops index 4 and joins
        // what stands before and after it.
        QTest::newRow("middle") << ten << 5 << (ten.mid(0, 4) + ten.mid(5));
        QTest::newRow("first") << ten << 1 << ten.mid(1);
        // No row follows row 49, so nothing moves up and the last row simply becomes free.
        QTest::newRow("last row") << full << 49 << full.mid(0, 48);
        QTest::newRow("row 48") << full << 48 << (full.mid(0, 47) << full.at(48));
        // A free row can be deleted as well, which closes the gap between the orders.
        QTest::newRow("free row between orders")
            << QStringList{"A|1@1-2", "", "B|2@3-4"} << 2 << QStringList{"A|1@1-2", "B|2@3-4"};
        // Row 30 is free and so are those below it, so the plan looks the same afterwards.
        QTest::newRow("row below the orders") << ten << 30 << ten;
    }
    // The delete command: the rows below move up, a free row comes in at
    // the end, the file holds the same number of rows; nothing rolls when
    // today is the day after the base date.
    void deletesARow() {
        QFETCH(QStringList, before);
        QFETCH(int, row);
        QFETCH(QStringList, after);

        PlanOnScreen plan(tableOf(before, 60), Base.addDays(1));
        DeleteOrderCommand remove(row, Base.addDays(1));
        // The history is needed for this one call alone; the result is read from the store, which
        // lives on.
        QVERIFY(PlanHistory(plan.store).run(remove).isEmpty());
        const PlanTable& table = plan.store.table();
        QCOMPARE(table.rowCount(), PlanTable::DefaultRowCount);
        QCOMPARE(describeRows(table), after);
        // Row 0 holds no order and must not take part in the moving, so it is compared with that
        // of a fresh table of the same width.
        QVERIFY(table.rowCells(0) == PlanTable(60, 1).rowCells(0));
        QCOMPARE(plan.store.baseDate(), Base);
        // The test does not save, so the file can match the table only if running the command has
        // written it.
        QCOMPARE(plan.ordersOnDisk(), ordersFileContent(table));
    }

    // A delete that frees the first day columns rolls the plan in the same
    // command: the orders keep their dates on a later base date.
    void deleteRollsWhenTheFirstDaysGetFree() {
        // Today is column 30. Once the order in row 1 is gone, columns 1 to 9 are free and lie in
        // the past.
        PlanOnScreen plan(tableOf({"A|1@1-3", "B|2@10-12"}, 60), Base.addDays(30));
        DeleteOrderCommand remove(1, Base.addDays(30));
        QVERIFY(PlanHistory(plan.store).run(remove).isEmpty());
        // The base date moves by 8 days, to 9 March. The bar goes from column 10 to column 2, so
        // one free day column is left before it and the order still starts on 11 March.
        QCOMPARE(plan.store.baseDate(), Base.addDays(8));
        QCOMPARE(describeRows(plan.store.table()), QStringList{"B|2@2-4"});
        QCOMPARE(plan.ordersOnDisk(), ordersFileContent(plan.store.table()));
    }
};

// These tests open no window, so this main creates a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestOrderCommands)
#include "tst_ordercommands.moc"
