// The grid paints its day cells in runs. These tests hold the runs to the
// picture drawn cell by cell (cellbycell.h), pixel for pixel, and check what
// a repaint reads and touches.
#include "cellbycell.h"
#include "gridcells.h"
#include "gridfixture.h"
#include "paintcounter.h"
#include "paintsettle.h"
#include "pixelcompare.h"
#include "plandocument.h"
#include "planlook.h"
#include "planpainter.h"

#include <QApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>

using namespace korvelund;
using korvelund::test::cellByCellPicture;
using korvelund::test::cellRect;
using korvelund::test::GridFixture;
using korvelund::test::PaintCounter;

namespace {

constexpr int Cols = 60;

// Orders cut at both ends of the plan, two runs in one row, a clash, a
// text that draws no bar and free rows between.
void fillPlan(GridFixture& plan) {
    const auto order = [&](int row, const QByteArray& label, int first, int last,
                           const QByteArray& code) {
        plan.table.setCell(0, row, label);
        for (int col = first; col <= last; ++col)
            plan.table.setCell(col, row, code);
    };
    order(1, "Maschine 1|Beginnt vor dem Plan (01.01.2021 - 05.03.2021)", 1, 4, "255");
    order(2, "Maschine 2|Endet nach dem Plan (20.04.2021 - 01.06.2021)", 50, Cols - 1, "32768");
    order(3, "Maschine 1|Zwei Stücke (03.03.2021 - 10.03.2021)", 2, 9, "16711680");
    order(3, "Maschine 1|Zwei Stücke (03.03.2021 - 10.03.2021)", 14, 20, "16711680");
    order(5, "Maschine 3|Schwarz (10.03.2021 - 30.03.2021)", 9, 29, "0");
    plan.table.setCell(7, 6, "12a");
    plan.table.setCell(8, 6, "-255");
    order(8, "Maschine 3|Bunt (05.03.2021 - 07.03.2021)", 4, 5, "65535");
    order(8, "Maschine 3|Bunt (05.03.2021 - 07.03.2021)", 6, 7, "00255");
    plan.apply();
}

// Fusion, with a line across the top of a view's frame while it has the focus.
class FocusFrameStyle : public QProxyStyle {
public:
    static inline const QColor Mark{255, 0, 255};
    FocusFrameStyle()
        : QProxyStyle(QStringLiteral("Fusion")) {}
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ShapedFrame && option->state.testFlag(State_HasFocus))
            painter->fillRect(
                QRect(option->rect.left(), option->rect.top(), option->rect.width(), 1), Mark);
    }
};

} // namespace

