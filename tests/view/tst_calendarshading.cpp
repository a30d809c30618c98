// Holidays and closures on screen: shaded in every row and in the date row
// like weekends, each kind in a tint of its own, bars drawn over them.
#include "cellbycell.h"
#include "gridcells.h"
#include "gridfixture.h"
#include "pixelcompare.h"
#include "wcagcontrast.h"
#include "workcalendar.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace korvelund;
using korvelund::test::cellByCellPicture;
using korvelund::test::cellRect;
using korvelund::test::GridFixture;
using korvelund::test::wcagContrast;

namespace {

// Enough weeks that a row's free days make more than eight bands (painted as one
// tiled strip) at the narrow widths, and fewer in view at 24 px (painted band by band).
constexpr int PlanColumns = 60;

// Base 01.03.2021, a Monday. In Berlin the 8th of March (column 7) is a
// holiday; the workshop closes on the 10th and 11th (columns 9 and 10).
// Columns 5 and 6 are a weekend, column 8 (Tuesday) a working day.
constexpr int WeekendColumn = 5;
constexpr int HolidayColumn = 7;
constexpr int WorkingColumn = 8;
constexpr int ClosureColumn = 9;

CalendarSettings berlin() {
    CalendarSettings settings;
    settings.state = FederalState::BE;
    settings.closures = {{QDate(2021, 3, 10), QDate(2021, 3, 11), QStringLiteral("Inventur")}};
    return settings;
}

// Free rows 2 (the alternate colour) and 3 (the base colour); row 4 holds a
// bar across every kind of day; row 6 a bar that the cursor row is not.
struct CalendarPlan : GridFixture {
    WorkCalendar calendar;
    explicit CalendarPlan(int dayWidth, const CalendarSettings& settings = berlin())
        : GridFixture(dayWidth, PlanColumns)
        , calendar(WorkCalendar::forPlan(settings, QDate(2021, 3, 1), PlanColumns)) {
        table.setCell(0, 4, "Maschine 1|Welle (03.03.2021 - 13.03.2021)");
        for (int col = 2; col <= 12; ++col)
            table.setCell(col, 4, "255");
        apply();
        grid.setCalendarShown(true);
        grid.setWorkCalendar(&calendar);
        grid.setCurrentCell(15, 9);
        todayColumn = 35;
        QApplication::processEvents();
    }
    // The middle of a day cell, `dy` pixels below the cell's top.
    QColor at(const QImage& image, int col, int row, int dy = -1) const {
        const QRect cell = cellRect(grid, col, row);
        return pixel(image, cell.center().x(), dy < 0 ? cell.center().y() : cell.top() + dy);
    }
};

// Which channel a tint took least from the plain colour: the tint's hue.
enum class Hue { Red, Green, Blue, None };
Hue hueOf(const QColor& plain, const QColor& tinted) {
    const int red = plain.red() - tinted.red();
    const int green = plain.green() - tinted.green();
    const int blue = plain.blue() - tinted.blue();
    if (red < green && red < blue)
        return Hue::Red;
    if (green < red && green < blue)
        return Hue::Green;
    if (blue < red && blue < green)
        return Hue::Blue;
    return Hue::None;
}

} // namespace

