// Which rows and days an export shows.
#include "exportextent.h"

#include "datetext.h"

#include "exporterror.h"
#include "exportfixture.h"

#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

class TestExportExtent : public QObject {
    Q_OBJECT

    const QDate m_base{2026, 3, 1};
    // Matters only for an empty plan. Counted from m_base it is day column 19.
    const QDate m_today{2026, 3, 20};

    // Orders in rows 1 and 3 (row 2 free between them), days 10-20 and 30-45.
    PlanTable twoOrders() const {
        // A date maps to the column of its distance from m_base, so columns 10-20 are 11 to 21
        // March.
        PlanTable table;
        placeOrder(table, 1, "A|eins", 10, 20, 255);
        placeOrder(table, 3, "B|zwei", 30, 45, 32768);
        return table;
    }

private slots:
    void rowsEndAtTheLastOrderRow() {
        const PlanExtent extent = exportExtent(twoOrders(), m_base, m_today);
        QCOMPARE(extent.firstRow, 1);
        QCOMPARE(extent.lastRow, 3);
        // Counts the free row as well: 3 - 1 + 1.
        QCOMPARE(extent.rowCount(), 3);
    }

    void days_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("lastColumn");
        // An invalid date stands for a bound that was not given.
        const QDate none;
        // Without bounds the margin goes on both sides: with 3 days, columns 10-45 become 7-48,
        // the figures the rows below write out.
        QTest::newRow("occupied days with a margin")
            << none << none << 10 - ExportMarginDays << 45 + ExportMarginDays;
        // A given bound is taken exactly and gets no margin, while the open side keeps its own: 15
        // to 48.
        QTest::newRow("from narrows the start") << m_base.addDays(15) << none << 15 << 48;
        QTest::newRow("to narrows the end") << none << m_base.addDays(33) << 7 << 33;
        QTest::newRow("both") << m_base.addDays(12) << m_base.addDays(14) << 12 << 14;
        QTest::newRow("a single day") << m_base.addDays(12) << m_base.addDays(12) << 12 << 12;
        // Columns start at 1 because column 0 holds the order's label. A range that still overlaps
        // the plan is cut to it, not refused.
        QTest::newRow("before the plan is clamped") << m_base.addDays(-50) << none << 1 << 48;
        QTest::newRow("after the plan is clamped")
            << none << m_base.addDays(5000) << 7 << PlanTable::DefaultColCount - 1;
        // Column 100 lies past 48, where the orders and their margin end, so the end is counted
        // from the given day. Both ends are shown, hence the - 1.
        QTest::newRow("from past the orders shows weeks from it")
            << m_base.addDays(100) << none << 100 << 100 + EmptyPlanDays - 1;
        // Column 5 lies before 7, where the orders and their margin begin, so the start falls back
        // to the first day column.
        QTest::newRow("to before the orders shows the days up to it")
            << none << m_base.addDays(5) << 1 << 5;
    }
    void days() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, firstColumn);
        QFETCH(int, lastColumn);
        const PlanExtent extent = exportExtent(twoOrders(), m_base, m_today, from, to);
        QCOMPARE(extent.firstColumn, firstColumn);
        QCOMPARE(extent.lastColumn, lastColumn);
    }

    // An order starting in column 1 would put the margin at -2; the start stays at 1 while the end
    // still gets its full margin, 4 + 3 = 7.
    void marginStopsAtTheFirstDayColumn() {
        PlanTable table;
        placeOrder(table, 1, "A|früh", 1, 4, 255);
        const PlanExtent extent = exportExtent(table, m_base, m_today);
        QCOMPARE(extent.firstColumn, 1);
        QCOMPARE(extent.lastColumn, 4 + ExportMarginDays);
    }

    // No rows, but still a range of days: from column 19 - 3 = 16, with the margin added before
    // and after the weeks.
    void emptyPlanShowsWeeksFromToday() {
        const PlanTable table;
        const PlanExtent extent = exportExtent(table, m_base, m_today);
        QCOMPARE(extent.rowCount(), 0);
        QCOMPARE(extent.firstColumn, dayColumn(m_base, m_today) - ExportMarginDays);
        QCOMPARE(extent.columnCount(), EmptyPlanDays + 2 * ExportMarginDays);
    }

    // The message column holds only a fragment, so the wording around it may change.
    void refused_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("from after to")
            << m_base.addDays(20) << m_base.addDays(19) << QStringLiteral("liegt nach");
        QTest::newRow("wholly before the plan")
            << m_base.addDays(-40) << m_base.addDays(-10) << QStringLiteral("außerhalb des Plans");
        QTest::newRow("wholly after the plan")
            << m_base.addDays(800) << m_base.addDays(900) << QStringLiteral("außerhalb des Plans");
    }
    void refused() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        try {
            exportExtent(twoOrders(), m_base, m_today, from, to);
            // QFAIL records the failure and returns, so a call that throws nothing cannot pass.
            QFAIL("no error");
        } catch (const ExportError& error) {
            QCOMPARE(error.failure(), ExportFailure::BadRequest);
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestExportExtent)
#include "tst_exportextent.moc"
