// The days of an order's bar: read from its row, moved, stretched and drawn.
#include "dayspan.h"
#include "plantable.h"

#include <QTest>

using namespace korvelund;

// Lets a SpanChange travel through a data column, which stores its values as QVariant. The macro
// has to stand outside any namespace, with the full type name, and before the first addColumn or
// QFETCH of the type.
Q_DECLARE_METATYPE(korvelund::SpanChange)

class TestDaySpan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The bar is the first run of occupied cells, as the fields read it.
    void readFromTheRow_data() {
        // A row without occupied cells gives 0 and -1: the last day before the first marks the
        // empty span, which isValid() turns down.
        QTest::addColumn<QList<int>>("occupied");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("none") << QList<int>{} << 0 << -1;
        QTest::newRow("one day") << QList<int>{4} << 4 << 4;
        QTest::newRow("run") << QList<int>{3, 4, 5} << 3 << 5;
        QTest::newRow("first run only") << QList<int>{2, 3, 7, 8} << 2 << 3;
        QTest::newRow("first day column") << QList<int>{1, 2} << 1 << 2;
        QTest::newRow("up to the last column") << QList<int>{8, 9} << 8 << 9;
    }
    // The table has 10 columns and 3 rows. The name goes into column 0 and the days start at
    // column 1, so column 9 is the last day a bar can reach.
    void readFromTheRow() {
        QFETCH(QList<int>, occupied);
        QFETCH(int, first);
        QFETCH(int, last);
        PlanTable table(10, 3);
        table.setCell(0, 1, "G|Name");
        for (int col : occupied)
            table.setCell(col, 1, "255");
        const DaySpan span = orderDaySpan(table, 1);
        QCOMPARE(span.first, first);
        QCOMPARE(span.last, last);
        QCOMPARE(span.isValid(), !occupied.isEmpty());
        // Another row and rows outside the table have none.
        QVERIFY(!orderDaySpan(table, 2).isValid());
        QVERIFY(!orderDaySpan(table, 3).isValid());
        QVERIFY(!orderDaySpan(table, 0).isValid());
    }

    // Move shifts both ends and keeps the length, also at the plan's edge: 10 to 14 moved by 500
    // stops as a whole at 96 to 100, still five days. FirstDay and LastDay shift one end, which
    // stops at the plan's edge or at the other end.
    void change_data() {
        QTest::addColumn<SpanChange>("change");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("newFirst");
        QTest::addColumn<int>("newLast");
        // Day columns 1..100.
        QTest::newRow("move later") << SpanChange::Move << 10 << 14 << 3 << 13 << 17;
        QTest::newRow("move earlier") << SpanChange::Move << 10 << 14 << -4 << 6 << 10;
        QTest::newRow("move stops at the first day")
            << SpanChange::Move << 10 << 14 << -50 << 1 << 5;
        QTest::newRow("move stops at the last day")
            << SpanChange::Move << 10 << 14 << 500 << 96 << 100;
        QTest::newRow("move by nothing") << SpanChange::Move << 10 << 14 << 0 << 10 << 14;
        QTest::newRow("first day earlier") << SpanChange::FirstDay << 10 << 14 << -3 << 7 << 14;
        QTest::newRow("first day later") << SpanChange::FirstDay << 10 << 14 << 2 << 12 << 14;
        QTest::newRow("first day onto the last")
            << SpanChange::FirstDay << 10 << 14 << 4 << 14 << 14;
        // 10 + 40 would be day 50, behind the last day 14. The moved end is held at 14 instead of
        // swapping places with the other one.
        QTest::newRow("first day past the last gives one day")
            << SpanChange::FirstDay << 10 << 14 << 40 << 14 << 14;
        QTest::newRow("first day stops at the plan's first")
            << SpanChange::FirstDay << 10 << 14 << -40 << 1 << 14;
        QTest::newRow("last day later") << SpanChange::LastDay << 10 << 14 << 6 << 10 << 20;
        QTest::newRow("last day past the first gives one day")
            << SpanChange::LastDay << 10 << 14 << -30 << 10 << 10;
        QTest::newRow("last day stops at the plan's last")
            << SpanChange::LastDay << 10 << 14 << 400 << 10 << 100;
        QTest::newRow("one day bar shorter stays") << SpanChange::LastDay << 5 << 5 << -1 << 5 << 5;
    }
    // The 100 is the plan's last day column, to which the expected values of the rows are tied.
    // Whatever the change, at least one day has to remain, so an order can't lose its bar by
    // stretching.
    void change() {
        QFETCH(SpanChange, change);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, days);
        QFETCH(int, newFirst);
        QFETCH(int, newLast);
        const DaySpan span = changedSpan({first, last}, change, days, 100);
        QCOMPARE(span.first, newFirst);
        QCOMPARE(span.last, newLast);
        QVERIFY(span.days() >= 1);
    }

    // The two columns may come in either order, as a bar can be drawn to the left or to the right.
    // They are sorted first and then held to 1 and 100, so -4 and 2 give 1 to 2.
    void drawEitherWay() {
        QCOMPARE(drawnSpan(7, 3, 100), (DaySpan{3, 7}));
        QCOMPARE(drawnSpan(3, 7, 100), (DaySpan{3, 7}));
        QCOMPARE(drawnSpan(5, 5, 100), (DaySpan{5, 5}));
        // Past the plan's days the bar stops at them.
        QCOMPARE(drawnSpan(-4, 2, 100), (DaySpan{1, 2}));
        QCOMPARE(drawnSpan(98, 130, 100), (DaySpan{98, 100}));
    }
};

QTEST_GUILESS_MAIN(TestDaySpan)
#include "tst_dayspan.moc"
