// The drag gesture on the grid: what a press takes hold of at every day
// width, and the bar as it is drawn while the mouse holds it, read from the
// pixels before the release. The gesture changes nothing itself: it asks for
// the change on release (the window runs it as a command).
#include "datetext.h"
#include "gridfixture.h"
#include "orderdrag.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QByteArray Red = "255"; // clRed
const QColor RedColour(255, 0, 0);
constexpr int Row = 2;

// A bar from day column `first` to `last` in row 2.
void placeBar(GridFixture& plan, int first, int last) {
    plan.table.setCell(0, Row, "G|Balken");
    for (int col = first; col <= last; ++col)
        plan.table.setCell(col, Row, Red);
    plan.apply();
}

// The middle of day column `col` of plan row `row`, in the viewport's coordinates.
QPoint dayPoint(PlanGrid& grid, int col, int row) {
    return {grid.columnViewportPosition(col - 1) + grid.dayColumnWidth() / 2,
            grid.rowViewportPosition(row - 1) + PlanGrid::RowHeight / 2};
}

// Whether the grid shows the bar's colour on day column `col` of row 2.
bool showsBar(GridFixture& plan, const QImage& image, int col) {
    const QPoint inViewport = dayPoint(plan.grid, col, Row);
    const QPoint inGrid = plan.grid.viewport()->mapTo(&plan.grid, inViewport);
    // Lower in the cell than the clash marks along the bar's top.
    return GridFixture::pixel(image, inGrid.x(), inGrid.y() + 4) == RedColour;
}

// Enough days that the pointer passes the drag distance at any width.
int daysToDrag(int dayWidth, int least) {
    const int distance = QApplication::startDragDistance() + 2;
    return std::max(least, (distance + dayWidth - 1) / dayWidth);
}

} // namespace