class TestRunPainting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void runsLookExactlyLikeCells_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("today");
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<int>("scroll");
        for (int width : {1, 2, 8, 24}) {
            for (bool calendar : {false, true}) {
                const char* look = calendar ? ", calendar" : "";
                QTest::addRow("width %d, today inside%s", width, look)
                    << width << 6 << calendar << 0;
                QTest::addRow("width %d, today on a bar%s", width, look)
                    << width << 16 << calendar << 0;
                QTest::addRow("width %d, today before the plan%s", width, look)
                    << width << -3 << calendar << 0;
                QTest::addRow("width %d, today after the plan%s", width, look)
                    << width << Cols + 5 << calendar << 0;
            }
            // Scrolled so that the first visible column is cut.
            QTest::addRow("width %d, scrolled", width)
                << width << 40 << true << width * 30 + width / 2;
        }
    }
    void runsLookExactlyLikeCells() {
        QFETCH(int, width);
        QFETCH(int, today);
        QFETCH(bool, calendar);
        QFETCH(int, scroll);
        GridFixture plan(width, Cols);
        plan.grid.setCalendarShown(calendar);
        plan.setTodayColumn(today);
        fillPlan(plan);
        plan.grid.setCurrentCell(15, 3);
        QApplication::processEvents();
        plan.grid.horizontalScrollBar()->setValue(scroll);

        const QImage runs = plan.grab();
        const QImage cells = cellByCellPicture(plan.grid, runs);
        for (int y = 0; y < runs.height(); ++y) {
            for (int x = 0; x < runs.width(); ++x) {
                if (runs.pixel(x, y) != cells.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
            }
        }
        // The plan is really on the picture.
        const QRect bar = cellRect(plan.grid, 15, 3);
        if (scroll == 0)
            QCOMPARE(GridFixture::pixel(runs, bar.left(), bar.center().y()),
                     today == 15 ? QColor(128, 0, 0) : QColor(0, 0, 255));
    }

    // What the plan knows of its orders painted in runs: the finished part
    // of a bar in two runs, a finished order struck through, due dates on
    // and beside bars, under today's stripe, exactly as the cells drawn one
    // by one with the painter's marks over them.
    void marksInRunsLookExactlyLikeCells_data() {
        QTest::addColumn<int>("width");
        for (int width : {1, 8, 24})
            QTest::addRow("width %d", width) << width;
    }
    void marksInRunsLookExactlyLikeCells() {
        QFETCH(int, width);
        GridFixture plan(width, Cols);
        plan.grid.setCalendarShown(true);
        plan.setTodayColumn(16);
        fillPlan(plan);
        PlanDocument& document = plan.store.document();
        const auto know = [&](int row, int progress, int dueColumn) {
            OrderAttributes known;
            known.progress = progress;
            if (dueColumn > 0)
                known.dueDate = dateOfColumn(plan.base(), dueColumn);
            document.setAttributes(document.orderId(row), known);
        };
        know(3, 60, 20); // two runs, due on its last day
        know(5, 100, 0); // done
        know(1, 30, 12); // cut at the plan's start, due after it
        know(8, 0, 5);   // two colours, due on its second day
        QApplication::processEvents();

        const QImage runs = plan.grab();
        QCOMPARE(test::differingPixels(cellByCellPicture(plan.grid, runs), runs), 0);
        // The marks are on the picture: the finished shade of the done bar.
        const QRect done = cellRect(plan.grid, 20, 5);
        const PlanLook look = PlanLook::fromPalette(plan.grid.palette());
        QCOMPARE(GridFixture::pixel(runs, done.left(), done.top() + 4),
                 look.finishedShade(QColor(0, 0, 0)));
    }

    // "Today" costs a clock read per paint, not one per cell.
    void aRepaintReadsTheClockOnce_data() {
        QTest::addColumn<QString>("part");
        QTest::newRow("day cells") << "viewport";
        QTest::newRow("fixed row") << "horizontal header";
        QTest::newRow("label column") << "vertical header";
    }
    void aRepaintReadsTheClockOnce() {
        QFETCH(QString, part);
        GridFixture plan(1, Cols);
        fillPlan(plan);
        plan.grid.setCalendarShown(true);
        QApplication::processEvents();
        QWidget* widget = part == "viewport"            ? plan.grid.viewport()
                          : part == "horizontal header" ? plan.grid.horizontalHeader()->viewport()
                                                        : plan.grid.verticalHeader()->viewport();
        PaintCounter counter;
        int reads = 0;
        plan.store.setClock([&] {
            ++reads;
            return plan.base().addDays(6);
        });
        // A repaint may bring other parts of the grid along; each paint of
        // any part reads the clock once.
        const QList<QWidget*> parts = plan.grid.findChildren<QWidget*>();
        for (QWidget* each : parts)
            counter.watch(each);
        widget->repaint();
        counter.stop();
        QVERIFY(counter.paints >= 1);
        QCOMPARE(reads, counter.paints);
    }

    // A cursor move repaints the row it leaves and the row it reaches.
    void cursorMoveRepaintsTwoRows_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<int>>("repainted");
        QTest::newRow("down three rows") << QPoint(5, 2) << QPoint(5, 5) << QList<int>{2, 5};
        QTest::newRow("along the row") << QPoint(5, 4) << QPoint(9, 4) << QList<int>{4};
    }
    void cursorMoveRepaintsTwoRows() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QList<int>, repainted);
        GridFixture plan(8, Cols);
        plan.grid.setCurrentCell(from.x(), from.y());
        QApplication::processEvents();

        PaintCounter spy(plan.grid.viewport());
        plan.grid.setCurrentCell(to.x(), to.y());
        QApplication::processEvents();
        spy.stop();

        for (int row = 1; row < GridFixture::Rows; ++row) {
            const QRect cell = cellRect(plan.grid, 10, row);
            const QPoint inViewport = plan.grid.viewport()->mapFrom(&plan.grid, cell.center());
            QCOMPARE(spy.regionOf(plan.grid.viewport()).contains(inViewport),
                     repainted.contains(row));
        }
    }

    // Losing and taking the focus repaints the grid's frame where the style
    // draws it otherwise with the focus, and nothing where the style draws it
    // alike (Fusion, two repaints per button click saved): never its cells,
    // never its scroll bars.
    void aFocusChangeRepaintsOnlyTheFrame_data() {
        QTest::addColumn<bool>("frameShowsFocus");
        QTest::newRow("a frame that shows the focus") << true;
        QTest::newRow("a frame drawn alike (Fusion)") << false;
    }
    void aFocusChangeRepaintsOnlyTheFrame() {
        QFETCH(bool, frameShowsFocus);
        FocusFrameStyle focusStyle;
        GridFixture plan(24, Cols);
        if (frameShowsFocus)
            plan.grid.setStyle(&focusStyle);
        plan.grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&plan.grid));
        plan.grid.setFocus();
        QTRY_VERIFY(plan.grid.hasFocus());
        QScrollBar* bar = plan.grid.horizontalScrollBar();
        QVERIFY(bar->isVisible());
        QApplication::processEvents();
        const QImage focused = plan.grab();
        plan.grid.clearFocus();
        const QImage unfocused = plan.grab();
        plan.grid.setFocus();
        QApplication::processEvents();

        PaintCounter count;
        for (QWidget* widget :
             {static_cast<QWidget*>(&plan.grid), plan.grid.viewport(), static_cast<QWidget*>(bar)})
            count.watch(widget);
        plan.grid.clearFocus();
        QApplication::processEvents();
        plan.grid.setFocus();
        QApplication::processEvents();
        count.stop();
        // The frame's top edge, where the focus style marks the focus.
        const QPoint edge(plan.grid.width() / 2, 0);
        QCOMPARE(GridFixture::pixel(focused, edge.x(), edge.y()) == FocusFrameStyle::Mark,
                 frameShowsFocus);
        QCOMPARE(GridFixture::pixel(unfocused, edge.x(), edge.y()) == FocusFrameStyle::Mark, false);
        if (frameShowsFocus) {
            QVERIFY(count.paintsOf(&plan.grid) > 0);
        } else {
            QCOMPARE(focused, unfocused); // nothing to repaint
            QCOMPARE(count.paintsOf(&plan.grid), 0);
        }
        QCOMPARE(count.paintsOf(plan.grid.viewport()), 0);
        QCOMPARE(count.paintsOf(bar), 0);
    }

    // A sort with both scroll bars shown repaints the rows and neither
    // scroll bar (the scroll area's layout would raise one over the other,
    // and both would repaint); what moves the scroll bars lays them out.
    void aSortRepaintsNoScrollBar() {
        GridFixture plan(8, Cols);
        fillPlan(plan);
        plan.grid.resize(420, 160);
        QVERIFY(test::waitForPaintsToSettle(50));
        QScrollBar* across = plan.grid.horizontalScrollBar();
        QScrollBar* down = plan.grid.verticalScrollBar();
        QVERIFY(across->isVisible() && down->isVisible());
        PaintCounter count;
        for (QWidget* widget : {static_cast<QWidget*>(&plan.grid), plan.grid.viewport(),
                                static_cast<QWidget*>(across), static_cast<QWidget*>(down)})
            count.watch(widget);
        plan.store.document().rearrangeRows({8, 6, 5, 3, 2, 1});
        QVERIFY(test::waitForPaintsToSettle(50));
        count.stop();
        QVERIFY(count.paintsOf(plan.grid.viewport()) > 0);
        QCOMPARE(count.paintsOf(across), 0);
        QCOMPARE(count.paintsOf(down), 0);
        QCOMPARE(count.paintsOf(&plan.grid), 0);
        // Wider days: the plan is longer, and the scroll bar says so.
        const int range = across->maximum();
        plan.grid.setDayColumnWidth(16);
        QApplication::processEvents();
        QCOMPARE(across->maximum(), range + (Cols - 1) * 8);
    }

    // The viewport paints without Qt's background fill: whatever lies beyond
    // the last row and the last day is painted in the base colour, and the
    // cells keep theirs (a bar's last day, a free cell).
    void theAreaBeyondThePlanIsPainted() {
        GridFixture plan(8, Cols);
        plan.grid.setCalendarShown(false);
        fillPlan(plan);
        QApplication::processEvents();
        const QImage image = plan.grab();
        const QColor base = plan.grid.palette().color(QPalette::Base);
        const QRect lastCell = cellRect(plan.grid, Cols - 1, GridFixture::Rows - 1);
        const QRect viewport(plan.grid.viewport()->mapTo(&plan.grid, QPoint(0, 0)),
                             plan.grid.viewport()->size());
        QVERIFY(lastCell.right() + 20 < viewport.right());
        QVERIFY(lastCell.bottom() + 20 < viewport.bottom());
        for (const QPoint& beyond : {QPoint(lastCell.right() + 1, viewport.top() + 1),
                                     QPoint(viewport.right() - 1, viewport.center().y()),
                                     QPoint(viewport.left() + 1, lastCell.bottom() + 1),
                                     QPoint(viewport.center().x(), viewport.bottom() - 1)})
            QCOMPARE(GridFixture::pixel(image, beyond.x(), beyond.y()), base);
        const QRect barEnd = cellRect(plan.grid, Cols - 1, 2);
        QCOMPARE(GridFixture::pixel(image, barEnd.right(), barEnd.center().y()), QColor(0, 128, 0));
    }

    // The export's picture: header, labels and cells where the layout says.
    void paintPlanPlacesCellsAtTheirColumns() {
        PlanTable table(Cols, 12);
        table.setCell(0, 4, "Maschine 1|Auftrag (05.03.2021 - 09.03.2021)");
        for (int col = 10; col <= 12; ++col)
            table.setCell(col, 4, "255");
        PlanPaintSettings settings;
        settings.baseDate = QDate(2021, 3, 1);
        settings.today = QDate(2021, 3, 12); // column 11
        settings.dayWidth = 6;
        settings.headerHeight = 30;
        settings.labelWidth = 120;
        QImage image(settings.labelWidth + 20 * settings.dayWidth,
                     settings.headerHeight + 8 * settings.rowHeight, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        paintPlan(painter, table, settings, 5, 24, 2, 9);
        painter.end();

        const auto at = [&](int col, int row, int dx, int dy) {
            return QColor(image.pixel(settings.labelWidth + (col - 5) * settings.dayWidth + dx,
                                      settings.headerHeight + (row - 2) * settings.rowHeight + dy));
        };
        const QColor cream(255, 251, 240);
        QCOMPARE(at(10, 4, 0, 9), QColor(255, 0, 0));
        QCOMPARE(at(12, 4, 5, 9), QColor(255, 0, 0));
        QCOMPARE(at(15, 4, 0, 9), cream); // an even row is cream
        QCOMPARE(at(10, 4, 0, 0), cream);
        QCOMPARE(at(9, 3, 0, 9), QColor(Qt::white));
        // Today's stripe: the middle of its column, through the rows and the
        // header (where the month name stands over it, at its top edge).
        QCOMPARE(QColor(image.pixel(settings.labelWidth + 6 * settings.dayWidth + 2, 0)),
                 QColor(128, 0, 0));
        QCOMPARE(at(11, 8, 2, 0), QColor(128, 0, 0));
        QCOMPARE(at(11, 8, 0, 0), cream);
        // Nothing outside the picture's own area stays unpainted.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(QColor(image.pixel(x, y)) != QColor(Qt::gray));
        }
    }
};

QTEST_MAIN(TestRunPainting)
#include "tst_runpainting.moc"
