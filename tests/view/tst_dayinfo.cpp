// The day summary of a plan cell.
#include "dayinfo.h"
#include "workcalendar.h"

#include <QTest>

using namespace korvelund;

namespace {

// Column c stands for this date plus c days: column 6 is 07.03.2021, and the label column 0
// answers for 01.03.2021 itself.
const QDate Base(2021, 3, 1);

// Fills the day cells from first to last, both included: 4 to 7 takes four days, 05.03. to 08.03.
void occupy(PlanTable& table, int row, int first, int last, const QByteArray& code = "255") {
    for (int col = first; col <= last; ++col)
        table.setCell(col, row, code);
}

// 20 columns (day columns 1 to 19), 12 rows. Rows 3 and 5 are the example
// plan; the others cover the cases around it without touching the example's
// columns 2, 6, 7 and 9.
PlanTable examplePlan() {
    PlanTable table(20, 12);
    // The summaries measure to the last occupied cell, not to the label's dates: this order ends
    // in column 7, 08.03.2021, though its label names 09.03.2021.
    table.setCell(0, 3, "Maschine 1|Gehäuse links (05.03.2021 - 09.03.2021)");
    occupy(table, 3, 4, 7);
    table.setCell(0, 5, "Maschine 2|Deckel (07.03.2021 - 08.03.2021)");
    occupy(table, 5, 6, 6, "65280");
    // Runs to the last day column and beyond.
    table.setCell(0, 7, "Halle|Anbau (16.03.2021 - 25.03.2021)");
    occupy(table, 7, 15, 19);
    // An order lying wholly after the plan.
    table.setCell(0, 8, "Halle|Später (01.05.2021 - 03.05.2021)");
    // Two runs; only the first one's end counts.
    table.setCell(0, 9, "Maschine 3|Zwei Läufe (12.03.2021 - 14.03.2021)");
    occupy(table, 9, 11, 12);
    occupy(table, 9, 14, 16);
    // Day cells without a label; any text occupies a day.
    table.setCell(5, 11, "abc");
    return table;
}

} // namespace

class TestDayInfo : public QObject {
    Q_OBJECT

private slots:
    // summaries() formats its dates with a default QLocale, so the expected day.month.year texts
    // depend on this.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // With durations in working days the days to or since the end are told
    // as working days too, in the calendar of the row's group.
    void workingDaysToTheEnd_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        // Row 3 ends on Monday 8 March; the 6th and 7th are a weekend.
        QTest::newRow("over the weekend")
            << 2 << 3 << "03.03.2021, 5 Tage bis Ende (3 Arbeitstage), kein Auftrag aktiv";
        QTest::newRow("since the end")
            << 9 << 3 << "10.03.2021, 2 Tage seit Ende (2 Arbeitstage), kein Auftrag aktiv";
        QTest::newRow("one day to a Monday")
            << 6 << 3 << "07.03.2021, 1 Tage bis Ende (1 Arbeitstag), 2 aktiv";
        QTest::newRow("on the last day") << 7 << 3 << "08.03.2021, endet jetzt, 1 aktiv";
    }
    void workingDaysToTheEnd() {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, expected);
        const WorkCalendar calendar;
        QCOMPARE(dayInfo(examplePlan(), col, row, Base, DateText(QLocale()), &calendar), expected);
    }

    void summaries_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        // The distance is the last occupied column minus the one asked for, 7 - 6 = 1; the count
        // takes in every row of that day, here 3 and 5.
        QTest::newRow("before the order's end") << 6 << 3 << "07.03.2021, 1 Tage bis Ende, 2 aktiv";
        QTest::newRow("on the order's last day") << 7 << 3 << "08.03.2021, endet jetzt, 1 aktiv";
        QTest::newRow("after the end")
            << 9 << 3 << "10.03.2021, 2 Tage seit Ende, kein Auftrag aktiv";
        QTest::newRow("before the start")
            << 2 << 3 << "03.03.2021, 5 Tage bis Ende, kein Auftrag aktiv";
        QTest::newRow("free row, busy day") << 6 << 10 << "07.03.2021, 2 aktiv";
        QTest::newRow("free row, empty day") << 9 << 10 << "10.03.2021, keine Aufträge";

        QTest::newRow("fixed row, busy day") << 6 << 0 << "07.03.2021, 2 aktiv";
        QTest::newRow("fixed row, empty day") << 9 << 0 << "10.03.2021, keine Aufträge";

        // In column 0 the count is the number of filled labels: rows 3, 5, 7, 8 and 9, but not the
        // unlabelled row 11.
        QTest::newRow("label column, order row")
            << 0 << 3 << "01.03.2021, 7 Tage bis Ende, 5 aktiv";
        QTest::newRow("label column, free row") << 0 << 10 << "01.03.2021, 5 aktiv";
        QTest::newRow("label column, order without days")
            << 0 << 8 << "01.03.2021, endet jetzt, 5 aktiv";

        // The table's edge bounds the end: 19 - 10 = 9 days, although the label runs to
        // 25.03.2021.
        QTest::newRow("run to the last column")
            << 10 << 7 << "11.03.2021, 9 Tage bis Ende, kein Auftrag aktiv";
        QTest::newRow("last column") << 19 << 7 << "20.03.2021, endet jetzt, 1 aktiv";

        // Without an occupied day there is no end to measure to; columns 0, 6 and 9 alike read
        // "endet jetzt".
        QTest::newRow("order without days, busy day")
            << 6 << 8 << "07.03.2021, endet jetzt, 2 aktiv";
        QTest::newRow("order without days, empty day")
            << 9 << 8 << "10.03.2021, endet jetzt, keine Aufträge";

        QTest::newRow("two runs, in the first")
            << 11 << 9 << "12.03.2021, 1 Tage bis Ende, 1 aktiv";
        QTest::newRow("two runs, gap")
            << 13 << 9 << "14.03.2021, 1 Tage seit Ende, kein Auftrag aktiv";
        // Column 16 is occupied, yet the distance counts from the first run's end: 16 - 12 = 4.
        // Rows 7 and 9 are the two active.
        QTest::newRow("two runs, in the second")
            << 16 << 9 << "17.03.2021, 4 Tage seit Ende, 2 aktiv";

        // A missing label still gives a distance, 5 - 3 = 2, but on the last day itself "endet
        // jetzt" is left out.
        QTest::newRow("unlabelled days, before their end")
            << 3 << 11 << "04.03.2021, 2 Tage bis Ende, kein Auftrag aktiv";
        QTest::newRow("unlabelled days, on their end") << 5 << 11 << "06.03.2021, 2 aktiv";
    }
    void summaries() {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, expected);
        const PlanTable table = examplePlan();
        QCOMPARE(dayInfo(table, col, row, Base, DateText(QLocale())), expected);
    }

    // The date text follows the locale handed in.
    void dateInTheGivenLocale() {
        const PlanTable table = examplePlan();
        // Only the date follows this locale, month first; the words stay German.
        QCOMPARE(
            dayInfo(table, 9, 10, Base, DateText(QLocale(QLocale::English, QLocale::UnitedStates))),
            QStringLiteral("03/10/2021, keine Aufträge"));
    }
};

QTEST_MAIN(TestDayInfo)
#include "tst_dayinfo.moc"
