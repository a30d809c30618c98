// The mark along the top of clashing bars stands out on every bar colour of
// the palette and on the row behind it.
#include "gridcells.h"
#include "gridfixture.h"
#include "ordercolors.h"
#include "paintcounter.h"

#include <QHeaderView>
#include <QTest>

#include <cmath>

using namespace korvelund;
using namespace korvelund::test;

namespace {

double luminance(QColor color) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of `area` has against `against`.
double bestContrast(const QImage& image, const QRect& area, QColor against) {
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(GridFixture::pixel(image, x, y), against));
    }
    return best;
}

} // namespace

class TestClashMark : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void standsOutOnEveryBarColour_data() {
        QTest::addColumn<int>("colorIndex");
        QTest::addColumn<int>("dayWidth");
        for (int width : {2, 8, 24}) {
            for (size_t i = 0; i < orderColors().size(); ++i)
                QTest::addRow("%s, %d px", orderColors()[i].identifier, width) << int(i) << width;
        }
    }
    void standsOutOnEveryBarColour() {
        QFETCH(int, colorIndex);
        QFETCH(int, dayWidth);
        const OrderColor& color = orderColors()[size_t(colorIndex)];
        const QColor barColor(color.red, color.green, color.blue);
        GridFixture plan(dayWidth);
        plan.setTodayColumn(-100);
        // Row 2 runs on columns 3..8 in the colour, row 5 on 7..12 in the
        // same group: they clash on 7 and 8.
        plan.table.setCell(0, 2, "Maschine 1|Welle (x)");
        plan.table.setCell(0, 5, "Maschine 1|Deckel (x)");
        for (int col = 3; col <= 8; ++col)
            plan.table.setCell(col, 2, QByteArray::number(color.code()));
        for (int col = 7; col <= 12; ++col)
            plan.table.setCell(col, 5, QByteArray::number(orderColors()[7].code()));
        plan.apply();
        plan.grid.setCurrentCell(plan.grid.currentCell().x(),
                                 9); // the cursor row's highlight stays away
        const QImage image = plan.grab();

        const QRect first = cellRect(plan.grid, 7, 2);
        const QRect last = cellRect(plan.grid, 8, 2);
        const QRect mark(first.left(), first.top(), last.right() - first.left() + 1, 2);
        QCOMPARE(GridFixture::pixel(image, first.center().x(), first.center().y()), barColor);
        // Against the bar below it and against the row beside it.
        const QColor row = GridFixture::pixel(image, cellRect(plan.grid, 15, 2).center().x(),
                                              cellRect(plan.grid, 15, 2).center().y());
        QVERIFY2(bestContrast(image, mark, barColor) >= 3.0,
                 qPrintable(QString::number(bestContrast(image, mark, barColor))));
        QVERIFY(bestContrast(image, mark, row) >= 3.0);
        // A day without a clash has no mark.
        const QRect plainTop(cellRect(plan.grid, 4, 2).left(), first.top(), dayWidth, 2);
        QCOMPARE(bestContrast(image, plainTop, row), 1.0);
    }

    // A row changed in place repaints itself and the rows whose marks it
    // changed (their days and their labels' clash counts), no other row.
    void aChangedRowRepaintsTheRowsItsClashesTouch_data() {
        QTest::addColumn<int>("fifthFirst"); // row 5 before the change
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("first"); // its days after the change
        QTest::addColumn<QList<int>>("repainted");
        QTest::addRow("a clash ends") << 7 << 5 << 10 << QList<int>{2, 5};
        QTest::addRow("a clash begins") << 10 << 5 << 7 << QList<int>{2, 5};
        QTest::addRow("no clash before or after") << 10 << 5 << 11 << QList<int>{5};
        QTest::addRow("another group on the same days") << 10 << 8 << 3 << QList<int>{8};
    }
    void aChangedRowRepaintsTheRowsItsClashesTouch() {
        QFETCH(int, fifthFirst);
        QFETCH(int, changed);
        QFETCH(int, first);
        QFETCH(QList<int>, repainted);
        GridFixture plan(8);
        const auto order = [&](int row, const QByteArray& label, int from) {
            plan.table.setCell(0, row, label);
            for (int col = 1; col < plan.table.colCount(); ++col)
                plan.table.setCell(col, row, col >= from && col < from + 6 ? "255" : "");
        };
        order(2, "Maschine 1|Welle (x)", 3);
        order(5, "Maschine 1|Deckel (x)", fifthFirst);
        order(8, "Maschine 2|Boden (x)", 14);
        plan.apply();
        plan.grid.setCurrentCell(plan.grid.currentCell().x(), 10);
        plan.grab(); // everything painted, the clashes found
        QWidget* cells = plan.grid.viewport();
        QWidget* labels = plan.grid.verticalHeader()->viewport();
        PaintCounter paints;
        paints.watch(cells);
        paints.watch(labels);

        order(changed, plan.table.cell(0, changed), first);
        plan.store.document().changeRow(changed, [&](PlanTable& shown) {
            shown.setRowCells(changed, plan.table.rowCells(changed));
        });
        QApplication::processEvents();

        for (int row = 1; row < GridFixture::Rows; ++row) {
            const QRect band = cellRect(plan.grid, 1, row);
            const int y = cells->mapFrom(&plan.grid, band.center()).y();
            const QRect cellsRow(0, y - band.height() / 2 + 1, cells->width(), band.height() - 2);
            const QRect labelRow(0, cellsRow.y(), labels->width(), cellsRow.height());
            const bool wanted = repainted.contains(row);
            QVERIFY2(paints.regionOf(cells).intersects(cellsRow) == wanted,
                     qPrintable(QStringLiteral("days of row %1").arg(row)));
            QVERIFY2(paints.regionOf(labels).intersects(labelRow) == wanted,
                     qPrintable(QStringLiteral("label of row %1").arg(row)));
        }
    }
};

QTEST_MAIN(TestClashMark)
#include "tst_clashmark.moc"
