// The timeline a planner reads: day numbers and weekday letters in the fixed
// row, weekend tint, clash markers and their count on the label, "Heute".
#include "gridcells.h"
#include "gridfixture.h"
#include "planpainter.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

using namespace korvelund;
using korvelund::test::cellRect;
using korvelund::test::GridFixture;

namespace {

// The row background expected on even rows; odd rows are compared with the palette's Base colour
// instead. The comparisons are exact, so a painter that shifts this colour by one step fails the
// weekend test.
const QColor Cream(255, 251, 240);
// The clash mark: each day half black, half yellow.
const QColor ClashMarkDark(0, 0, 0);
const QColor ClashMarkLight(255, 214, 0);
const QColor ClashLabelTint(255, 214, 214);

// QRect's bottom() and right() are the last pixels inside the area, hence the <=: an area of w by
// h gives w * h looks. A result equal to width() * height() therefore means one flat colour, which
// the weekend test relies on.
int countPixels(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += QColor(image.pixel(x, y)) == color ? 1 : 0;
    }
    return count;
}

// Pixels much darker than the fixed row's background: caption text.
int textPixels(const QImage& image, const QRect& area) {
    // The grey threshold stands in for an exact colour because smoothed glyph edges mix text and
    // background. Callers ask only for more than a few such pixels, so the font may differ between
    // machines.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 140 ? 1 : 0;
    }
    return count;
}

} // namespace

