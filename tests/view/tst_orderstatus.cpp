// What the pointer and the day summary tell of an order beyond its days: how
// far along it is, its due date, and why it is late.
#include "dayinfo.h"
#include "gridfixture.h"
#include "plantooltips.h"

#include <QTest>

using namespace korvelund;
using korvelund::test::GridFixture;

// Each test builds its own plan with fill(), gives an order progress and a due date through
// know(), and compares the German texts made from them. statusLines() expects the same lines from
// orderStatusLines() and at the end of both tool tips, so a change of wording shows up in all
// three places. daySummaryNamesTheProgress() compares the summary made from the store with the one
// made from the bare table, which is not given the attributes.
class TestOrderStatus : public QObject {
    Q_OBJECT

    // Base 01.03.2021; today (column 10) is 11.03.2021. Row 1 runs 03.03. to
    // 06.03. (columns 2..5), row 2 from 09.03. to 14.03. (8..13).
    static void fill(GridFixture& plan) {
        // The label's end is the day after the last coloured column: column 5 is 06.03., the label
        // says 07.03.
        plan.table.setCell(0, 1, "Maschine 1|Welle (03.03.2021 - 07.03.2021)");
        for (int col = 2; col <= 5; ++col)
            plan.table.setCell(col, 1, "255");
        plan.table.setCell(0, 2, "Maschine 2|Deckel (09.03.2021 - 15.03.2021)");
        for (int col = 8; col <= 13; ++col)
            plan.table.setCell(col, 2, "255");
        plan.apply();
    }
    // The attributes belong to the order's id, which is looked up from the row, so both callers
    // run fill() first. An invalid QDate stands for no due date.
    static void know(GridFixture& plan, int row, int progress, QDate due) {
        OrderAttributes known;
        known.progress = progress;
        known.dueDate = due;
        plan.store.document().setAttributes(plan.store.document().orderId(row), known);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void statusLines_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing known, on time") << 2 << 0 << QDate() << QStringList();
        QTest::newRow("under way") << 2 << 40 << QDate(2021, 3, 19)
                                   << QStringList{QStringLiteral("Fertig: 40 %"),
                                                  QStringLiteral("Liefertermin: Fr. 19.03.2021")};
        // The bar ends on Sunday 14.03., three days after the due date, but only Friday 12.03. is
        // a working day, hence 1 Arbeitstag.
        QTest::newRow("past its due date")
            << 2 << 40 << QDate(2021, 3, 11)
            << QStringList{QStringLiteral("Fertig: 40 %"),
                           QStringLiteral("Liefertermin: Do. 11.03.2021"),
                           QStringLiteral("Verspätet: Liefertermin 11.03.2021 um 1 Arbeitstag "
                                          "überschritten")};
        // Row 1 ended on 06.03., before today. A progress of 0 gets no "Fertig" line of its own
        // and appears only in the reason.
        QTest::newRow("its last day over")
            << 1 << 0 << QDate()
            << QStringList{QStringLiteral("Verspätet: Letzter Tag 06.03.2021 vorbei, erst 0 % "
                                          "fertig")};
        // The same past days as above, but a finished order is not late.
        QTest::newRow("done") << 1 << 100 << QDate()
                              << QStringList{QStringLiteral("Fertig: 100 % (erledigt)")};
    }
    void statusLines() {
        QFETCH(int, row);
        QFETCH(int, progress);
        QFETCH(QDate, due);
        QFETCH(QStringList, lines);
        GridFixture plan;
        fill(plan);
        know(plan, row, progress, due);
        const DateText dates;
        QCOMPARE(orderStatusLines(plan.store.document(), row, dates), lines);
        // The bar's and the label's tool tips end with them.
        const QString status = lines.isEmpty() ? QString() : u'\n' + lines.join(u'\n');
        // Columns 3 and 9 lie inside the bars of rows 1 and 2. The bar's own text has four lines,
        // so three line breaks, and each status line adds one.
        const QString bar = plan.grid.toolTipAt(plan.grid.cellRect(row == 1 ? 3 : 9, row).center());
        QVERIFY2(bar.startsWith(QStringLiteral("Gruppe: ")) && bar.endsWith(status) &&
                     bar.count(u'\n') == 3 + lines.size(),
                 qPrintable(bar));
        const QString label = plan.grid.toolTipAt(plan.grid.cellRect(0, row).center());
        QCOMPARE(label, QString::fromUtf8(plan.table.cell(0, row)) + status);
        // A free day of the row says nothing of the order.
        QVERIFY(!plan.grid.toolTipAt(plan.grid.cellRect(17, row).center())
                     .contains(QStringLiteral("Fertig")));
    }

    // The day summary names the progress of the row's order once it is under way.
    void daySummaryNamesTheProgress() {
        GridFixture plan;
        fill(plan);
        const QString plain = dayInfo(plan.store, 9, 2);
        // With no attributes set both overloads agree; this text is the base for the comparisons
        // below, so it is taken before know().
        QCOMPARE(plain, dayInfo(plan.store.table(), 9, 2, plan.base(), plan.store.dates()));
        know(plan, 2, 40, QDate());
        QCOMPARE(dayInfo(plan.store, 9, 2), plain + QStringLiteral(", 40 % fertig"));
        know(plan, 2, 100, QDate());
        QCOMPARE(dayInfo(plan.store, 9, 2), plain + QStringLiteral(", fertig"));
        // Row 3 has no bar, so row 2's progress must not show there.
        QCOMPARE(dayInfo(plan.store, 9, 3),
                 dayInfo(plan.store.table(), 9, 3, plan.base(), plan.store.dates()));
    }
};

QTEST_MAIN(TestOrderStatus)
#include "tst_orderstatus.moc"
