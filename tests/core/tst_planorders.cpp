// The orders of a table as they leave the plan, and one written back.
#include "datetext.h"
#include "orderlabel.h"
#include "planorders.h"
#include "plantable.h"

#include <QTest>

using namespace korvelund;

namespace {

// A run of neighbouring day columns, `first` and `last` both included, with the same text in each
// cell.
struct Cells {
    int first;
    int last;
    QByteArray text;
};

} // namespace

// QTest keeps column values in QVariants, so the list has to be a known metatype. The macro
// specialises a template of Qt's own namespace and therefore stands outside `korvelund` and the
// unnamed namespace.
Q_DECLARE_METATYPE(QList<Cells>)

class TestPlanOrders : public QObject {
    Q_OBJECT

    const QDate m_base{2026, 3, 1};
    const DateText m_dates = DateText::numeric(QStringLiteral("dMy"), QStringLiteral("."));

private slots:
    void readFromTheTable_data() {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QList<Cells>>("cells");
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QByteArray>("colorCode");

        // The end date in a label is the day after the last one: 11 March plus 11 days gives the
        // 22nd. The next rows keep this label over other cells, and the cells decide the start and
        // duration.
        const QByteArray label = "Maschine 1|Fräsen (11.03.2026 - 22.03.2026)";
        QTest::newRow("one run") << label << QList<Cells>{{10, 20, "255"}}
                                 << QByteArray("Maschine 1") << QByteArray("Fräsen")
                                 << QDate(2026, 3, 11) << 11 << QByteArray("255");
        // Column 0 holds the label and stands for the base date, so column 1 is 2 March, one day
        // after `m_base`.
        QTest::newRow("from the first day column")
            << label << QList<Cells>{{1, 3, "32768"}} << QByteArray("Maschine 1")
            << QByteArray("Fräsen") << QDate(2026, 3, 2) << 3 << QByteArray("32768");
        QTest::newRow("to the last day column")
            << label << QList<Cells>{{720, 729, "0"}} << QByteArray("Maschine 1")
            << QByteArray("Fräsen") << m_base.addDays(720) << 10 << QByteArray("0");
        // The empty columns 8 and 9 end the run. The second run adds neither days nor its colour:
        // 5 to 7 gives three days.
        QTest::newRow("the first of two runs")
            << label << QList<Cells>{{5, 7, "255"}, {10, 12, "65280"}} << QByteArray("Maschine 1")
            << QByteArray("Fräsen") << QDate(2026, 3, 6) << 3 << QByteArray("255");
        // A change of text does not end a run, only a gap does: 5 to 9 is five days, and the
        // colour is that of the first cell.
        QTest::newRow("a run of two colours counts whole")
            << label << QList<Cells>{{5, 7, "255"}, {8, 9, "65280"}} << QByteArray("Maschine 1")
            << QByteArray("Fräsen") << QDate(2026, 3, 6) << 5 << QByteArray("255");
        QTest::newRow("no day: the label's start")
            << QByteArray("M|null Tage (05.03.2026 - 05.03.2026)") << QList<Cells>{}
            << QByteArray("M") << QByteArray("null Tage") << QDate(2026, 3, 5) << 0 << QByteArray();
        // Spaces around the group and the name are trimmed. With neither cells nor label dates to
        // go by, the start falls back to the base date.
        QTest::newRow("no day, no dates: the base date")
            << QByteArray(" M |ohne Datum ") << QList<Cells>{} << QByteArray("M")
            << QByteArray("ohne Datum") << m_base << 0 << QByteArray();
        // Without a "|" the group is the whole label, dates included, while the name still loses
        // its dates.
        QTest::newRow("no group") << QByteArray("ohne Strich (02.03.2026 - 03.03.2026)")
                                  << QList<Cells>{{1, 1, "255"}}
                                  << QByteArray("ohne Strich (02.03.2026 - 03.03.2026)")
                                  << QByteArray("ohne Strich") << QDate(2026, 3, 2) << 1
                                  << QByteArray("255");
    }
    void readFromTheTable() {
        QFETCH(QByteArray, label);
        QFETCH(QList<Cells>, cells);
        PlanTable table;
        // A free row before the order, and one with day cells only.
        table.setCell(0, 3, label);
        for (const Cells& run : cells) {
            for (int column = run.first; column <= run.last; ++column)
                table.setCell(column, 3, run.text);
        }
        // Day cells without a label make no order, so the list below must still hold just one.
        table.setCell(7, 5, "255");

        const QList<PlanOrder> orders = planOrders(table, m_base, m_dates);
        QCOMPARE(orders.size(), 1);
        const PlanOrder& order = orders.constFirst();
        // The order carries its row in the table, not its place in the list, which is 0 here.
        QCOMPARE(order.row, 3);
        QTEST(order.group, "group");
        QTEST(order.name, "name");
        QTEST(order.firstDay, "firstDay");
        QTEST(order.duration, "duration");
        QTEST(order.colorCode, "colorCode");
    }

