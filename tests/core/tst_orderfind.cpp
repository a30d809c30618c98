// Finding an order by a part of its name or group, the way Ctrl+F and F3
// walk through the plan.
#include "orderfind.h"
#include "plantable.h"

#include <QSet>
#include <QTest>

using namespace korvelund;

namespace {

// Rows 1.. with the given labels ("" a free row), 10 day columns.
PlanTable tableOf(const QStringList& labels) {
    // Column 0 holds the label, and the orders begin in row 1, which is why i is shifted by one
    // below.
    PlanTable table(10, 8);
    for (qsizetype i = 0; i < labels.size(); ++i)
        table.setCell(0, int(i) + 1, labels[i].toUtf8());
    return table;
}

} // namespace

class TestOrderFind : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The search begins in the row below afterRow, so 0 searches from the top. The result is a
    // row, or -1 if nothing matches.
    void findsTheNextMatch_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("afterRow");
        QTest::addColumn<int>("expected");
        QTest::newRow("a part of a name") << "welle" << 0 << 2;
        QTest::newRow("any case, umlauts") << "GEHÄUSE" << 0 << 4;
        QTest::newRow("a group") << "presse" << 0 << 3;
        // "presse" matches rows 3 and 4. From row 3 the next is 4, and from row 4 the search
        // passes the end and comes to 3 again.
        QTest::newRow("below the cursor first") << "presse" << 3 << 4;
        QTest::newRow("wraps round to the top") << "presse" << 4 << 3;
        // The starting row is tried last, so a single match is found again instead of giving -1.
        QTest::newRow("the only match comes back") << "welle" << 2 << 2;
        // Row 1 has 2027 in the dates of its label. Only group and name are searched, so it does
        // not match.
        QTest::newRow("not the dates of the label") << "2027" << 0 << -1;
        QTest::newRow("no match") << "Zahnrad" << 0 << -1;
        // An empty text is contained in any name, so it has to be excluded explicitly, or each
        // step would stop at the next order. Spaces alone count as empty.
        QTest::newRow("empty text") << "" << 0 << -1;
        QTest::newRow("spaces only") << "  " << 0 << -1;
        QTest::newRow("free rows are skipped") << "" << 5 << -1;
        // A starting row below the last order is allowed and wraps round to row 1.
        QTest::newRow("after the last row") << "drehbank" << 7 << 1;
    }
    void findsTheNextMatch() {
        QFETCH(QString, text);
        QFETCH(int, afterRow);
        QFETCH(int, expected);
        const PlanTable table =
            tableOf({"Drehbank|Achse (01.02.2027 - 05.02.2027)", "Drehbank|Welle", "Presse|Deckel",
                     "Presse 2|Gehäuse", "", "|Ohne Gruppe"});
        QCOMPARE(findOrderRow(table, text, afterRow), expected);
    }

    // The count the find bar tells ("3 Treffer") is what walking the
    // matches with F3 visits before it comes back.
    void countsWhatTheWalkVisits_data() {
        // Each count is checked twice, against countMatchingOrders() and against the walk, so the
        // two must agree on trimming, case and what is searched.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("a group of two") << "drehbank" << 2;
        QTest::newRow("groups that contain the text") << "presse" << 2;
        QTest::newRow("one name") << "welle" << 1;
        QTest::newRow("any case, umlauts") << " gehäuse " << 1;
        QTest::newRow("no match") << "Zahnrad" << 0;
        QTest::newRow("not the dates of the label") << "2027" << 0;
        QTest::newRow("empty text") << "" << 0;
    }
    void countsWhatTheWalkVisits() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // The same six rows as in the search test: five orders and the free row 5.
        const PlanTable table =
            tableOf({"Drehbank|Achse (01.02.2027 - 05.02.2027)", "Drehbank|Welle", "Presse|Deckel",
                     "Presse 2|Gehäuse", "", "|Ohne Gruppe"});
        QCOMPARE(countMatchingOrders(table, text), expected);
        QSet<int> visited;
        int row = 0;
        // The walk wraps round and would never end by itself while there is a match. Ten steps are
        // more than the six rows, so each match is reached; "presse" gives 3, 4, 3, 4 and so on,
        // and the set keeps two rows.
        for (int step = 0; step < 10; ++step) {
            row = findOrderRow(table, text, row);
            if (row < 0)
                break;
            visited.insert(row);
        }
        QCOMPARE(int(visited.size()), expected);
    }
};

QTEST_GUILESS_MAIN(TestOrderFind)
#include "tst_orderfind.moc"
