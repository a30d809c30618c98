// The plan grid in plan coordinates: pointer mapping, the cursor and its
// before-selection signal, and row moves.
#include "gridcells.h"
#include "gridfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

using namespace korvelund;
using korvelund::test::cellRect;
using korvelund::test::GridFixture;

namespace {

// The point is in the grid's own coordinates, so a test that sends it to a viewport or header has
// to map it first. QRect's bottom right is the last pixel inside the cell, so a positive shift
// from there leaves the cell. Any other text for `where` gives the centre.
QPoint cellPoint(const PlanGrid& grid, QPoint cell, const QString& where) {
    const QRect rect = cellRect(grid, cell.x(), cell.y());
    if (where == "top left")
        return rect.topLeft();
    if (where == "bottom right")
        return rect.bottomRight();
    return rect.center();
}

// Turns each recorded signal into (column, row), in the order of emission, so that a test can
// compare the whole sequence of moves and not just the last one.
QList<QPoint> cellsOf(const QSignalSpy& spy) {
    QList<QPoint> cells;
    for (const QList<QVariant>& arguments : spy)
        cells << QPoint(arguments.at(0).toInt(), arguments.at(1).toInt());
    return cells;
}

// Labels "Zeile 1" ... so that rows can be told apart after a move.
void labelRows(PlanTable& table) {
    for (int row = 1; row < table.rowCount(); ++row) {
        table.setCell(0, row, "Zeile " + QByteArray::number(row));
        // The number on the diagonal marks the day cells as belonging to their label: row 5 has
        // "5" in column 5. After a move that cell tells whether the days went along. The caller
        // still has to apply() the table.
        table.setCell(row, row, QByteArray::number(row));
    }
}

// Row 0 is the fixed row and is left out, so entry i of the list is plan row i + 1.
QList<QByteArray> labels(const PlanTable& table) {
    QList<QByteArray> result;
    for (int row = 1; row < table.rowCount(); ++row)
        result << table.cell(0, row);
    return result;
}

// A QHeaderView that lets sections be dragged keeps its own visual order beside the model's. Here
// the rows themselves move in the plan, so the header's order must go back to 0, 1, 2 and so on,
// or the move would show twice.
bool headerInLogicalOrder(const QHeaderView* header) {
    for (int section = 0; section < header->count(); ++section) {
        if (header->visualIndex(section) != section)
            return false;
    }
    return true;
}

} // namespace

