// What the pointer shows over bars, free days, the fixed row and labels.
#include "gridcells.h"
#include "gridfixture.h"
#include "plantooltips.h"
#include "workcalendar.h"

#include <QTest>

using namespace korvelund;
using korvelund::test::cellRect;
using korvelund::test::GridFixture;

class TestPlanToolTips : public QObject {
    Q_OBJECT

    // Base 01.03.2021 (a Monday). Row 2: Welle on 03.03.–06.03. (columns 2..5),
    // row 4: Deckel of the same group on 05.03.–09.03. (4..8), row 6: a
    // one-day order of another group on 05.03. (column 4).
    static void fill(GridFixture& plan) {
        // The second date in a label is the day after the last one: this bar ends in column 5, on
        // 06.03., which is the last day the tool tip names.
        plan.table.setCell(0, 2, "Maschine 1|Welle (03.03.2021 - 07.03.2021)");
        for (int col = 2; col <= 5; ++col)
            plan.table.setCell(col, 2, "255");
        // The group is spelt in lower case on purpose of the clash: groups match regardless of
        // case, while each bar's tip keeps its own spelling.
        plan.table.setCell(0, 4, "maschine 1|Deckel (05.03.2021 - 10.03.2021)");
        for (int col = 4; col <= 8; ++col)
            plan.table.setCell(col, 4, "32768");
        plan.table.setCell(0, 6, "Lager|Inventur (05.03.2021 - 06.03.2021)");
        // A "0" is an occupied cell like any other number; only its colour value is zero.
        plan.table.setCell(4, 6, "0");
        plan.apply();
    }

private slots:
    // Runs once before the tests, because the expected weekday names are German.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void toolTipAtTheCell_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("text");
        QTest::newRow("bar, no clash that day")
            << QPoint(3, 2)
            << "Gruppe: Maschine 1\nAuftrag: Welle\n"
               "Erster Tag: Mi. 03.03.2021, letzter Tag: Sa. 06.03.2021\nDauer: 4 Tage";
        QTest::newRow("bar on a clashing day")
            << QPoint(5, 2)
            << "Gruppe: Maschine 1\nAuftrag: Welle\n"
               "Erster Tag: Mi. 03.03.2021, letzter Tag: Sa. 06.03.2021\nDauer: 4 Tage\n"
               "Überschneidung am 06.03.2021 mit: Deckel";
        QTest::newRow("the other order of the clash")
            << QPoint(4, 4)
            << "Gruppe: maschine 1\nAuftrag: Deckel\n"
               "Erster Tag: Fr. 05.03.2021, letzter Tag: Di. 09.03.2021\nDauer: 5 Tage\n"
               "Überschneidung am 05.03.2021 mit: Welle";
        QTest::newRow("one-day order beside a clash")
            << QPoint(4, 6)
            << "Gruppe: Lager\nAuftrag: Inventur\n"
               "Erster Tag: Fr. 05.03.2021, letzter Tag: Fr. 05.03.2021\nDauer: 1 Tag";
        QTest::newRow("free cell, orders by group")
            << QPoint(4, 3)
            << "Freitag, 05.03.2021, KW 9\nLager: Inventur\nMaschine 1: Welle, Deckel";
        QTest::newRow("fixed row")
            << QPoint(7, 0) << "Montag, 08.03.2021, KW 10\nmaschine 1: Deckel";
        QTest::newRow("free day") << QPoint(12, 9) << "Samstag, 13.03.2021, KW 10\nKeine Aufträge";
        QTest::newRow("label with clashing days")
            << QPoint(0, 2)
            << "Maschine 1|Welle (03.03.2021 - 07.03.2021)\nÜberschneidungen an 2 Tage";
        QTest::newRow("label without clash")
            << QPoint(0, 6) << "Lager|Inventur (05.03.2021 - 06.03.2021)";
        QTest::newRow("free label") << QPoint(0, 7) << "";
    }
    void toolTipAtTheCell() {
        QFETCH(QPoint, cell);
        QFETCH(QString, text);
        GridFixture plan;
        // Today before every order's last day: none is late (the late
        // orders' lines are tst_orderstatus's).
        plan.setTodayColumn(1);
        fill(plan);
        QCOMPARE(plan.grid.toolTipAt(cellRect(plan.grid, cell.x(), cell.y()).center()), text);
    }

    // A linked order names what it follows (with the lag) and what follows
    // it; its working days and the free days of its row count its group's
    // downtime, which other rows do not know.
    void linksAndDowntime() {
        GridFixture plan;
        plan.setTodayColumn(1); // none late
        fill(plan);
        PlanDocument& document = plan.store.document();
        const OrderId welle = document.orderId(2);
        const OrderId deckel = document.orderId(4);
        const OrderId inventur = document.orderId(6);
        OrderAttributes after;
        after.predecessors = {{welle, 0}, {inventur, 2}};
        document.setAttributes(deckel, after);
        CalendarSettings settings;
        settings.closures = {{QDate(2021, 3, 8), QDate(2021, 3, 8), QStringLiteral("Wartung"),
                              QStringLiteral("Maschine 1")}};
        const WorkCalendar calendar = WorkCalendar::forPlan(settings, plan.base(), 20);
        plan.grid.setWorkCalendar(&calendar);
        const auto tip = [&](int col, int row) {
            return plan.grid.toolTipAt(plan.grid.cellRect(col, row).center());
        };
        QCOMPARE(tip(4, 4),
                 QStringLiteral("Gruppe: maschine 1\nAuftrag: Deckel\n"
                                "Erster Tag: Fr. 05.03.2021, letzter Tag: Di. 09.03.2021\n"
                                "Dauer: 5 Tage, davon 2 Arbeitstage\n"
                                "Vorgänger: Welle, Inventur (+2 Arbeitstage)\n"
                                "Überschneidung am 05.03.2021 mit: Welle"));
        QVERIFY(tip(3, 2).contains(QStringLiteral("\nNachfolger: Deckel")));
        QVERIFY(!tip(3, 2).contains(QStringLiteral("Vorgänger")));
        // Monday 8 March, a free day of row 2 (the machine) and of row 6.
        QVERIFY2(tip(7, 2).contains(QStringLiteral("\nStillstand Maschine 1: Wartung\n")),
                 qPrintable(tip(7, 2)));
        QVERIFY(!tip(7, 6).contains(QStringLiteral("Stillstand")));
        QVERIFY(!tip(7, 0).contains(QStringLiteral("Stillstand")));
        plan.grid.setWorkCalendar(nullptr);
    }

    // A bar cut by the plan's edge ends at the edge; a row's second run is a
    // bar of its own.
    void barIsTheRunUnderThePointer() {
        PlanTable table(20, 5);
        // The label holds no dates, so the days in the tip can only come from the cells.
        table.setCell(0, 1, "G|A (x)");
        for (int col : {1, 2, 6, 7, 8})
            table.setCell(col, 1, "255");
        const PlanClashes clashes(table);
        const DateText dates;
        const QDate base(2021, 3, 1);
        QVERIFY(barToolTip(table, clashes, base, 1, 1, dates).contains("Dauer: 2 Tage"));
        // Column 7 is the middle of the run 6 to 8, so the search has to go both ways from the
        // pointer.
        QVERIFY(barToolTip(table, clashes, base, 7, 1, dates)
                    .contains("Erster Tag: So. 07.03.2021, letzter Tag: Di. 09.03.2021"));
    }
};

QTEST_MAIN(TestPlanToolTips)
#include "tst_plantooltips.moc"