    // Written into a row, an order reads back as it was, with the label the
    // add command writes; the row's old day cells are gone.
    void writtenOrderReadsBack_data() {
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("lastColumn");
        QTest::newRow("inside the plan") << QDate(2026, 3, 11) << 11 << 10 << 20;
        QTest::newRow("one day") << QDate(2026, 3, 2) << 1 << 1 << 1;
        // The range 0 to -1 holds no column, so the check below expects the whole row to be empty
        // of day cells.
        QTest::newRow("no day") << QDate(2026, 3, 5) << 0 << 0 << -1;
        // 27 February is column -2, so five days cover -2 to 2. Only columns 1 and 2 exist as day
        // cells and get the colour.
        QTest::newRow("begun before the plan") << QDate(2026, 2, 27) << 5 << 1 << 2;
        QTest::newRow("after the plan") << m_base.addDays(800) << 5 << 0 << -1;
    }
    void writtenOrderReadsBack() {
        QFETCH(QDate, firstDay);
        QFETCH(int, duration);
        QFETCH(int, firstColumn);
        QFETCH(int, lastColumn);
        PlanTable table;
        // Old cells at 1, 51, 101 and so on lie inside and outside the new span, so a write that
        // leaves the rest of the row alone is caught.
        for (int column = 1; column < table.colCount(); column += 50)
            table.setCell(column, 2, "12345"); // left over in the row

        PlanOrder order;
        order.group = "Halle Süd";
        order.name = "Gehäuse";
        order.firstDay = firstDay;
        order.duration = duration;
        order.colorCode = "8388736";
        writeOrder(table, 2, order, m_base, m_dates);

        // The label keeps the order's full dates even where its cells are cut off at the edge of
        // the plan or there are none.
        QCOMPARE(table.cell(0, 2),
                 buildOrderLabel(QStringLiteral("Halle Süd"), QStringLiteral("Gehäuse"), firstDay,
                                 duration, m_dates));
        for (int column = 1; column < table.colCount(); ++column) {
            const bool occupied = column >= firstColumn && column <= lastColumn;
            QCOMPARE(table.cell(column, 2), occupied ? QByteArray("8388736") : QByteArray());
        }
        // An order cut off at the front can't read back as it was: the one from 27 February would
        // come back as 2 March with two days. Orders without cells are left out as well.
        if (lastColumn >= 1 && firstColumn == dayColumn(m_base, firstDay)) {
            const QList<PlanOrder> back = planOrders(table, m_base, m_dates);
            QCOMPARE(back.size(), 1);
            QCOMPARE(back[0].firstDay, firstDay);
            QCOMPARE(back[0].duration, duration);
            QCOMPARE(back[0].colorCode, order.colorCode);
        }
    }
};

QTEST_GUILESS_MAIN(TestPlanOrders)
#include "tst_planorders.moc"