// Each test builds its own grid, paints it into an image and reads pixels at the places cellRect
// gives, so no test depends on another. Tests about colours or captions put today at column -100,
// before the first day, to keep it out of the picture.
class TestTimeline : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. The default locale reaches only QLocale objects made
    // afterwards, so it must be set before the first grid exists.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void dayNumbersAtAWideColumn() {
        GridFixture plan(24);
        plan.grid.setCalendarShown(true);
        plan.setTodayColumn(-100);
        const QImage image = plan.grab();
        const QRect header = cellRect(plan.grid, 3, 0);
        // The numbers are looked for below the first line; without this check a header of one line
        // would send the search into the plan rows.
        QVERIFY(header.height() > PlanGrid::RowHeight);
        // Base 01.03.2021: column 3 is the 4th, column 12 the 13th.
        for (int col : {3, 12}) {
            const QRect cell = cellRect(plan.grid, col, 0);
            // One pixel is left out at each side and at the top so that lines at the cell's edge
            // don't count as text.
            const QRect number(cell.left() + 1, cell.top() + PlanGrid::RowHeight + 1,
                               cell.width() - 2, 12);
            QVERIFY2(textPixels(image, number) > 4, qPrintable(QString::number(col)));
        }
        // "4" and "13" are not the same picture.
        const QRect four = cellRect(plan.grid, 3, 0).adjusted(0, PlanGrid::RowHeight, 0, 0);
        const QRect thirteen = cellRect(plan.grid, 12, 0).adjusted(0, PlanGrid::RowHeight, 0, 0);
        QVERIFY(image.copy(four) != image.copy(thirteen));
    }

    // At 1 px the fixed row keeps its one line: with the calendar shown it
    // looks exactly as without (no day numbers, letters or week numbers).
    void noDayNumbersAtOnePixel() {
        GridFixture plan(1, 200);
        plan.setTodayColumn(-100);
        // Taken before the calendar is switched on, from the same grid with the same today, so a
        // difference in the header can only come from the calendar.
        const QImage plain = plan.grab();
        plan.grid.setCalendarShown(true);
        const QImage calendar = plan.grab();
        QCOMPARE(cellRect(plan.grid, 5, 0).height(), PlanGrid::RowHeight);
        const QRect header(0, 0, plain.width(), PlanGrid::RowHeight + 1);
        QCOMPARE(calendar.copy(header), plain.copy(header));
        QVERIFY(!headerLines(plan.grid.font(), 1).dayNumbers);
    }

    void headerGrowsWithTheLinesItShows_data() {
        QTest::addColumn<int>("width");
        // Every width is tried, so the widths at which a line appears are crossed wherever the
        // font puts them.
        for (int width = 1; width <= 24; ++width)
            QTest::addRow("%d px", width) << width;
    }
    void headerGrowsWithTheLinesItShows() {
        QFETCH(int, width);
        GridFixture plan(width);
        plan.grid.setCalendarShown(true);
        QApplication::processEvents();
        // The expected height follows from the grid's own font, not from fixed widths: with both
        // lines it is RowHeight + 28, with day numbers alone RowHeight + 14, with neither
        // RowHeight.
        const HeaderLines lines = headerLines(plan.grid.font(), width);
        // Letters never come without numbers; a width may show none, the numbers, or both.
        QVERIFY(!lines.weekdayLetters || lines.dayNumbers);
        QCOMPARE(cellRect(plan.grid, 3, 0).height(), PlanGrid::RowHeight +
                                                         (lines.dayNumbers ? 14 : 0) +
                                                         (lines.weekdayLetters ? 14 : 0));
        // bottom() is the header's last pixel, so row 1 must start exactly one below it, with
        // neither gap nor overlap.
        QCOMPARE(cellRect(plan.grid, 3, 1).top(), cellRect(plan.grid, 3, 0).bottom() + 1);
    }

    void weekendsAreTintedAndBarsKeepTheirColour_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("plain row") << 3;
        QTest::newRow("cream row") << 4;
    }
    void weekendsAreTintedAndBarsKeepTheirColour() {
        QFETCH(int, row);
        // The row under test stays empty and the bar goes into the row below, so tint and bar are
        // checked apart.
        GridFixture plan(8);
        plan.grid.setCalendarShown(true);
        plan.setTodayColumn(-100);
        // Base 01.03.2021 is a Monday: columns 5 and 6 are Saturday and Sunday.
        for (int col = 4; col <= 6; ++col)
            plan.setCell(col, row + 1, "8421376");
        const QImage image = plan.grab();
        const QColor background = row % 2 == 0 ? Cream : plan.grid.palette().color(QPalette::Base);
        const QRect friday = cellRect(plan.grid, 4, row);
        const QRect saturday = cellRect(plan.grid, 5, row);
        const QRect sunday = cellRect(plan.grid, 6, row);
        // Friday is the control: a tint spilling over from Saturday by a single pixel would fail
        // here.
        QCOMPARE(countPixels(image, friday, background), friday.width() * friday.height());
        for (const QRect& weekend : {saturday, sunday}) {
            // The tint is read from the picture, not fixed, so the same check serves both row
            // colours; the cell must then be filled with it evenly.
            const QColor tinted = GridFixture::pixel(image, weekend.left(), weekend.center().y());
            QVERIFY(tinted != background);
            QCOMPARE(countPixels(image, weekend, tinted), weekend.width() * weekend.height());
        }
        // The bar below: its own colour on Saturday, tinted background above it.
        const QRect barCell = cellRect(plan.grid, 5, row + 1);
        // Cell values hold red in the lowest byte: 8421376 is 0x808000, so red 0, green 128, blue
        // 128.
        QCOMPARE(GridFixture::pixel(image, barCell.left(), barCell.center().y()),
                 QColor(0, 128, 128));
        // The top pixel lies above the bar. Friday has the same bar in the same row, so only the
        // tint can make the two differ.
        QVERIFY(GridFixture::pixel(image, barCell.left(), barCell.top()) !=
                GridFixture::pixel(image, cellRect(plan.grid, 4, row + 1).left(), barCell.top()));
    }

    // The group is the text before the bar, compared without regard to case. "Maschine|1 Welle" is
    // in group "Maschine", not "Maschine 1", and two labels without a bar share no group even when
    // they are equal.
    void clashesAreMarked_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("clash");
        QTest::newRow("same group")
            << QByteArray("Maschine 1|Welle (x)") << QByteArray("Maschine 1|Deckel (x)") << true;
        QTest::newRow("same group, other letter case")
            << QByteArray("Maschine 1|Welle (x)") << QByteArray("MASCHINE 1|Deckel (x)") << true;
        QTest::newRow("different groups")
            << QByteArray("Maschine 1|Welle (x)") << QByteArray("Maschine 2|Deckel (x)") << false;
        QTest::newRow("group is only the text before the bar")
            << QByteArray("Maschine|1 Welle (x)") << QByteArray("Maschine 1|Deckel (x)") << false;
        QTest::newRow("labels without a group")
            << QByteArray("Welle") << QByteArray("Welle") << false;
    }
    void clashesAreMarked() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(bool, clash);
        GridFixture plan(8);
        plan.setTodayColumn(-100);
        // Row 2 runs on columns 3..8, row 5 on 7..12: they share 7 and 8.
        plan.table.setCell(0, 2, first);
        plan.table.setCell(0, 5, second);
        for (int col = 3; col <= 8; ++col)
            plan.table.setCell(col, 2, "255");
        for (int col = 7; col <= 12; ++col)
            plan.table.setCell(col, 5, "32768");
        plan.apply();
        const QImage image = plan.grab();

        for (int row : {2, 5}) {
            for (int col = 3; col <= 12; ++col) {
                const QRect cell = cellRect(plan.grid, col, row);
                // The mark takes the top two pixel rows of a day, the bar's colour is checked at
                // the cell's centre.
                const QRect band(cell.left(), cell.top(), cell.width(), 2);
                const bool marked = clash && (col == 7 || col == 8);
                const int dark = countPixels(image, band, ClashMarkDark);
                const int light = countPixels(image, band, ClashMarkLight);
                // A marked day needs both colours and nothing else in the band. Comparing with
                // marked also makes the other days fail if they carry a mark.
                QCOMPARE(dark > 0 && light > 0 && dark + light == band.width() * 2, marked);
                // The bar itself keeps its colour.
                if (plan.table.isOccupied(col, row))
                    QCOMPARE(GridFixture::pixel(image, cell.left(), cell.center().y()),
                             row == 2 ? QColor(255, 0, 0) : QColor(0, 128, 0));
            }
            // The label shows that it clashes without pointing at it.
            const QRect label = cellRect(plan.grid, 0, row);
            QCOMPARE(GridFixture::pixel(image, label.left() + 1, label.top() + 1) == ClashLabelTint,
                     clash);
        }
        // Asks the clash count directly, apart from the painting: columns 7 and 8 make 2 days.
        QCOMPARE(plan.grid.picture().clashes().clashDays(2), clash ? 2 : 0);
    }

    void todayActionScrollsTodayIntoView() {
        GridFixture plan(8, 400);
        plan.grid.resize(300, 200);
        plan.setTodayColumn(300);
        QApplication::processEvents();
        // Back to the first day, since the grid may already have scrolled to today; otherwise the
        // check before the key press could fail.
        plan.grid.horizontalScrollBar()->setValue(0);
        QAction* action = plan.grid.todayAction();
        QCOMPARE(action->text(), QStringLiteral("Heute"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        const auto todayVisible = [&] {
            const QRect cell = cellRect(plan.grid, 300, 3);
            // cellRect counts from the grid's corner, so the viewport is mapped to the same
            // origin. contains() wants the whole cell, not just a part of it.
            const QRect view(plan.grid.viewport()->mapTo(&plan.grid, QPoint(0, 0)),
                             plan.grid.viewport()->size());
            return view.contains(cell);
        };
        QVERIFY(!todayVisible());
        // A shortcut fires only in the active window, so the key must wait for the activation.
        plan.grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&plan.grid));
        QTest::keyClick(&plan.grid, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(todayVisible());
    }

    void gridOpensWithTodayInView() {
        PlanStore store{QString()};
        PlanModel model(store.document());
        test::showPlan(store.document(), PlanTable(400, 12), QDate(2021, 3, 1));
        PlanGrid grid;
        grid.setPlanModel(&model);
        // The clock is set before the grid is shown, as the opening position is what is tested.
        // 300 days after the base date is column 300.
        store.setClock([] { return QDate(2021, 3, 1).addDays(300); });
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Scrolling may come only after the first events, so the test waits for it before it
        // measures the cell.
        QTRY_VERIFY(grid.horizontalScrollBar()->value() > 0);
        const QRect cell = cellRect(grid, 300, 3);
        QVERIFY(QRect(grid.viewport()->mapTo(&grid, QPoint(0, 0)), grid.viewport()->size())
                    .contains(cell));
    }

    // A label of a megabyte: the grid draws its beginning and keeps its bytes.
    void longLabelIsDrawnFromItsBeginning() {
        GridFixture plan(8);
        QByteArray label =
            "Maschine 1|" + QByteArray(1024 * 1024, 'x') + " (01.03.2021 - 02.03.2021)";
        // "Maschine 1|" has 11 characters, so index 11 is the first one of the order's name.
        label[11] = 'W';
        plan.setCell(0, 3, label);
        const QImage image = plan.grab();
        const QRect cell = cellRect(plan.grid, 0, 3);
        QVERIFY(textPixels(image, cell.adjusted(2, 2, -2, -2)) > 20);
        QCOMPARE(plan.table.cell(0, 3), label);
        // Measuring stops at MeasuredLabelCharacters, so the full label and its cut beginning have
        // the same width and a huge label costs no more than a short one.
        QCOMPARE(plan.grid.textWidth(label),
                 plan.grid.textWidth(label.left(PlanGrid::MeasuredLabelCharacters)));
    }
};

// Makes the QApplication the widgets need and runs the slots; the moc file included below is
// required because the Q_OBJECT class lives in a .cpp.
QTEST_MAIN(TestTimeline)
#include "tst_timeline.moc"
