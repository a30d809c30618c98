// The links between orders on screen: an arrow from the predecessor's last
// day to the successor's first day at every day width, read from the pixels;
// a partial repaint shows what the whole one does, the cell-by-cell picture
// agrees, and a moved end repaints the rows the arrow crosses.
#include "cellbycell.h"
#include "gridcells.h"
#include "gridfixture.h"
#include "linkarrows.h"
#include "orderlinks.h"
#include "paintcounter.h"
#include "pixelcompare.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

using namespace korvelund;
using korvelund::test::cellByCellPicture;
using korvelund::test::GridFixture;
using korvelund::test::PaintCounter;

namespace {

constexpr int PlanColumns = 60;

// The order in row 1 (days 2-4) goes before the one in row 3 (days 8-10),
// which goes before the one in row 5 (days 12-13) and, back up, the one in
// row 2 (days 14-15). Row 4 is free: only the arrows cross it.
struct LinkedPlan : GridFixture {
    explicit LinkedPlan(int dayWidth)
        : GridFixture(dayWidth, PlanColumns) {
        const auto bar = [this](int row, const char* label, int first, int last) {
            table.setCell(0, row, label);
            for (int col = first; col <= last; ++col)
                table.setCell(col, row, "255");
        };
        bar(1, "A|Eins", 2, 4);
        bar(3, "A|Zwei", 8, 10);
        bar(5, "B|Drei", 12, 13);
        bar(2, "B|Vier", 14, 15);
        apply();
        link(3, 1);
        link(5, 3);
        link(2, 3);
        todayColumn = 40;
        grid.setCurrentCell(30, 9);
        QApplication::processEvents();
    }
    // The order of row `successor` follows that of row `predecessor`.
    void link(int successor, int predecessor) {
        PlanDocument& plan = store.document();
        OrderAttributes attributes = plan.attributes(plan.orderId(successor));
        attributes.predecessors.append({plan.orderId(predecessor), 0});
        plan.setAttributes(plan.orderId(successor), attributes);
    }
    QColor arrow() const { return grid.palette().color(QPalette::Text); }
    // The arrow's column: the middle of the successor's first day.
    int arrowX(int successorFirst) const {
        const QRect cell = test::cellRect(grid, successorFirst, 1);
        return cell.left() + (cell.width() - 1) / 2;
    }
    int rowTop(int row) const { return test::cellRect(grid, 1, row).top(); }
    int rowMiddle(int row) const { return rowTop(row) + PlanGrid::RowHeight / 2; }
};

} // namespace

class TestLinkArrows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void widths_data() {
        QTest::addColumn<int>("width");
        for (int width : {1, 8, 24})
            QTest::addRow("%d px", width) << width;
    }

    // From the right edge of the last day along the predecessor's row, down
    // (or up) through the rows between, onto the successor's first day.
    void anArrowRunsFromTheLastDayToTheFirst_data() { widths_data(); }
    void anArrowRunsFromTheLastDayToTheFirst() {
        QFETCH(int, width);
        LinkedPlan plan(width);
        const QImage image = plan.grab();
        const QColor arrow = plan.arrow();
        const auto at = [&](int x, int y) { return GridFixture::pixel(image, x, y); };
        const int x = plan.arrowX(8);
        // Out of order 1's last day, in the middle of its row.
        QCOMPARE(at(test::cellRect(plan.grid, 5, 1).left(), plan.rowMiddle(1)), arrow);
        QCOMPARE(at(x, plan.rowMiddle(1)), arrow);
        // Through the free row 4 and the row of order 4 between.
        QCOMPARE(at(x, plan.rowMiddle(2)), arrow);
        // The head: its tip just above the bar, wider a row higher up.
        QCOMPARE(at(x, plan.rowTop(3) + 1), arrow);
        QCOMPARE(at(x - 3, plan.rowTop(3) - 2), arrow);
        QCOMPARE(at(x + 3, plan.rowTop(3) - 2), arrow);
        // The bar itself keeps its colour.
        QCOMPARE(at(x, plan.rowMiddle(3)), QColor(255, 0, 0));
        // Downwards to order 3: through the free row 4.
        QCOMPARE(at(plan.arrowX(12), plan.rowMiddle(4)), arrow);
        QCOMPARE(at(plan.arrowX(12), plan.rowTop(5) + 1), arrow);
        // Upwards to order 4 in row 2: the tip just below its bar.
        QCOMPARE(at(plan.arrowX(14), plan.rowTop(2) + PlanGrid::RowHeight - 2), arrow);
        QCOMPARE(at(plan.arrowX(14), plan.rowMiddle(3)), arrow);

        // Without the links, none of these pixels is the arrow's.
        for (int successor : {2, 3, 5})
            plan.store.document().setAttributes(plan.store.document().orderId(successor), {});
        const QImage plain = plan.grab();
        QVERIFY(GridFixture::pixel(plain, x, plan.rowMiddle(2)) != arrow);
        QVERIFY(GridFixture::pixel(plain, x, plan.rowTop(3) + 1) != arrow);
        QVERIFY(GridFixture::pixel(plain, plan.arrowX(12), plan.rowMiddle(4)) != arrow);
        QVERIFY(test::differingPixels(image, plain) > 0);
    }

    // A block of rows painted alone shows the arrows' parts in it as the
    // whole picture does, and the grid's runs agree with the cell-by-cell
    // reference with the arrows over it.
    void aPartialPaintShowsWhatTheWholeDoes_data() { widths_data(); }
    void aPartialPaintShowsWhatTheWholeDoes() {
        QFETCH(int, width);
        LinkedPlan plan(width);
        const PlanTable& table = plan.store.table();
        const QList<RowLink> links =
            OrderLinks(table, plan.store.document().allAttributes()).rowLinks();
        PlanPaintSettings settings;
        settings.baseDate = plan.base();
        settings.today = plan.base().addDays(40);
        settings.dayWidth = width;
        settings.links = &links;
        const PlanLook look;
        const PlanClashes clashes(table);
        const QSize size(PlanColumns * width, 8 * PlanGrid::RowHeight);
        const auto picture = [&](int firstRow, int lastRow) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            const CellBlock block{1, PlanColumns - 1, firstRow, lastRow,
                                  QPoint(0, (firstRow - 1) * PlanGrid::RowHeight)};
            paintDayCells(painter, table, settings, look, clashes, block);
            return image;
        };
        const QImage whole = picture(1, 8);
        const QRect rowFour(0, 3 * PlanGrid::RowHeight, size.width(), PlanGrid::RowHeight);
        QCOMPARE(picture(4, 4).copy(rowFour), whole.copy(rowFour));
        const QImage shown = plan.grab();
        QCOMPARE(test::differingPixels(cellByCellPicture(plan.grid, shown), shown), 0);
    }

    // A predecessor moved: the arrow's old path through the rows between is
    // painted again, not only the row that changed.
    void aMovedEndRepaintsTheRowsBetween() {
        LinkedPlan plan(8);
        plan.grab();
        PaintCounter paints(plan.grid.viewport());
        plan.store.document().changeRow(1, [](PlanTable& table) {
            table.setCell(2, 1, QByteArray());
            table.setCell(5, 1, "255");
        });
        QApplication::processEvents();
        const QPoint crossed =
            plan.grid.viewport()->mapFrom(&plan.grid, QPoint(plan.arrowX(8), plan.rowMiddle(2)));
        QVERIFY(paints.regionOf(plan.grid.viewport()).contains(crossed));
    }
};

QTEST_MAIN(TestLinkArrows)
#include "tst_linkarrows.moc"
