// The fixed row marks the first day of each month and names the month.
#include "gridcells.h"
#include "gridfixture.h"
#include "planpainter.h"

#include <QRegularExpression>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

class TestMonthMarks : public QObject {
    Q_OBJECT

    // Pixels that differ between two strips of the same size.
    static int differences(const QImage& image, const QRect& strip, const QPoint& offset) {
        int count = 0;
        for (int x = strip.left(); x <= strip.right(); ++x) {
            for (int y = strip.top(); y <= strip.bottom(); ++y)
                count += image.pixel(x, y) != image.pixel(x + offset.x(), y + offset.y());
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void firstOfTheMonthIsMarked() {
        // Base 01.03.2021: day column 31 is 1 April, column 62 is 2 May.
        GridFixture f(8, 70);
        f.setTodayColumn(-100);
        const QImage image = f.grab();
        const QRect april = cellRect(f.grid, 31, 0);
        const QRect march = cellRect(f.grid, 20, 0);
        const QColor tick = f.grid.palette().color(QPalette::Dark);
        for (int y = april.top() + 1; y < april.bottom(); ++y)
            QCOMPARE(GridFixture::pixel(image, april.left(), y).rgb(), tick.rgb());
        // No tick inside the month.
        QVERIFY(GridFixture::pixel(image, march.left(), april.center().y()).rgb() != tick.rgb());
    }

    void monthIsNamedWhereThereIsRoom() {
        GridFixture f(8, 70);
        f.setTodayColumn(-100);
        const QImage image = f.grab();
        const QRect april = cellRect(f.grid, 31, 0);
        // "Apr. 2021" stands right of the tick; 14 days on, the row shows
        // only its section borders (at the same pixel phase).
        const QRect caption(april.left() + 3, april.top() + 2, 48, april.height() - 4);
        const QPoint plain(cellRect(f.grid, 45, 0).left() - april.left(), 0);
        QVERIFY(differences(image, caption, plain) > 20);
    }

    // The captions are a little smaller than the grid's font, whether that
    // font is sized in points (the screen) or in pixels (the export).
    void captionFontIsSmaller_data() {
        QTest::addColumn<QFont>("font");
        QFont points;
        points.setPointSizeF(10);
        QFont pixels;
        pixels.setPixelSize(20);
        QTest::newRow("points") << points;
        QTest::newRow("pixels") << pixels;
    }
    void captionFontIsSmaller() {
        QFETCH(QFont, font);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const QFont caption = captionFont(font);
        const QFontMetricsF full(font);
        const QFontMetricsF small(caption);
        QVERIFY2(small.height() < full.height() * 0.95 && small.height() > full.height() * 0.7,
                 qPrintable(
                     QStringLiteral("%1 px against %2 px").arg(small.height()).arg(full.height())));
    }

    // Today's stripe runs through the row, and a caption over it stays as
    // readable as anywhere else.
    void todaysMarkerKeepsTheCaptionReadable() {
        const auto grabWithToday = [](int todayColumn) {
            GridFixture f(8, 70);
            f.setTodayColumn(todayColumn);
            return std::pair{f.grab(), cellRect(f.grid, 33, 0)};
        };
        const auto [image, cell] = grabWithToday(33); // inside "Apr. 2021"
        const QImage elsewhere = grabWithToday(-100).first;
        const QColor marker(128, 0, 0);
        QCOMPARE(GridFixture::pixel(image, cell.center().x(), cell.top()), marker);
        QCOMPARE(GridFixture::pixel(image, cell.center().x(), cell.bottom()), marker);
        const QRect april = QRect(cell.left() - 2 * 8 + 3, cell.top() + 2, 48, cell.height() - 4);
        for (int y = april.top(); y <= april.bottom(); ++y) {
            for (int x = april.left(); x <= april.right(); ++x)
                QCOMPARE(image.pixel(x, y), elsewhere.pixel(x, y));
        }
    }
};

QTEST_MAIN(TestMonthMarks)
#include "tst_monthmarks.moc"
