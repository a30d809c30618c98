/*
 * Checks the four ways to sort the rows of a plan: by start, end, duration and group. Each case
 * writes rows into a table, sorts it through check() and compares the description of all rows with
 * the expected list. The sorts agree that free rows are closed up and that rows without a sort key
 * go below the others in their old order. They differ in how ties are settled, which the cases fix
 * exactly.
 */
#include "ordersorting.h"
#include "tablefixture.h"

#include <QCollator>
#include <QLocale>
#include <QTest>
#include <functional>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// `rows` with `last` put into row 49.
QStringList withRow49(QStringList rows, const QString& last) {
    // Pads with free rows up to row 48, so `rows` must not have more than 48 entries. The order
    // far down shows that a sort reaches beyond the rows at the top.
    while (rows.size() < 48)
        rows << QString();
    rows << last;
    return rows;
}

// Cases with the same result for all four sorts. The labels have no day cells and so no key for
// three of them; by group they are sorted as X and Y, which is the order they are in already.
void addCommonRows() {
    QTest::newRow("empty plan") << QStringList() << QStringList();
    QTest::newRow("only rows without key")
        << QStringList{"", "X|ohne", "", "Y|ohne"} << QStringList{"X|ohne", "Y|ohne"};
}

} // namespace

class TestOrderSorting : public QObject {
    Q_OBJECT

    static void addColumns() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
    }

    // Shared by the four tests. QFETCH works here because it reads the current row of the running
    // test. A failed comparison returns from this function only, so a test should do nothing after
    // calling it.
    static void check(const std::function<void(PlanTable&)>& sort) {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        PlanTable table = tableOf(before, 60);
        sort(table);
        // Compared separately, because the described rows leave off the free ones at the end and
        // would not show a table that became shorter or longer.
        QCOMPARE(table.rowCount(), PlanTable::DefaultRowCount);
        QCOMPARE(describeRows(table), after);
    }

