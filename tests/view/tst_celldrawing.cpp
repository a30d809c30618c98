// What the plan grid paints: bars, today's marker and the row backgrounds,
// read back from the grid's pixels.
#include "gridcells.h"
#include "gridfixture.h"
#include "testpalettes.h"
#include "wcagcontrast.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QTest>

using namespace korvelund;
using korvelund::test::cellRect;
using korvelund::test::GridFixture;
using korvelund::test::highContrastBlack;
using korvelund::test::qt6ctDarker;
using korvelund::test::wcagContrast;

namespace {

// Colours are compared for exact equality, so a change to the grid's stripe colour has to be made
// here too. The stripe's contrast under other palettes is checked by ratio instead.
const QColor Marker(128, 0, 0);
// Expected on even rows under the default palette. Under the dark palettes the same rows must not
// have it.
const QColor Cream(255, 251, 240);

// Flips the low five bits of each channel, so the result stays within 0 to 255 and a second call
// restores the colour. Cream (255, 251, 240) becomes (224, 228, 239).
QColor xor31(const QColor& color) {
    return QColor(color.red() ^ 31, color.green() ^ 31, color.blue() ^ 31);
}

// The pixel columns of a cell that show `color` from its top to its bottom.
QList<int> fullHeightColumns(const QImage& image, const QRect& cell, const QColor& color) {
    // Positions count from the cell's left edge, so a result compares with range(2, 6) wherever
    // the cell lies in the image.
    QList<int> columns;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        // One differing pixel drops the whole column, so a stripe interrupted by a bar, a band or
        // a label's text is not reported.
        bool all = true;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            all = all && GridFixture::pixel(image, x, y) == color;
        if (all)
            columns << x - cell.left();
    }
    return columns;
}

// Counts exact matches with both outer edges included. A result equal to width times height
// therefore means a uniform area, and 0 means that the colour is absent.
int countPixels(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += GridFixture::pixel(image, x, y) == color ? 1 : 0;
    }
    return count;
}

// The end is exclusive: range(2, 6) gives 2, 3, 4, 5. The list is empty when `to` is not above
// `from`.
QList<int> range(int from, int to) {
    QList<int> values;
    for (int i = from; i < to; ++i)
        values << i;
    return values;
}

} // namespace