class TestCalendarShading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // In a free row of either colour, each kind of day has its own colour,
    // its own hue, and keeps the difference between the row colours.
    void freeRowsShowEachKind_data() {
        QTest::addColumn<int>("width");
        for (int width : {1, 3, 8, 24})
            QTest::addRow("%d px", width) << width;
    }
    void freeRowsShowEachKind() {
        QFETCH(int, width);
        CalendarPlan plan(width);
        const QImage image = plan.grab();
        for (int row : {2, 3}) {
            const QColor working = plan.at(image, WorkingColumn, row);
            const QColor weekend = plan.at(image, WeekendColumn, row);
            const QColor holiday = plan.at(image, HolidayColumn, row);
            const QColor closure = plan.at(image, ClosureColumn, row);
            const QSet<QRgb> distinct{working.rgb(), weekend.rgb(), holiday.rgb(), closure.rgb()};
            QCOMPARE(distinct.size(), 4);
            QVERIFY2(hueOf(working, holiday) == Hue::Red, qPrintable(holiday.name()));
            QVERIFY2(hueOf(working, closure) == Hue::Green, qPrintable(closure.name()));
            QVERIFY2(hueOf(working, weekend) == Hue::Blue, qPrintable(weekend.name()));
            // The closure's second day, and the whole cell height.
            QCOMPARE(plan.at(image, ClosureColumn + 1, row), closure);
            QCOMPARE(plan.at(image, HolidayColumn, row, 0), holiday);
            QCOMPARE(plan.at(image, HolidayColumn, row, PlanGrid::RowHeight - 1), holiday);
        }
        QVERIFY(plan.at(image, HolidayColumn, 2) != plan.at(image, HolidayColumn, 3));
        QVERIFY(plan.at(image, ClosureColumn, 2) != plan.at(image, ClosureColumn, 3));
        // The same tint in another row of the same colour.
        QCOMPARE(plan.at(image, HolidayColumn, 8), plan.at(image, HolidayColumn, 2));
        QCOMPARE(plan.at(image, ClosureColumn, 11), plan.at(image, ClosureColumn, 3));
    }

    // A bar covers a free day as it covers a weekend: its colour in the
    // middle, the day's tint in the two pixel rows above and below it.
    void barsAreDrawnOverFreeDays_data() {
        QTest::addColumn<int>("width");
        for (int width : {2, 8, 24})
            QTest::addRow("%d px", width) << width;
    }
    void barsAreDrawnOverFreeDays() {
        QFETCH(int, width);
        CalendarPlan plan(width);
        const QImage image = plan.grab();
        const QColor red(255, 0, 0);
        for (int col : {WeekendColumn, HolidayColumn, WorkingColumn, ClosureColumn}) {
            QCOMPARE(plan.at(image, col, 4), red);
            // Where red has less than 3:1 against the day's tint (a holiday
            // on the cream row), the bar's top and bottom are outlined.
            const QColor day = plan.at(image, col, 4, 0);
            const QColor edge =
                wcagContrast(red, day) < 3.0 ? plan.grid.palette().color(QPalette::Text) : red;
            QCOMPARE(plan.at(image, col, 4, 2), edge);
            QCOMPARE(plan.at(image, col, 4, 15), edge);
            // Row 4 has the colour of free row 2.
            QCOMPARE(plan.at(image, col, 4, 0), plan.at(image, col, 2));
            QCOMPARE(plan.at(image, col, 4, 17), plan.at(image, col, 2));
        }
        QVERIFY(wcagContrast(red, plan.at(image, HolidayColumn, 4, 0)) < 3.0);
        QVERIFY(wcagContrast(red, plan.at(image, WorkingColumn, 4, 0)) >= 3.0);
    }

    // The date row shades the same days below the month names, where day numbers show.
    void dateRowShowsEachKind() {
        CalendarPlan plan(24);
        const QImage image = plan.grab();
        const auto header = [&](int col) {
            const QRect cell = cellRect(plan.grid, col, 0);
            // Left of the centred day number, below the line under the month names.
            return GridFixture::pixel(image, cell.left() + 2, cell.top() + PlanGrid::RowHeight + 2);
        };
        QVERIFY(plan.grid.horizontalHeader()->height() > PlanGrid::RowHeight);
        const QColor working = header(WorkingColumn);
        const QColor weekend = header(WeekendColumn);
        const QColor holiday = header(HolidayColumn);
        const QColor closure = header(ClosureColumn);
        QCOMPARE((QSet<QRgb>{working.rgb(), weekend.rgb(), holiday.rgb(), closure.rgb()}).size(),
                 4);
        QCOMPARE(working, plan.grid.palette().color(QPalette::Button));
        QVERIFY2(hueOf(working, holiday) == Hue::Red, qPrintable(holiday.name()));
        QVERIFY2(hueOf(working, closure) == Hue::Green, qPrintable(closure.name()));
        QVERIFY2(hueOf(working, weekend) == Hue::Blue, qPrintable(weekend.name()));
        QCOMPARE(header(ClosureColumn + 1), closure);
    }

    // Without a calendar, or with the calendar details hidden, a holiday is a
    // working day to look at; a new calendar shows at once.
    void shadingFollowsTheCalendar() {
        CalendarPlan plan(8);
        const QImage shaded = plan.grab();
        plan.grid.setWorkCalendar(nullptr);
        const QImage plain = plan.grab();
        QCOMPARE(plan.at(plain, HolidayColumn, 3), plan.at(plain, WorkingColumn, 3));
        QCOMPARE(plan.at(plain, ClosureColumn, 2), plan.at(plain, WorkingColumn, 2));
        QCOMPARE(plan.at(plain, WeekendColumn, 3), plan.at(shaded, WeekendColumn, 3));

        plan.grid.setWorkCalendar(&plan.calendar);
        plan.grid.setCalendarShown(false);
        const QImage hidden = plan.grab();
        for (int col : {WeekendColumn, HolidayColumn, ClosureColumn})
            QCOMPARE(plan.at(hidden, col, 3), plan.at(hidden, WorkingColumn, 3));

        // Another state: the 8th of March is a working day in Bavaria.
        plan.grid.setCalendarShown(true);
        CalendarSettings bavaria = berlin();
        bavaria.state = FederalState::BY;
        const WorkCalendar other = WorkCalendar::forPlan(bavaria, plan.base(), PlanColumns);
        plan.grid.setWorkCalendar(&other);
        const QImage changed = plan.grab();
        QCOMPARE(plan.at(changed, HolidayColumn, 3), plan.at(changed, WorkingColumn, 3));
        QCOMPARE(plan.at(changed, ClosureColumn, 3), plan.at(shaded, ClosureColumn, 3));
        plan.grid.setWorkCalendar(nullptr);
    }

    // A machine's downtime lies in the rows of that machine's orders only:
    // not in the other rows, not in the date row; the runs and the cells agree.
    void downtimeLiesInItsGroupsRows_data() {
        QTest::addColumn<int>("width");
        for (int width : {1, 8, 24})
            QTest::addRow("%d px", width) << width;
    }
    void downtimeLiesInItsGroupsRows() {
        QFETCH(int, width);
        CalendarSettings settings = berlin();
        // Tuesday 9 March (the working column), for the press only.
        settings.closures.append({QDate(2021, 3, 9), QDate(2021, 3, 9), QStringLiteral("Wartung"),
                                  QStringLiteral("presse")});
        CalendarPlan plan(width, settings);
        plan.table.setCell(0, 6, "Presse|Deckel");
        plan.table.setCell(30, 6, "255");
        plan.table.setCell(0, 8, "Lack|Rahmen");
        plan.table.setCell(30, 8, "255");
        plan.apply();
        const QImage image = plan.grab();
        const QColor pressDay = plan.at(image, WorkingColumn, 6);
        const QColor pressWorking = plan.at(image, WorkingColumn + 3, 6);
        QVERIFY(pressDay != pressWorking);
        QVERIFY(pressDay != plan.at(image, ClosureColumn, 6));
        QVERIFY(pressDay != plan.at(image, HolidayColumn, 6));
        // Rows 6 and 8 have the same colour: only the press's shows the day.
        QCOMPARE(plan.at(image, WorkingColumn, 8), plan.at(image, WorkingColumn + 3, 8));
        QCOMPARE(plan.at(image, WorkingColumn + 3, 8), pressWorking);
        if (width == 24) {
            const auto header = [&](int col) {
                const QRect cell = cellRect(plan.grid, col, 0);
                return GridFixture::pixel(image, cell.left() + 2,
                                          cell.top() + PlanGrid::RowHeight + 2);
            };
            QCOMPARE(header(WorkingColumn), header(WorkingColumn + 3));
        }
        QCOMPARE(test::differingPixels(cellByCellPicture(plan.grid, image), image), 0);
    }

    // The runs paint exactly what the cells paint, free days, cursor and bars included.
    void runsLookExactlyLikeCells_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("cursor");
        for (int width : {1, 2, 8, 24}) {
            QTest::addRow("%d px, cursor on the holiday", width)
                << width << QPoint(HolidayColumn, 3);
            QTest::addRow("%d px, cursor on the closure", width)
                << width << QPoint(ClosureColumn, 2);
            QTest::addRow("%d px, cursor on a bar", width) << width << QPoint(HolidayColumn, 4);
        }
    }
    void runsLookExactlyLikeCells() {
        QFETCH(int, width);
        QFETCH(QPoint, cursor);
        CalendarPlan plan(width);
        plan.todayColumn = HolidayColumn;
        plan.grid.setCurrentCell(cursor.x(), cursor.y());
        QApplication::processEvents();
        const QImage runs = plan.grab();
        const QImage cells = cellByCellPicture(plan.grid, runs);
        for (int y = 0; y < runs.height(); ++y) {
            for (int x = 0; x < runs.width(); ++x) {
                if (runs.pixel(x, y) != cells.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
            }
        }
        // The cursor cell on a free day keeps its kind's tint over the highlight.
        if (cursor.y() != 4) {
            const QColor cell = plan.at(runs, cursor.x(), cursor.y(), 1);
            QVERIFY(cell != plan.grid.palette().color(QPalette::Highlight));
            QVERIFY(cell != plan.at(runs, WorkingColumn, 5));
        }
    }
};

QTEST_MAIN(TestCalendarShading)
#include "tst_calendarshading.moc"