private slots:
    // Earliest first, by the first day cell of a row. B and C both start in column 5 and stay in
    // the order they had.
    void sortsByStart_data() {
        addColumns();
        addCommonRows();
        QTest::newRow("ties keep their order") << QStringList{"B|1@5-7", "A|2@3-4:0", "C|3@5-6"}
                                               << QStringList{"A|2@3-4:0", "B|1@5-7", "C|3@5-6"};
        QTest::newRow("free rows packed")
            << QStringList{"", "B|1@5-6", "", "", "A|2@2-3"} << QStringList{"A|2@2-3", "B|1@5-6"};
        // A has two runs of days, 1 and 20 to 25. The first decides, so A goes above B, which
        // starts in 3.
        QTest::newRow("first run counts")
            << QStringList{"B|1@3-4", "A|2@1-1,20-25"} << QStringList{"A|2@1-1,20-25", "B|1@3-4"};
        QTest::newRow("rows without day cells below")
            << QStringList{"X|ohne", "B|1@5-6", "", "Y|ohne", "A|2@2-3"}
            << QStringList{"A|2@2-3", "B|1@5-6", "X|ohne", "Y|ohne"};
        // The days make the key, not the label: a row with day cells and no label is sorted like
        // an order.
        QTest::newRow("day cells without label move")
            << QStringList{"B|1@5-6", "@2-3"} << QStringList{"@2-3", "B|1@5-6"};
        // The table is made with 60 columns, so 59 is the last one. A scan that ended a column
        // early would find no key for A.
        QTest::newRow("last column")
            << QStringList{"A|1@59-59", "B|2@58-59"} << QStringList{"B|2@58-59", "A|1@59-59"};
        QTest::newRow("order in row 49")
            << withRow49({"A|1@5-5"}, "Z|49@1-1") << QStringList{"Z|49@1-1", "A|1@5-5"};
    }
    void sortsByStart() { check(sortByStart); }

    // Earliest end first, but rows with the same end come out in reversed order, unlike in the
    // other sorts. A plain stable sort would fail these cases.
    void sortsByEnd_data() {
        addColumns();
        addCommonRows();
        QTest::newRow("ties reversed") << QStringList{"A|1@1-5", "B|2@3-5", "C|3@2-4"}
                                       << QStringList{"C|3@2-4", "B|2@3-5", "A|1@1-5"};
        QTest::newRow("three tied reversed") << QStringList{"A|1@1-5", "B|2@2-5", "C|3@3-5"}
                                             << QStringList{"C|3@3-5", "B|2@2-5", "A|1@1-5"};
        // Only the tie is turned round: ends 2, 5, 5 and 9 ascend, and B goes above A within the
        // two fives.
        QTest::newRow("ascending around a tie")
            << QStringList{"D|4@1-9", "A|1@1-5", "E|5@1-2", "B|2@3-5"}
            << QStringList{"E|5@1-2", "B|2@3-5", "A|1@1-5", "D|4@1-9"};
        // The end is that of the last run: A ends in 21, not in 2, and so goes below B, which ends
        // in 10.
        QTest::newRow("last run counts")
            << QStringList{"A|1@1-2,20-21", "B|2@5-10"} << QStringList{"B|2@5-10", "A|1@1-2,20-21"};
        QTest::newRow("free rows packed")
            << QStringList{"", "A|1@1-8", "", "B|2@1-3:0"} << QStringList{"B|2@1-3:0", "A|1@1-8"};
        QTest::newRow("rows without day cells below")
            << QStringList{"X|ohne", "A|1@1-8", "Y|ohne", "B|2@1-3"}
            << QStringList{"B|2@1-3", "A|1@1-8", "X|ohne", "Y|ohne"};
        QTest::newRow("day cells without label move")
            << QStringList{"A|1@1-8", "@1-3"} << QStringList{"@1-3", "A|1@1-8"};
        QTest::newRow("order in row 49")
            << withRow49({"A|1@5-9"}, "Z|49@1-1") << QStringList{"Z|49@1-1", "A|1@5-9"};
    }
    void sortsByEnd() { check(sortByEnd); }

    // Longest first. B and D have 5 days, A and C have 2, and within each pair the old order
    // stays.
    void sortsByDuration_data() {
        addColumns();
        addCommonRows();
        QTest::newRow("longest first, ties keep their order")
            << QStringList{"A|1@1-2", "B|2@1-5", "C|3@3-4", "D|4@6-10"}
            << QStringList{"B|2@1-5", "D|4@6-10", "A|1@1-2", "C|3@3-4"};
        // The days of all runs are added and the gap does not count: 2 plus 2 is 4, more than the
        // 3 of A.
        QTest::newRow("two runs count together")
            << QStringList{"A|1@1-3", "B|2@1-2,5-6"} << QStringList{"B|2@1-2,5-6", "A|1@1-3"};
        QTest::newRow("free rows packed")
            << QStringList{"", "A|1@1-1", "", "B|2@1-3"} << QStringList{"B|2@1-3", "A|1@1-1"};
        QTest::newRow("rows without day cells below")
            << QStringList{"X|ohne", "A|1@1-1", "Y|ohne", "B|2@1-3"}
            << QStringList{"B|2@1-3", "A|1@1-1", "X|ohne", "Y|ohne"};
        QTest::newRow("day cells without label move")
            << QStringList{"A|1@1-1", "@1-3"} << QStringList{"@1-3", "A|1@1-1"};
        QTest::newRow("order in row 49")
            << withRow49({"A|1@1-2"}, "Z|49@1-10") << QStringList{"Z|49@1-10", "A|1@1-2"};
    }
    void sortsByDuration() { check(sortByDuration); }

    // Groups ascend by the collator, and rows of one group keep their order. Day cells play no
    // part, so labels without days are sorted as well.
    void sortsByGroup_data() {
        addColumns();
        addCommonRows();
        QTest::newRow("Maschine 2/1/3")
            << QStringList{"Maschine 2|a@1-2", "Maschine 1|b@3-4", "Maschine 3|c@5-6",
                           "Maschine 1|d@7-8", "Maschine 2|e@9-10"}
            << QStringList{"Maschine 1|b@3-4", "Maschine 1|d@7-8", "Maschine 2|a@1-2",
                           "Maschine 2|e@9-10", "Maschine 3|c@5-6"};
        // By byte values "birne" would come after "Zeug", as small letters follow the capitals.
        QTest::newRow("case ignored in the order") << QStringList{"Zeug|1", "birne|2", "Apfel|3"}
                                                   << QStringList{"Apfel|3", "birne|2", "Zeug|1"};
        // The German collator places Ö with O; by its bytes "Öl" would go below "Zange".
        QTest::newRow("locale aware")
            << QStringList{"Zange|1", "Öl|2", "Oase|3"} << QStringList{"Oase|3", "Öl|2", "Zange|1"};
        // Of two spellings, the one met first from the bottom up comes first.
        QTest::newRow("lager above Lager")
            << QStringList{"lager|1", "Lager|2"} << QStringList{"Lager|2", "lager|1"};
        // From the bottom up "lager" is met in row 4 before "Lager" in row 2, so both rows of
        // "lager" come first. Within one spelling the rows keep their order from the top.
        QTest::newRow("Lager and lager mixed")
            << QStringList{"lager|1", "Lager|2", "Zeug|z", "lager|3", "Anton|a"}
            << QStringList{"Anton|a", "lager|1", "lager|3", "Lager|2", "Zeug|z"};
        // Met from below: lager, Lager, LAGER. Each spelling stays together although the collator
        // treats the three as equal.
        QTest::newRow("three spellings") << QStringList{"LAGER|1", "lager|2", "Lager|3", "lager|4"}
                                         << QStringList{"lager|2", "lager|4", "Lager|3", "LAGER|1"};
        QTest::newRow("name and cells move along") << QStringList{"B|x (1)@3-4:0", "A|y (2)@1-2"}
                                                   << QStringList{"A|y (2)@1-2", "B|x (1)@3-4:0"};
        // A label that begins with the bar has a group, the empty one, and it sorts before the
        // others.
        QTest::newRow("empty group") << QStringList{"B|1", "|2"} << QStringList{"|2", "B|1"};
        // Without a bar there is no group to sort by, so these rows go below in their old order,
        // whether they have day cells or not.
        QTest::newRow("label without bar below")
            << QStringList{"Ohne Strich@1-2", "B|x", "", "A|y", "Noch einer"}
            << QStringList{"A|y", "B|x", "Ohne Strich@1-2", "Noch einer"};
        // Unlike in the other three sorts, day cells alone are no key here.
        QTest::newRow("day cells without label below")
            << QStringList{"", "B|1", "@3-4", "A|2"} << QStringList{"A|2", "B|1", "@3-4"};
        QTest::newRow("order in row 49")
            << withRow49({"B|1"}, "A|49") << QStringList{"A|49", "B|1"};
    }
    void sortsByGroup() {
        // A case-sensitive collator as passed: the sort makes its own copy case-insensitive.
        const QCollator collator(QLocale(QLocale::German, QLocale::Germany));
        // Guards the premise of the test: if the collator already ignored case, the mixed
        // spellings would not show that the sort takes care of it.
        QCOMPARE(collator.caseSensitivity(), Qt::CaseSensitive);
        // The lambda supplies the collator, since check() expects a sort that takes the table
        // alone.
        check([&](PlanTable& table) { sortByGroup(table, collator); });
    }
};

QTEST_GUILESS_MAIN(TestOrderSorting)
#include "tst_ordersorting.moc"