class TestOrderDrag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Each end is grabbed over its end day cell and at least 5 pixels; the
    // middle of a bar moves it, also of a bar of one day; a free row draws.
    void grabZones_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        for (int width : {1, 2, 8, 24}) {
            QTest::addRow("width %d, ten days", width) << width << 15 << 24;
            QTest::addRow("width %d, two days", width) << width << 15 << 16;
            QTest::addRow("width %d, one day", width) << width << 15 << 15;
        }
    }
    void grabZones() {
        QFETCH(int, dayWidth);
        QFETCH(int, first);
        QFETCH(int, last);
        GridFixture plan(dayWidth, 40);
        placeBar(plan, first, last);
        OrderDrag drag(plan.grid);
        const int y = dayPoint(plan.grid, first, Row).y();
        const int left = plan.grid.columnViewportPosition(first - 1);
        const int right = plan.grid.columnViewportPosition(last - 1) + dayWidth;

        QMap<OrderDrag::Grab, int> pixels;
        QMap<OrderDrag::Grab, int> leftmost;
        QMap<OrderDrag::Grab, int> rightmost;
        for (int x = right + 9; x >= left - 10; --x) {
            const OrderDrag::Grab grab = drag.grabAt(QPoint(x, y));
            ++pixels[grab];
            leftmost[grab] = x;
            if (!rightmost.contains(grab))
                rightmost[grab] = x;
        }
        QVERIFY2(pixels[OrderDrag::Grab::FirstDay] >= OrderDrag::MinimumGrabZone,
                 qPrintable(QString::number(pixels[OrderDrag::Grab::FirstDay])));
        QVERIFY(pixels[OrderDrag::Grab::LastDay] >= OrderDrag::MinimumGrabZone);
        QVERIFY(pixels[OrderDrag::Grab::Move] >= 1);
        // The end day cells grab their ends when a bar has room for that.
        if (last - first + 1 >= 3) {
            for (int x = left; x < left + dayWidth; ++x)
                QCOMPARE(drag.grabAt(QPoint(x, y)), OrderDrag::Grab::FirstDay);
            for (int x = right - dayWidth; x < right; ++x)
                QCOMPARE(drag.grabAt(QPoint(x, y)), OrderDrag::Grab::LastDay);
        }
        // The first end lies left of the middle, the last right of it, each
        // one piece.
        QVERIFY(rightmost[OrderDrag::Grab::FirstDay] < leftmost[OrderDrag::Grab::Move]);
        QVERIFY(rightmost[OrderDrag::Grab::Move] < leftmost[OrderDrag::Grab::LastDay]);
        QCOMPARE(rightmost[OrderDrag::Grab::FirstDay] - leftmost[OrderDrag::Grab::FirstDay] + 1,
                 pixels[OrderDrag::Grab::FirstDay]);
        QCOMPARE(rightmost[OrderDrag::Grab::LastDay] - leftmost[OrderDrag::Grab::LastDay] + 1,
                 pixels[OrderDrag::Grab::LastDay]);
        QVERIFY(leftmost[OrderDrag::Grab::FirstDay] <= left);
        QVERIFY(rightmost[OrderDrag::Grab::LastDay] >= right - 1);
        // Away from the bar nothing; a free row draws; below the rows nothing.
        QCOMPARE(drag.grabAt(QPoint(right + 12, y)), OrderDrag::Grab::None);
        QCOMPARE(drag.grabAt(dayPoint(plan.grid, first, Row + 1)), OrderDrag::Grab::Draw);
        drag.setEnabled(false);
        QCOMPARE(drag.grabAt(QPoint((left + right) / 2, y)), OrderDrag::Grab::None);
    }

    // The pointer shows which end is held: each end its own shape.
    void pointerShapes() {
        GridFixture plan(8, 40);
        placeBar(plan, 5, 14);
        OrderDrag drag(plan.grid);
        const QCursor firstDay = drag.cursorFor(OrderDrag::Grab::FirstDay);
        const QCursor lastDay = drag.cursorFor(OrderDrag::Grab::LastDay);
        QCOMPARE(firstDay.shape(), Qt::BitmapCursor);
        QCOMPARE(lastDay.shape(), Qt::BitmapCursor);
        QVERIFY(firstDay.pixmap().toImage() != lastDay.pixmap().toImage());

        // Held: the end's shape while the mouse drags it.
        QWidget* viewport = plan.grid.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, 14, Row));
        QTest::mouseMove(viewport, dayPoint(plan.grid, 17, Row));
        QVERIFY(showsBar(plan, plan.grab(), 17)); // the drag has begun
        QCOMPARE(viewport->cursor().pixmap().toImage(), lastDay.pixmap().toImage());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, 17, Row));
    }

    // While the mouse holds the bar, the grid shows it at its new days and
    // not at its old ones, before anything is applied; the release asks for
    // exactly those days and puts the plan's own picture back.
    void theBarFollowsThePointer_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("grabbed"); // 0 middle, 1 first day, 2 last day
        QTest::addColumn<int>("days");    // pointer movement in days
        for (int width : {1, 8, 24}) {
            QTest::addRow("move at %d px", width) << width << 0 << daysToDrag(width, 4);
            QTest::addRow("move back at %d px", width) << width << 0 << -daysToDrag(width, 3);
            QTest::addRow("first day at %d px", width) << width << 1 << -daysToDrag(width, 2);
            QTest::addRow("last day at %d px", width) << width << 2 << daysToDrag(width, 3);
            QTest::addRow("last day past the first at %d px", width)
                << width << 2 << -daysToDrag(width, 25);
        }
    }
    void theBarFollowsThePointer() {
        QFETCH(int, dayWidth);
        QFETCH(int, grabbed);
        QFETCH(int, days);
        GridFixture plan(dayWidth, 120);
        const DaySpan before{40, 49};
        placeBar(plan, before.first, before.last);
        plan.grid.horizontalScrollBar()->setValue(20 * dayWidth);
        OrderDrag drag(plan.grid);
        QSignalSpy asked(&drag, &OrderDrag::rescheduled);

        const int pressed = grabbed == 0 ? 44 : grabbed == 1 ? before.first : before.last;
        const SpanChange change = grabbed == 0   ? SpanChange::Move
                                  : grabbed == 1 ? SpanChange::FirstDay
                                                 : SpanChange::LastDay;
        const DaySpan after = changedSpan(before, change, days, 119);
        QWidget* viewport = plan.grid.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, pressed, Row));
        // Two steps: the bar follows each of them.
        QTest::mouseMove(viewport, dayPoint(plan.grid, pressed + days / 2, Row));
        QTest::mouseMove(viewport, dayPoint(plan.grid, pressed + days, Row));
        QCOMPARE(drag.span(), after);
        const QImage during = plan.grab();
        for (int col = 21; col < 21 + 80 / std::max(1, dayWidth / 8); ++col) {
            if (plan.grid.columnViewportPosition(col - 1) + dayWidth > viewport->width())
                break;
            const bool inside = col >= after.first && col <= after.last;
            QVERIFY2(showsBar(plan, during, col) == inside,
                     qPrintable(QStringLiteral("day column %1").arg(col)));
        }
        // Nothing is changed yet; the tool tip tells the new days.
        QCOMPARE(orderDaySpan(plan.store.table(), Row), before);
        const DateText dates;
        QVERIFY(drag.toolTipText().contains(dates.toText(dateOfColumn(plan.base(), after.first))));
        QVERIFY(drag.toolTipText().contains(dates.toText(dateOfColumn(plan.base(), after.last))));
        QVERIFY(drag.toolTipText().contains(
            after.days() == 1 ? QStringLiteral("Dauer: 1 Tag")
                              : QStringLiteral("Dauer: %1 Tage").arg(after.days())));

        QTest::mouseRelease(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, pressed + days, Row));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(0).value<SpanChange>(), change);
        QCOMPARE(asked.first().at(1).toInt(), Row);
        QCOMPARE(asked.first().at(2).value<DaySpan>(), after);
        // The drag is over: the plan's own picture is back.
        const QImage released = plan.grab();
        QVERIFY(showsBar(plan, released, before.first));
        QVERIFY(showsBar(plan, released, before.last));
        for (int col = std::max(after.first, 21); col <= after.last; ++col) {
            if (plan.grid.columnViewportPosition(col - 1) + dayWidth > viewport->width())
                break;
            if (col < before.first || col > before.last)
                QVERIFY2(!showsBar(plan, released, col),
                         qPrintable(QStringLiteral("day column %1").arg(col)));
        }
    }

    // Escape during the drag puts the bar back; the release then asks for nothing.
    void escapePutsTheBarBack() {
        GridFixture plan(8, 60);
        placeBar(plan, 5, 9);
        OrderDrag drag(plan.grid);
        QSignalSpy asked(&drag, &OrderDrag::rescheduled);
        QWidget* viewport = plan.grid.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, 7, Row));
        QTest::mouseMove(viewport, dayPoint(plan.grid, 20, Row));
        QVERIFY(!showsBar(plan, plan.grab(), 5));
        QVERIFY(showsBar(plan, plan.grab(), 20));
        QTest::keyClick(&plan.grid, Qt::Key_Escape);
        const QImage back = plan.grab();
        QVERIFY(showsBar(plan, back, 5));
        QVERIFY(!showsBar(plan, back, 20));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, 20, Row));
        QCOMPARE(asked.size(), 0);
    }

    // A click that does not move is no drag; on a free row it draws nothing.
    void aClickIsNoDrag() {
        GridFixture plan(24, 40);
        placeBar(plan, 5, 9);
        OrderDrag drag(plan.grid);
        QSignalSpy moved(&drag, &OrderDrag::rescheduled);
        QSignalSpy drawn(&drag, &OrderDrag::drawn);
        QWidget* viewport = plan.grid.viewport();
        for (int row : {Row, Row + 1}) {
            const QPoint at = dayPoint(plan.grid, 7, row);
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            QTest::mouseMove(viewport, at + QPoint(2, 0));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(2, 0));
            // The click still moved the cursor.
            QCOMPARE(plan.grid.currentCell().y(), row);
        }
        QCOMPARE(moved.size(), 0);
        QCOMPARE(drawn.size(), 0);
    }

    // Drawing on a free row: the new bar in the colour asked for, from the
    // press to the pointer either way.
    void drawingShowsTheNewBar() {
        GridFixture plan(8, 60);
        OrderDrag drag(plan.grid);
        drag.setNewOrderCode(Red);
        QSignalSpy drawn(&drag, &OrderDrag::drawn);
        QWidget* viewport = plan.grid.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, 20, Row));
        QTest::mouseMove(viewport, dayPoint(plan.grid, 14, Row));
        const QImage during = plan.grab();
        for (int col = 10; col < 25; ++col)
            QCOMPARE(showsBar(plan, during, col), col >= 14 && col <= 20);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, 14, Row));
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn.first().at(0).toInt(), Row);
        QCOMPARE(drawn.first().at(1).value<DaySpan>(), (DaySpan{14, 20}));
        QVERIFY(!showsBar(plan, plan.grab(), 17));
    }

    // Only the bar's row repaints while it follows the pointer.
    void onlyTheBarsRowRepaints() {
        GridFixture plan(8, 60);
        placeBar(plan, 5, 9);
        OrderDrag drag(plan.grid);
        QWidget* viewport = plan.grid.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, 7, Row));
        QTest::mouseMove(viewport, dayPoint(plan.grid, 12, Row));
        QApplication::processEvents();
        struct Painted : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } painted;
        viewport->installEventFilter(&painted);
        QTest::mouseMove(viewport, dayPoint(plan.grid, 16, Row));
        QApplication::processEvents();
        viewport->removeEventFilter(&painted);
        const QRect rowRect(0, plan.grid.rowViewportPosition(Row - 1), viewport->width(),
                            PlanGrid::RowHeight);
        QVERIFY(!painted.region.isEmpty());
        QCOMPARE(painted.region.boundingRect().united(rowRect), rowRect);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, dayPoint(plan.grid, 16, Row));
    }
};

QTEST_MAIN(TestOrderDrag)
#include "tst_orderdrag.moc"
