// What the pointer shows with the workshop's calendar: the holiday or
// closure of a free day and of the date row, and a bar's working days.
#include "gridcells.h"
#include "gridfixture.h"
#include "plantooltips.h"
#include "workcalendar.h"

#include <QTest>

using namespace korvelund;
using korvelund::test::cellRect;
using korvelund::test::GridFixture;

class TestCalendarToolTips : public QObject {
    Q_OBJECT

    // Base 01.03.2021, a Monday, in Berlin: Monday 8 March (column 7) is
    // Internationaler Frauentag; the workshop is closed on the 8th (no text),
    // for "Inventur" on the 10th and 11th (columns 9, 10) and for "Wartung"
    // on the 11th and 12th (columns 10, 11).
    static CalendarSettings berlin() {
        CalendarSettings settings;
        settings.state = FederalState::BE;
        settings.closures = {
            {QDate(2021, 3, 10), QDate(2021, 3, 11), QStringLiteral("Inventur")},
            {QDate(2021, 3, 8), QDate(2021, 3, 8), QString()},
            {QDate(2021, 3, 11), QDate(2021, 3, 12), QStringLiteral("Wartung")},
        };
        return settings;
    }

    // Row 2: Welle from Wednesday 3 March to Friday 12 March (columns 2 to 11),
    // row 4: Deckel on 16 and 17 March (columns 15, 16), row 6: a day's order
    // on the holiday (column 7), row 8: a day's order on Tuesday 9 March (column 8).
    static void fill(GridFixture& plan) {
        const auto order = [&](int row, const QByteArray& label, int first, int last) {
            plan.table.setCell(0, row, label);
            for (int col = first; col <= last; ++col)
                plan.table.setCell(col, row, "255");
        };
        order(2, "Maschine 1|Welle (03.03.2021 - 13.03.2021)", 2, 11);
        order(4, "Maschine 2|Deckel (16.03.2021 - 18.03.2021)", 15, 16);
        order(6, "Lager|Feiertagsschicht (08.03.2021 - 09.03.2021)", 7, 7);
        order(8, "Lager|Einzeltag (09.03.2021 - 10.03.2021)", 8, 8);
        plan.apply();
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void toolTipAtTheCell_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("text");
        QTest::newRow("bar across weekend, holiday and closures")
            << QPoint(3, 2)
            << "Gruppe: Maschine 1\nAuftrag: Welle\n"
               "Erster Tag: Mi. 03.03.2021, letzter Tag: Fr. 12.03.2021\n"
               "Dauer: 10 Tage, davon 4 Arbeitstage";
        QTest::newRow("bar of working days only")
            << QPoint(16, 4)
            << "Gruppe: Maschine 2\nAuftrag: Deckel\n"
               "Erster Tag: Di. 16.03.2021, letzter Tag: Mi. 17.03.2021\n"
               "Dauer: 2 Tage, davon 2 Arbeitstage";
        QTest::newRow("a day's bar on the holiday")
            << QPoint(7, 6)
            << "Gruppe: Lager\nAuftrag: Feiertagsschicht\n"
               "Erster Tag: Mo. 08.03.2021, letzter Tag: Mo. 08.03.2021\n"
               "Dauer: 1 Tag, davon 0 Arbeitstage";
        QTest::newRow("a day's bar on a working day")
            << QPoint(8, 8)
            << "Gruppe: Lager\nAuftrag: Einzeltag\n"
               "Erster Tag: Di. 09.03.2021, letzter Tag: Di. 09.03.2021\n"
               "Dauer: 1 Tag, davon 1 Arbeitstag";
        QTest::newRow("free cell on the holiday, closed too")
            << QPoint(7, 3)
            << "Montag, 08.03.2021, KW 10\nFeiertag: Internationaler Frauentag\n"
               "Betrieb geschlossen\nLager: Feiertagsschicht\nMaschine 1: Welle";
        QTest::newRow("free cell in a closure")
            << QPoint(9, 5)
            << "Mittwoch, 10.03.2021, KW 10\nBetrieb geschlossen: Inventur\nMaschine 1: Welle";
        QTest::newRow("date row on two closures")
            << QPoint(10, 0)
            << "Donnerstag, 11.03.2021, KW 10\nBetrieb geschlossen: Inventur, Wartung\n"
               "Maschine 1: Welle";
        QTest::newRow("date row on the holiday")
            << QPoint(7, 0)
            << "Montag, 08.03.2021, KW 10\nFeiertag: Internationaler Frauentag\n"
               "Betrieb geschlossen\nLager: Feiertagsschicht\nMaschine 1: Welle";
        QTest::newRow("a weekend is named by its weekday alone")
            << QPoint(5, 3) << "Samstag, 06.03.2021, KW 9\nMaschine 1: Welle";
        QTest::newRow("free working day")
            << QPoint(1, 9) << "Dienstag, 02.03.2021, KW 9\nKeine Aufträge";
        QTest::newRow("label") << QPoint(0, 2) << "Maschine 1|Welle (03.03.2021 - 13.03.2021)";
    }
    void toolTipAtTheCell() {
        QFETCH(QPoint, cell);
        QFETCH(QString, text);
        GridFixture plan;
        // Today before every order's last day: none is late (the late
        // orders' lines are tst_orderstatus's).
        plan.setTodayColumn(1);
        fill(plan);
        const WorkCalendar calendar =
            WorkCalendar::forPlan(berlin(), plan.base(), GridFixture::Cols);
        plan.grid.setWorkCalendar(&calendar);
        QCOMPARE(plan.grid.toolTipAt(cellRect(plan.grid, cell.x(), cell.y()).center()), text);
        plan.grid.setWorkCalendar(nullptr);
    }

    // Without a calendar the texts stay as they were: no working days, no names.
    void withoutACalendarNothingIsAdded() {
        GridFixture plan;
        fill(plan);
        QCOMPARE(plan.grid.toolTipAt(cellRect(plan.grid, 3, 2).center()),
                 QStringLiteral("Gruppe: Maschine 1\nAuftrag: Welle\n"
                                "Erster Tag: Mi. 03.03.2021, letzter Tag: Fr. 12.03.2021\n"
                                "Dauer: 10 Tage"));
        QCOMPARE(plan.grid.toolTipAt(cellRect(plan.grid, 7, 0).center()),
                 QStringLiteral("Montag, 08.03.2021, KW 10\nLager: Feiertagsschicht\n"
                                "Maschine 1: Welle"));
    }

    // A bar's working days come from the same calendar whether its days lie
    // in the calendar's table or not.
    void workingDaysOfABarOutsideTheTable() {
        PlanTable table(20, 5);
        table.setCell(0, 1, "G|A (x)");
        for (int col = 2; col <= 11; ++col)
            table.setCell(col, 1, "255");
        const PlanClashes clashes(table);
        const WorkCalendar elsewhere(berlin(), QDate(2030, 1, 1), QDate(2030, 2, 1));
        QVERIFY(barToolTip(table, clashes, QDate(2021, 3, 1), 5, 1, DateText(), &elsewhere)
                    .endsWith(QStringLiteral("Dauer: 10 Tage, davon 4 Arbeitstage")));
    }
};

QTEST_MAIN(TestCalendarToolTips)
#include "tst_calendartooltips.moc"