// Each test builds a fresh GridFixture, drives its grid by calls or by mouse events and checks the
// signals, the cursor and the table behind it. Plan coordinates count the label column and the
// fixed row as 0, while the view's sections and model indexes start at the first day and the first
// plan row, so plan row n is section n - 1. The cursor starts at (1, 1), and the expected values
// build on that. Moving a row takes a listener on rowDragged: the grid reports the drop and the
// document changes the rows.
class TestPlanGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void cellAtMapsPointsToPlanCells_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QPoint>("shift");
        QTest::addColumn<QPoint>("expected");
        const int lastCol = GridFixture::Cols - 1;
        const int lastRow = GridFixture::Rows - 1;
        QTest::newRow("day cell") << QPoint(5, 3) << "center" << QPoint() << QPoint(5, 3);
        QTest::newRow("day cell, first pixel")
            << QPoint(5, 3) << "top left" << QPoint() << QPoint(5, 3);
        QTest::newRow("day cell, last pixel")
            << QPoint(5, 3) << "bottom right" << QPoint() << QPoint(5, 3);
        QTest::newRow("fixed row") << QPoint(7, 0) << "center" << QPoint() << QPoint(7, 0);
        QTest::newRow("label column") << QPoint(0, 4) << "center" << QPoint() << QPoint(0, 4);
        QTest::newRow("corner") << QPoint(0, 0) << "center" << QPoint() << QPoint(0, 0);
        QTest::newRow("last cell")
            << QPoint(lastCol, lastRow) << "center" << QPoint() << QPoint(lastCol, lastRow);
        // From here on the shift takes the point off the cells. The expected cell is the nearest
        // one at the edge, so cellAt() gives a valid cell even 40 pixels outside.
        QTest::newRow("right of the last column")
            << QPoint(lastCol, 3) << "bottom right" << QPoint(40, 0) << QPoint(lastCol, 3);
        QTest::newRow("below the last row")
            << QPoint(5, lastRow) << "bottom right" << QPoint(0, 40) << QPoint(5, lastRow);
        QTest::newRow("past both") << QPoint(lastCol, lastRow) << "bottom right" << QPoint(40, 40)
                                   << QPoint(lastCol, lastRow);
        // Only the coordinate that is out of range is clamped: the point stays in row 0 and the
        // column becomes the last one.
        QTest::newRow("fixed row, right of the last column")
            << QPoint(lastCol, 0) << "center" << QPoint(40, 0) << QPoint(lastCol, 0);
        QTest::newRow("label column, below the last row")
            << QPoint(0, lastRow) << "center" << QPoint(0, 40) << QPoint(0, lastRow);
        QTest::newRow("on the frame, left")
            << QPoint(0, 3) << "top left" << QPoint(-1, 0) << QPoint(0, 3);
    }
    void cellAtMapsPointsToPlanCells() {
        QFETCH(QPoint, cell);
        QFETCH(QString, where);
        QFETCH(QPoint, shift);
        QFETCH(QPoint, expected);
        GridFixture plan;
        QCOMPARE(plan.grid.cellAt(cellPoint(plan.grid, cell, where) + shift), expected);
    }

    void cellAtFollowsTheScrollPosition() {
        GridFixture plan;
        plan.grid.setDayColumnWidth(24);
        // Small enough that the last column and row have to be scrolled into view. The events are
        // processed first, so that the scroll works on the new layout.
        plan.grid.resize(300, 150);
        QApplication::processEvents();
        // The model index counts from 0 without the label column and the fixed row, so Rows - 2
        // and Cols - 2 are the last plan cell, (Cols - 1, Rows - 1).
        plan.grid.scrollTo(plan.model.index(GridFixture::Rows - 2, GridFixture::Cols - 2));
        const QPoint cell(GridFixture::Cols - 1, GridFixture::Rows - 1);
        QCOMPARE(plan.grid.cellAt(cellRect(plan.grid, cell.x(), cell.y()).center()), cell);
        // The fixed row scrolls only sideways and the label column only up and down, so each is
        // checked for itself at the scrolled position.
        QCOMPARE(plan.grid.cellAt(cellRect(plan.grid, cell.x(), 0).center()), QPoint(cell.x(), 0));
        QCOMPARE(plan.grid.cellAt(cellRect(plan.grid, 0, cell.y()).center()), QPoint(0, cell.y()));
    }

    void pointerMovesAreReportedInGridCoordinates_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("day cell") << "viewport" << QPoint(6, 3);
        QTest::newRow("last day cell")
            << "viewport" << QPoint(GridFixture::Cols - 1, GridFixture::Rows - 1);
        QTest::newRow("label column") << "vertical header" << QPoint(0, 5);
        QTest::newRow("fixed row") << "horizontal header" << QPoint(9, 0);
        QTest::newRow("corner") << "corner" << QPoint(0, 0);
    }
    void pointerMovesAreReportedInGridCoordinates() {
        QFETCH(QString, part);
        QFETCH(QPoint, cell);
        GridFixture plan;
        // A table view is made of several widgets that get their own mouse events: the day cells,
        // the two headers and the corner button. The event has to go to the widget under the cell,
        // or the test would not exercise that part's reporting.
        QWidget* target = part == "viewport"            ? plan.grid.viewport()
                          : part == "vertical header"   ? plan.grid.verticalHeader()->viewport()
                          : part == "horizontal header" ? plan.grid.horizontalHeader()->viewport()
                                                        : plan.grid.findChild<QAbstractButton*>();
        QVERIFY(target);
        QSignalSpy moved(&plan.grid, &PlanGrid::pointerMoved);
        const QPoint inGrid = cellRect(plan.grid, cell.x(), cell.y()).center();
        // The event needs the target's own coordinates, while the signal must report grid
        // coordinates whichever part got the event. cellAt() can then take the reported point as
        // it is.
        QTest::mouseMove(target, target->mapFrom(&plan.grid, inGrid));
        QVERIFY(!moved.isEmpty());
        const QPoint reported = moved.last().at(0).toPoint();
        QCOMPARE(reported, inGrid);
        QCOMPARE(plan.grid.cellAt(reported), cell);
    }

    void cursorMovesAreClampedAndReported_data() {
        QTest::addColumn<QString>("axis");
        QTest::addColumn<int>("target");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QList<QPoint>>("reported");
        const int lastCol = GridFixture::Cols - 1;
        const int lastRow = GridFixture::Rows - 1;
        QTest::newRow("column 5") << "col" << 5 << QPoint(5, 1) << QList<QPoint>{{5, 1}};
        QTest::newRow("last column")
            << "col" << lastCol << QPoint(lastCol, 1) << QList<QPoint>{{lastCol, 1}};
        QTest::newRow("past the last column")
            << "col" << lastCol + 5 << QPoint(lastCol, 1) << QList<QPoint>{{lastCol, 1}};
        // Column 0 holds the labels, so the cursor's lowest column is 1. Targets 0 and -5 both
        // clamp to 1, where the cursor already is, and a move that ends where it began reports
        // nothing.
        QTest::newRow("label column") << "col" << 0 << QPoint(1, 1) << QList<QPoint>{};
        QTest::newRow("negative column") << "col" << -5 << QPoint(1, 1) << QList<QPoint>{};
        QTest::newRow("same column") << "col" << 1 << QPoint(1, 1) << QList<QPoint>{};
        QTest::newRow("row 4") << "row" << 4 << QPoint(1, 4) << QList<QPoint>{{1, 4}};
        // The signal carries the clamped cell, not the requested one: a target of row 100 is
        // reported as the last row.
        QTest::newRow("past the last row")
            << "row" << 100 << QPoint(1, lastRow) << QList<QPoint>{{1, lastRow}};
        QTest::newRow("fixed row") << "row" << 0 << QPoint(1, 1) << QList<QPoint>{};
        QTest::newRow("same row") << "row" << 1 << QPoint(1, 1) << QList<QPoint>{};
    }
    void cursorMovesAreClampedAndReported() {
        QFETCH(QString, axis);
        QFETCH(int, target);
        QFETCH(QPoint, cursor);
        QFETCH(QList<QPoint>, reported);
        GridFixture plan;
        QSignalSpy before(&plan.grid, &PlanGrid::cursorMoved);
        // Only the tested axis gets the target; the other keeps the cursor's present value, so a
        // change there would show in the comparison.
        if (axis == "col")
            plan.grid.setCurrentCell(target, plan.grid.currentCell().y());
        else
            plan.grid.setCurrentCell(plan.grid.currentCell().x(), target);
        QCOMPARE(QPoint(plan.grid.currentCell().x(), plan.grid.currentCell().y()), cursor);
        QCOMPARE(cellsOf(before), reported);
    }

    void cursorKeepsTheOtherCoordinate() {
        GridFixture plan;
        QSignalSpy before(&plan.grid, &PlanGrid::cursorMoved);
        plan.grid.setCurrentCell(plan.grid.currentCell().x(), 4);
        plan.grid.setCurrentCell(7, plan.grid.currentCell().y());
        plan.grid.setCurrentCell(plan.grid.currentCell().x(), 9);
        // Each step changes one coordinate: row 4 gives (1, 4), column 7 gives (7, 4) and row 9
        // gives (7, 9). A lost coordinate would fall back to 1 in a later entry.
        QCOMPARE(cellsOf(before), (QList<QPoint>{{1, 4}, {7, 4}, {7, 9}}));
    }

    void clickOnADayCellMovesTheCursor() {
        GridFixture plan;
        QSignalSpy before(&plan.grid, &PlanGrid::cursorMoved);
        QWidget* viewport = plan.grid.viewport();
        const QPoint point = viewport->mapFrom(&plan.grid, cellRect(plan.grid, 8, 6).center());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QCOMPARE(QPoint(plan.grid.currentCell().x(), plan.grid.currentCell().y()), QPoint(8, 6));
        QCOMPARE(cellsOf(before), QList<QPoint>{QPoint(8, 6)});
        // A second click on the cursor cell is no move.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        // The spy still holds the signal of the first click, so a count of 1 means that the second
        // click added none.
        QCOMPARE(before.count(), 1);
    }

    // A click on the fixed row leaves the cursor; a click on a label puts
    // it on that row (a free row: on the cursor's day, which is on screen).
    void clickOnAFixedCell_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("cursor");
        QTest::newRow("label") << QPoint(0, 6) << QPoint(4, 6);
        QTest::newRow("fixed row") << QPoint(8, 0) << QPoint(4, 3);
    }
    void clickOnAFixedCell() {
        QFETCH(QPoint, cell);
        QFETCH(QPoint, cursor);
        GridFixture plan;
        // Away from the start cell, so that both a kept day and a kept row can be told from a
        // reset to (1, 1). The spy comes after this call and does not count it.
        plan.grid.setCurrentCell(4, 3);
        QSignalSpy before(&plan.grid, &PlanGrid::cursorMoved);
        QWidget* header = cell.x() == 0 ? plan.grid.verticalHeader()->viewport()
                                        : plan.grid.horizontalHeader()->viewport();
        const QPoint point =
            header->mapFrom(&plan.grid, cellRect(plan.grid, cell.x(), cell.y()).center());
        QTest::mouseClick(header, Qt::LeftButton, {}, point);
        QCOMPARE(QPoint(plan.grid.currentCell().x(), plan.grid.currentCell().y()), cursor);
        // The cursor staying at (4, 3) must report nothing; the click on the label must report
        // exactly one move.
        QCOMPARE(before.count(), cursor == QPoint(4, 3) ? 0 : 1);
    }

    void rowMoves_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order");
        // `order` lists the old row numbers from top to bottom after the move. `to` is the row's
        // final place: for 5 up to 2 the list starts 1, 5, 2, so old row 5 is now second and rows
        // 2 to 4 each went one down.
        const struct {
            const char* name;
            int from;
            int to;
            QList<int> order;
        } cases[] = {
            {"5 up to 2", 5, 2, {1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
            {"2 down to 5", 2, 5, {1, 3, 4, 5, 2, 6, 7, 8, 9, 10, 11}},
            {"first row down", 1, 3, {2, 3, 1, 4, 5, 6, 7, 8, 9, 10, 11}},
            {"last row to the top", 11, 1, {11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        };
        for (const auto& c : cases) {
            // Each move runs twice, once by calling the header and once with real mouse events;
            // both ways must end in the same table and the same signal.
            for (bool byMouse : {false, true}) {
                QTest::addRow("%s%s", c.name, byMouse ? " by mouse" : "")
                    << byMouse << c.from << c.to << c.order;
            }
        }
    }
    void rowMoves() {
        QFETCH(bool, byMouse);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        GridFixture plan;
        labelRows(plan.table);
        plan.apply();
        // The cursor is set before the spies are made, so this move is not counted. The row moves
        // below must then leave cursorMoved silent.
        plan.grid.setCurrentCell(plan.grid.currentCell().x(), 8);
        // Moving the row is the window's command; here the model moves it.
        QObject::connect(&plan.grid, &PlanGrid::rowDragged, &plan.store.document(),
                         &PlanDocument::moveRow);
        QSignalSpy moved(&plan.grid, &PlanGrid::rowDragged);
        QSignalSpy before(&plan.grid, &PlanGrid::cursorMoved);
        QHeaderView* header = plan.grid.verticalHeader();

        if (byMouse) {
            // The header drops above a row's middle when dragging up, below it
            // when dragging down.
            QWidget* viewport = header->viewport();
            const QRect source = cellRect(plan.grid, 0, from);
            const QRect target = cellRect(plan.grid, 0, to);
            // Three pixels inside the target row's far edge, seen from the source: near the top
            // when dragging up, near the bottom when dragging down. That is past the middle in
            // either direction, yet still inside the target row.
            const QPoint drop =
                to < from ? target.topLeft() + QPoint(10, 3) : target.bottomLeft() + QPoint(10, -3);
            QTest::mousePress(viewport, Qt::LeftButton, {},
                              viewport->mapFrom(&plan.grid, source.center()));
            QTest::mouseMove(viewport, viewport->mapFrom(&plan.grid, drop));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewport->mapFrom(&plan.grid, drop));
        } else {
            // Header sections start at 0 and plan rows at 1, hence the - 1 on both. The signal
            // checked below carries plan rows again.
            header->moveSection(from - 1, to - 1);
        }

        QList<QByteArray> expected;
        for (int row : order)
            expected << "Zeile " + QByteArray::number(row);
        QCOMPARE(labels(plan.model.table()), expected);
        // The day cells travel with the label.
        QCOMPARE(plan.model.table().cell(from, to), QByteArray::number(from));
        QVERIFY(headerInLogicalOrder(header));
        // The header's text must come from the moved row too, not just the table's label cell.
        // Section to - 1 and entry to - 1 of the list both stand for plan row `to`.
        QCOMPARE(plan.model.headerData(to - 1, Qt::Vertical).toString(),
                 QString::fromUtf8(expected.at(to - 1)));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first(), (QList<QVariant>{from, to}));
        // Moving a row is no cursor move, even when the rows around the cursor shift, as they do
        // for 11 to 1.
        QCOMPARE(before.count(), 0);
    }

    // A drop only asks: moving the row is a command of the window, so a grid
    // nobody listens to keeps its rows, and its header stays in order.
    void aDropOnlyAsksForTheMove() {
        GridFixture plan;
        labelRows(plan.table);
        plan.apply();
        const QList<QByteArray> before = labels(plan.model.table());
        QSignalSpy dragged(&plan.grid, &PlanGrid::rowDragged);
        // Sections 4 and 1 are plan rows 5 and 2. Only the spy is connected here, so nothing
        // carries out the move.
        plan.grid.verticalHeader()->moveSection(4, 1);
        QCOMPARE(dragged.count(), 1);
        QCOMPARE(dragged.first(), (QList<QVariant>{5, 2}));
        QCOMPARE(labels(plan.model.table()), before);
        // The header has to undo its own section move even though no row moved; otherwise the
        // labels would stand beside other rows' days.
        QVERIFY(headerInLogicalOrder(plan.grid.verticalHeader()));
    }

    void dropOntoTheSameRowMovesNothing() {
        GridFixture plan;
        labelRows(plan.table);
        plan.apply();
        // Connected so that a wrongly sent signal would really change the table.
        QObject::connect(&plan.grid, &PlanGrid::rowDragged, &plan.store.document(),
                         &PlanDocument::moveRow);
        QSignalSpy moved(&plan.grid, &PlanGrid::rowDragged);
        QWidget* viewport = plan.grid.verticalHeader()->viewport();
        const QRect row = cellRect(plan.grid, 0, 4);
        QTest::mousePress(viewport, Qt::LeftButton, {},
                          viewport->mapFrom(&plan.grid, row.center()));
        // The last pixel line of row 4: the pointer crosses the row's middle but does not reach
        // row 5, so the drop is still on the row itself.
        QTest::mouseMove(viewport,
                         viewport->mapFrom(&plan.grid, row.bottomLeft() + QPoint(10, -1)));
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            viewport->mapFrom(&plan.grid, row.bottomLeft() + QPoint(10, -1)));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(plan.model.table().cell(0, 4), QByteArray("Zeile 4"));
    }

    void dayWidthLeavesTheLabelColumn_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("1") << 1;
        QTest::newRow("24") << 24;
        QTest::newRow("unchanged") << 8;
    }
    void dayWidthLeavesTheLabelColumn() {
        QFETCH(int, width);
        GridFixture plan;
        plan.grid.setDayColumnWidth(width);
        // Lets the grid finish its layout before the cells are measured.
        QApplication::processEvents();
        QCOMPARE(plan.grid.dayColumnWidth(), width);
        // Near, middle and last columns, as the width must hold for all days and not only for the
        // first ones.
        for (int col : {1, 2, 10, GridFixture::Cols - 1})
            QCOMPARE(cellRect(plan.grid, col, 3).width(), width);
        // The distance between two neighbours equals the width, so there is no gap between the
        // days, which matters most at 1 pixel.
        QCOMPARE(cellRect(plan.grid, 2, 3).left() - cellRect(plan.grid, 1, 3).left(), width);
        QCOMPARE(plan.grid.labelColumnWidth(), int(GridFixture::LabelWidth));
        QCOMPARE(cellRect(plan.grid, 0, 3).width(), int(GridFixture::LabelWidth));
        // QRect::right() is the last pixel inside the rectangle, so + 1 is the first pixel after
        // the labels, where day 1 must begin.
        QCOMPARE(cellRect(plan.grid, 1, 3).left(), cellRect(plan.grid, 0, 3).right() + 1);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPlanGrid)
#include "tst_plangrid.moc"