// Each test builds its own GridFixture, sets today's column, the cells and the cursor, and only
// then grabs the image, because later changes would not show in it. Expected pixels are located
// through cellRect. Qt Test feeds a test from the slot of the same name ending in _data and runs
// it once per row.
class TestCellDrawing : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so a default-constructed QLocale is German whatever the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Row 3 is odd and lies on the palette's base colour, row 4 is even and lies on cream, so both
    // backgrounds are covered.
    void barFillsTheCellBetweenTwoBackgroundRows_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("bar");
        QTest::newRow("red") << QByteArray("255") << 3 << QColor(255, 0, 0);
        QTest::newRow("black") << QByteArray("0") << 3 << QColor(0, 0, 0);
        QTest::newRow("leading zeros") << QByteArray("00255") << 3 << QColor(255, 0, 0);
        QTest::newRow("green byte") << QByteArray("65280") << 3 << QColor(0, 255, 0);
        QTest::newRow("blue byte") << QByteArray("16711680") << 3 << QColor(0, 0, 255);
        // The decimal number holds red in its lowest byte, then green, then blue: 8421376 is
        // 0x808000, so red is 0 and green and blue are 128.
        QTest::newRow("teal on a cream row") << QByteArray("8421376") << 4 << QColor(0, 128, 128);
    }
    void barFillsTheCellBetweenTwoBackgroundRows() {
        QFETCH(QByteArray, text);
        QFETCH(int, row);
        QFETCH(QColor, bar);
        GridFixture plan;
        // Keeps today's stripe off columns 4 to 6, where it would replace the bar's pixels.
        plan.setTodayColumn(15);
        // The checked column 5 has a bar day on either side, so the bar's two ends do not enter
        // the comparison.
        for (int col = 4; col <= 6; ++col)
            plan.setCell(col, row, text);
        const QImage image = plan.grab();
        const QColor background = row % 2 == 0 ? Cream : plan.grid.palette().color(QPalette::Base);

        // A colour with less than 3:1 against the row (lime on white) is
        // outlined along the bar's top and bottom in the text colour.
        const QColor edge =
            wcagContrast(bar, background) < 3.0 ? plan.grid.palette().color(QPalette::Text) : bar;
        const QRect cell = cellRect(plan.grid, 5, row);
        // The bands below are counted from both ends of the height, so the height is settled
        // first.
        QCOMPARE(cell.height(), PlanGrid::RowHeight);
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int dy = 0; dy < cell.height(); ++dy) {
                // From top to bottom a cell has two background lines, one edge line, the bar's
                // body, one edge line and two background lines. The edge differs from the body
                // only where the contrast with the row is too low.
                const bool band = dy < 2 || dy >= cell.height() - 2;
                const bool barEdge = dy == 2 || dy == cell.height() - 3;
                QCOMPARE(GridFixture::pixel(image, x, cell.top() + dy), band      ? background
                                                                        : barEdge ? edge
                                                                                  : bar);
            }
        }
    }

    // These texts show as text; the bar area keeps its background.
    void noBarForTextsThatAreNotDigitsAlone_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("minus") << QByteArray("-255");
        QTest::newRow("plus") << QByteArray("+255");
        QTest::newRow("letter") << QByteArray("12a");
        QTest::newRow("space before") << QByteArray(" 255");
        QTest::newRow("space after") << QByteArray("255 ");
        // Digits alone, yet still text: the length of the number matters as well as its
        // characters.
        QTest::newRow("12 digits") << QByteArray("123456789012");
        QTest::newRow("hex") << QByteArray("0x1F");
    }
    void noBarForTextsThatAreNotDigitsAlone() {
        QFETCH(QByteArray, text);
        // Days 24 pixels wide leave room for the text to be drawn and still cover less than half
        // of the area.
        GridFixture plan(24);
        plan.setTodayColumn(15);
        plan.setCell(5, 3, text);
        const QImage image = plan.grab();
        const QColor base = plan.grid.palette().color(QPalette::Base);
        // Leaves out the two lines at the top and bottom that stay background even with a bar, as
        // they would count in favour of "no bar".
        const QRect barArea = cellRect(plan.grid, 5, 3).adjusted(0, 2, 0, -2);
        const int backgroundPixels = countPixels(image, barArea, base);
        // A filled bar would leave hardly any background here, while a text leaves more than half.
        // The second check needs at least one other pixel, so a cell left blank fails too.
        QVERIFY2(backgroundPixels > barArea.width() * barArea.height() / 2,
                 qPrintable(QString::number(backgroundPixels)));
        QVERIFY2(backgroundPixels < barArea.width() * barArea.height(), "the text is not drawn");
    }

    void stripeInsetIsAQuarterOfTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withBar");
        QTest::addColumn<QList<int>>("stripe");
        // The inset on each side is the width divided by 4, rounded down. Width 5 gives 1 and
        // leaves columns 1 to 3; width 24 gives 6 and leaves 6 to 17. Widths 1 to 3 give 0, so the
        // stripe fills the cell and never vanishes.
        const struct {
            int width;
            QList<int> stripe;
        } cases[] = {{1, {0}},       {2, {0, 1}},      {3, {0, 1, 2}},    {4, {1, 2}},
                     {5, {1, 2, 3}}, {8, range(2, 6)}, {24, range(6, 18)}};
        for (const auto& c : cases) {
            for (bool withBar : {false, true}) {
                QTest::addRow("width %d%s", c.width, withBar ? " over a bar" : "")
                    << c.width << withBar << c.stripe;
            }
        }
    }
    void stripeInsetIsAQuarterOfTheWidth() {
        QFETCH(int, width);
        QFETCH(bool, withBar);
        QFETCH(QList<int>, stripe);
        GridFixture plan(width);
        plan.setTodayColumn(6);
        const QColor bar(0, 0, 255);
        // The bar runs on both sides of today's column 6, so the stripe has to cross the middle of
        // a bar.
        if (withBar) {
            for (int col = 5; col <= 7; ++col)
                plan.setCell(col, 3, "16711680");
        }
        const QImage image = plan.grab();
        const QRect cell = cellRect(plan.grid, 6, 3);
        // The expected stripe is derived from the width, so the column must really have it.
        QCOMPARE(cell.width(), width);
        QCOMPARE(fullHeightColumns(image, cell, Marker), stripe);

        // Beside the stripe the cell looks as it would on any other day.
        const QColor base = plan.grid.palette().color(QPalette::Base);
        // For widths 1 to 3 the stripe covers all columns and nothing is left to compare.
        for (int dx = 0; dx < width; ++dx) {
            if (stripe.contains(dx))
                continue;
            QCOMPARE(GridFixture::pixel(image, cell.left() + dx, cell.top() + 1), base);
            QCOMPARE(GridFixture::pixel(image, cell.left() + dx, cell.top() + 9),
                     withBar ? bar : base);
        }
    }

    void stripeRunsThroughEveryRowOfTodaysColumn() {
        GridFixture plan;
        plan.setTodayColumn(10);
        plan.setCell(10, 5, "255");
        plan.setCell(0, 5, "Gruppe|Auftrag (11.03.2021 - 12.03.2021)");
        const QImage image = plan.grab();
        // Starts at 0, so the date row is included. Row 5 adds a bar beneath the stripe.
        for (int row = 0; row < GridFixture::Rows; ++row) {
            const QRect cell = cellRect(plan.grid, 10, row);
            QCOMPARE(cell.height(), PlanGrid::RowHeight);
            QCOMPARE(fullHeightColumns(image, cell, Marker), range(2, 6));
            for (int col : {9, 11})
                QCOMPARE(countPixels(image, cellRect(plan.grid, col, row), Marker), 0);
        }
    }

    void stripeLiesOverTheLabelsWhenTodayIsTheBaseDate() {
        GridFixture plan;
        plan.setTodayColumn(0);
        plan.setCell(0, 3, "Maschine 1|Gehäuse links (05.03.2021 - 09.03.2021)");
        const QImage image = plan.grab();
        for (int row = 0; row < GridFixture::Rows; ++row) {
            const QRect cell = cellRect(plan.grid, 0, row);
            QCOMPARE(cell.width(), GridFixture::LabelWidth);
            // The quarter rule applies to the label column as well: an inset of 25 leaves 25 to
            // 74. Full height in row 3 means that the label's text does not show through.
            QCOMPARE(fullHeightColumns(image, cell, Marker), range(25, 75));
        }
        QCOMPARE(countPixels(image, cellRect(plan.grid, 1, 3), Marker), 0);
    }

    void noStripeWhenTodayIsOutsideThePlan_data() {
        QTest::addColumn<int>("todayColumn");
        QTest::addColumn<bool>("marked");
        QTest::newRow("day before the base date") << -1 << false;
        // The conversion gives the data row a plain int, the type its column was added with; Qt
        // Test insists on matching types.
        QTest::newRow("one past the last column") << int(GridFixture::Cols) << false;
        QTest::newRow("far ahead") << 1000 << false;
        // The counterpart to the other rows: it shows that the marker colour is found when today
        // is inside the plan.
        QTest::newRow("last column") << GridFixture::Cols - 1 << true;
    }
    void noStripeWhenTodayIsOutsideThePlan() {
        QFETCH(int, todayColumn);
        QFETCH(bool, marked);
        GridFixture plan;
        plan.setTodayColumn(todayColumn);
        const QImage image = plan.grab();
        QCOMPARE(countPixels(image, image.rect(), Marker) > 0, marked);
    }

    void rowBackgrounds_data() {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QPoint>("cell");
        // A name instead of a colour, because the palette is read from the grid, which exists only
        // once the test runs.
        QTest::addColumn<QString>("expected");
        QTest::newRow("even row") << QPoint(1, 1) << QPoint(5, 2) << "cream";
        QTest::newRow("odd row") << QPoint(1, 1) << QPoint(5, 3) << "base";
        QTest::newRow("last row") << QPoint(1, 1) << QPoint(5, 11) << "base";
        QTest::newRow("current odd row") << QPoint(1, 1) << QPoint(5, 1) << "base^31";
        QTest::newRow("current even row") << QPoint(5, 4) << QPoint(7, 4) << "cream^31";
        // Row 1 is inverted while the cursor is on it, and has to show its plain colour when the
        // cursor is on row 4.
        QTest::newRow("row left by the cursor") << QPoint(5, 4) << QPoint(7, 1) << "base";
        QTest::newRow("cursor cell on row 1") << QPoint(1, 1) << QPoint(1, 1) << "highlight";
        QTest::newRow("cursor cell on row 4") << QPoint(5, 4) << QPoint(5, 4) << "highlight";
    }
    void rowBackgrounds() {
        QFETCH(QPoint, cursor);
        QFETCH(QPoint, cell);
        QFETCH(QString, expected);
        GridFixture plan;
        plan.setTodayColumn(15);
        plan.grid.setCurrentCell(cursor.x(), cursor.y());
        const QPalette palette = plan.grid.palette();
        const QColor base = palette.color(QPalette::Base);
        // Any name other than the four listed selects the highlight colour, so a new kind of
        // expectation needs its own branch.
        const QColor color = expected == "cream"      ? Cream
                             : expected == "cream^31" ? xor31(Cream)
                             : expected == "base"     ? base
                             : expected == "base^31"  ? xor31(base)
                                                      : palette.color(QPalette::Highlight);
        const QImage image = plan.grab();
        const QRect rect = cellRect(plan.grid, cell.x(), cell.y());
        // The cells are empty and today is in column 15, so the one colour must fill the rectangle
        // to its last pixel.
        QCOMPARE(countPixels(image, rect, color), rect.width() * rect.height());
    }

    // A dark or high-contrast desktop reaches the grid: its rows alternate
    // in the palette's colours (no cream between dark rows), a black bar
    // gets an outline that stands out, today's stripe keeps 3:1 on both rows.
    void theDesktopsPaletteReachesTheGrid_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("qt6ct darker") << qt6ctDarker();
        QTest::newRow("high contrast") << highContrastBlack();
    }
    void theDesktopsPaletteReachesTheGrid() {
        QFETCH(QPalette, palette);
        const QPalette before = QApplication::palette();
        // Set before the fixture exists, so the grid is built under the new palette. The inner
        // block ends the fixture's life before the old palette returns.
        QApplication::setPalette(palette);
        {
            GridFixture plan(8);
            plan.setTodayColumn(10);
            for (int col = 2; col <= 6; ++col)
                plan.setCell(col, 3, "0");
            // Moves the cursor row's inverted colours and the highlight away from rows 2 and 3,
            // which are compared below.
            plan.grid.setCurrentCell(15, 6);
            const QImage image = plan.grab();
            // Reads the cell's top line, which stays background even above a bar, so the row's
            // colour can be sampled in any column but today's.
            const auto band = [&](int col, int row) {
                const QRect cell = cellRect(plan.grid, col, row);
                return GridFixture::pixel(image, cell.center().x(), cell.top());
            };
            const QColor base = palette.color(QPalette::Base);
            // Tuesday 9 March 2021 (column 8) is a working day.
            QCOMPARE(band(8, 3), base);
            QVERIFY(band(8, 2) != Cream);
            QVERIFY(band(8, 2) != base);
            QVERIFY(wcagContrast(band(8, 2), palette.color(QPalette::Text)) >= 4.5);
            // The black bar: its top edge against the row above it.
            const QRect bar = cellRect(plan.grid, 4, 3);
            // Offsets 1 and 2 lie on either side of the boundary: the last line of the background
            // band and the bar's first line, where the outline is.
            QVERIFY(wcagContrast(GridFixture::pixel(image, bar.center().x(), bar.top() + 2),
                                 GridFixture::pixel(image, bar.center().x(), bar.top() + 1)) >=
                    3.0);
            // Supplies only the horizontal position; the loop takes the height from each row.
            // Column 8 gives the same row's colour without the stripe.
            const QRect today = cellRect(plan.grid, 10, 2);
            for (int row : {2, 3})
                QVERIFY(wcagContrast(GridFixture::pixel(image, today.center().x(),
                                                        cellRect(plan.grid, 10, row).top()),
                                     band(8, row)) >= 3.0);
        }
        QApplication::setPalette(before);
    }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCellDrawing)
#include "tst_celldrawing.moc"
