// The date row above the plan: what stays on screen after a cursor move is
// what a repaint of the whole row draws.
#include "gridcells.h"
#include "gridfixture.h"
#include "pixelcompare.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// The date row as it is on screen now, from the window's backing store
// (grab() would paint it afresh).
QImage dateRowOnScreen(PlanGrid& grid) {
    QApplication::processEvents();
    const QRect row = grid.horizontalHeader()->geometry();
    QWindow* window = grid.windowHandle();
    return window->screen()
        ->grabWindow(grid.winId(), row.x(), row.y(), row.width(), row.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage dateRowRepainted(PlanGrid& grid) {
    const QRect row = grid.horizontalHeader()->geometry();
    return grid.grab(row).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestDateRow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void cursorMovesLeaveTheRowAsARepaintDraws_data() {
        // Base 01.03.2021: column 31 is 1 April, column 36 Monday 5 April
        // (KW 14); a few neighbouring cells are clicked in turn.
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("fromColumn");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("month name, 8 px, keys") << 8 << 31 << 35 << false;
        QTest::newRow("month name, 8 px, clicks") << 8 << 31 << 35 << true;
        QTest::newRow("week number, 8 px") << 8 << 36 << 41 << true;
        QTest::newRow("week number, 12 px") << 12 << 36 << 42 << true;
        QTest::newRow("month name, 5 px") << 5 << 31 << 40 << true;
        QTest::newRow("backwards over a month start, 8 px") << 8 << 34 << 28 << false;
        QTest::newRow("24 px") << 24 << 3 << 9 << true;
    }
    void cursorMovesLeaveTheRowAsARepaintDraws() {
        QFETCH(int, dayWidth);
        QFETCH(int, fromColumn);
        QFETCH(int, toColumn);
        QFETCH(bool, byMouse);
        GridFixture f(dayWidth, 70);
        f.setTodayColumn(-100);
        f.grid.setCalendarShown(true);
        f.grid.horizontalScrollBar()->setValue(0);
        f.grid.setCurrentCell(fromColumn, f.grid.currentCell().y());
        QApplication::processEvents();
        f.grid.update();
        f.grid.horizontalHeader()->viewport()->update();
        QApplication::processEvents();
        QCOMPARE(differingPixels(dateRowOnScreen(f.grid), dateRowRepainted(f.grid)), 0);

        const int step = toColumn > fromColumn ? 1 : -1;
        for (int col = fromColumn + step; col != toColumn + step; col += step) {
            if (byMouse)
                QTest::mouseClick(
                    f.grid.viewport(), Qt::LeftButton, {},
                    f.grid.viewport()->mapFrom(&f.grid, cellRect(f.grid, col, 2).center()));
            else
                QTest::keyClick(&f.grid, step > 0 ? Qt::Key_Right : Qt::Key_Left);
            QApplication::processEvents();
            QCOMPARE(f.grid.currentCell().x(), col);
            const QImage shown = dateRowOnScreen(f.grid);
            QVERIFY(!shown.isNull());
            QCOMPARE(differingPixels(shown, dateRowRepainted(f.grid)), 0);
        }
    }

    // Today's stripe runs under the month names and week numbers: every
    // pixel of a caption is drawn as on any other day.
    void todayKeepsTheCaptionsReadable_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("todayColumn");
        // Base 01.03.2021: column 31 is 1 April, 36 Monday 5 April (KW 14).
        QTest::newRow("under a month name, 8 px") << 8 << 33;
        QTest::newRow("under a month name, 24 px") << 24 << 31;
        QTest::newRow("under a week number, 16 px") << 16 << 36;
        QTest::newRow("under a week number, 24 px") << 24 << 36;
    }
    void todayKeepsTheCaptionsReadable() {
        QFETCH(int, dayWidth);
        QFETCH(int, todayColumn);
        const auto dateRowWithToday = [dayWidth, todayColumn](int today) {
            GridFixture f(dayWidth, 70);
            f.setTodayColumn(today);
            f.grid.setCalendarShown(true);
            f.grid.horizontalScrollBar()->setValue(
                cellRect(f.grid, todayColumn, 0).left() > 700 ? todayColumn * dayWidth - 300 : 0);
            QApplication::processEvents();
            return std::pair{f.grab(), cellRect(f.grid, todayColumn, 0)};
        };
        const auto [image, cell] = dateRowWithToday(todayColumn);
        const QImage elsewhere = dateRowWithToday(-100).first;
        const QColor marker(128, 0, 0);
        int captionPixels = 0;
        int markerPixels = 0;
        for (int y = cell.top(); y < cell.top() + PlanGrid::RowHeight; ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                markerPixels += GridFixture::pixel(image, x, y) == marker;
                if (qGray(elsewhere.pixel(x, y)) >= 140)
                    continue;
                ++captionPixels;
                QCOMPARE(GridFixture::pixel(image, x, y), GridFixture::pixel(elsewhere, x, y));
            }
        }
        QVERIFY2(captionPixels > 3, "no caption over today's column");
        QVERIFY(markerPixels > 0);
        // Below the captions the stripe (or today's number box) goes on.
        int markerBelow = 0;
        for (int y = cell.top() + PlanGrid::RowHeight; y <= cell.bottom(); ++y)
            markerBelow += GridFixture::pixel(image, cell.center().x(), y) == marker;
        QVERIFY(cell.height() <= PlanGrid::RowHeight + 1 || markerBelow > 0);
    }

    // The row keeps its captions laid out between paints: after other day
    // widths and a scroll over month changes it draws what a row painting
    // for the first time draws.
    void keptCaptionsDrawAsAFreshRow_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("scrollToColumn");
        // Base 01.03.2021: column 31 is 1 April, 61 1 May, 92 1 June.
        QTest::newRow("1 px") << 1 << 0;
        QTest::newRow("8 px, April to May") << 8 << 40;
        QTest::newRow("16 px, over 1 May") << 16 << 55;
        QTest::newRow("24 px, over 1 April") << 24 << 26;
        QTest::newRow("24 px, over 1 June") << 24 << 85;
    }
    void keptCaptionsDrawAsAFreshRow() {
        QFETCH(int, dayWidth);
        QFETCH(int, scrollToColumn);
        const auto show = [&](GridFixture& f) {
            f.grid.setDayColumnWidth(dayWidth);
            QApplication::processEvents();
            f.grid.horizontalScrollBar()->setValue(scrollToColumn * dayWidth);
            QApplication::processEvents();
        };
        GridFixture used(24, 120);
        used.setTodayColumn(-100);
        used.grid.setCalendarShown(true);
        for (const int width : {24, 16, 8, 24}) {
            used.grid.setDayColumnWidth(width);
            for (const int column : {0, 30, 60, 90}) {
                used.grid.horizontalScrollBar()->setValue(column * width);
                QApplication::processEvents();
            }
        }
        show(used);
        const QImage kept = dateRowOnScreen(used.grid);

        GridFixture fresh(dayWidth, 120);
        fresh.setTodayColumn(-100);
        fresh.grid.setCalendarShown(true);
        show(fresh);
        const QImage drawnFresh = dateRowOnScreen(fresh.grid);
        QCOMPARE(kept.size(), drawnFresh.size());
        QCOMPARE(differingPixels(kept, drawnFresh), 0);
        // At 16 px and more the day numbers and letters show (dark pixels
        // below the month line); at 1 px only the month names.
        const QRect below(0, PlanGrid::RowHeight + 1, kept.width(),
                          kept.height() - PlanGrid::RowHeight - 2);
        int dark = 0;
        for (int y = below.top(); y <= below.bottom(); ++y) {
            for (int x = below.left(); x <= below.right(); ++x)
                dark += qGray(kept.pixel(x, y)) < 100;
        }
        QCOMPARE(dark > 0, dayWidth >= 16);
    }
};

QTEST_MAIN(TestDateRow)
#include "tst_daterow.moc"
