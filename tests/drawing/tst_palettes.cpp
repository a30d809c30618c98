// The plan on light, dark and high-contrast palettes, measured in the pixels
// the painter draws: every colour's bar keeps 3:1 against its row (by an
// outline where its colour alone does not), today's stripe 3:1 against
// every row, free days stand off working days, a link's arrow keeps 3:1
// against the rows it crosses, the clash mark and the label's count stay
// readable, the orders' marks and the load strip keep 3:1 on dark palettes
// and are what they were first drawn as on the light one; and on the light
// palette the picture is the
// one drawn before dark palettes were supported, to the pixel, except where
// a bar lacked that contrast.
#include "datetext.h"
#include "groupload.h"
#include "loadstrip.h"
#include "orderlinks.h"
#include "ordermarks.h"
#include "paletteplan.h"
#include "progresspainter.h"
#include "testpalettes.h"
#include "wcagcontrast.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

QColor at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// A press's order (row 1, 2 March) that a paint order (row 3, 9 and 10
// March) follows, the free row 2 between them; the press is down for
// maintenance on 3 and 4 March (columns 2 and 3), 5 March (column 4) is a
// working day. The arrow runs along row 1 over the downtime, then down
// through row 2 onto the paint order's first day (column 8).
struct LinkedPalettePlan {
    static constexpr int Cols = 12;
    static constexpr int Rows = 4;
    static QDate base() { return QDate(2021, 3, 1); }

    LinkedPalettePlan()
        : table(Cols, Rows)
        , calendar(WorkCalendar::forPlan(pressDown(), base(), Cols)) {
        table.setCell(0, 1, "Presse|Deckel");
        table.setCell(1, 1, "255");
        table.setCell(0, 3, "Lack|Deckel");
        table.setCell(8, 3, "32768");
        table.setCell(9, 3, "32768");
        clashes = PlanClashes(table);
    }
    static CalendarSettings pressDown() {
        CalendarSettings settings;
        settings.closures = {{QDate(2021, 3, 3), QDate(2021, 3, 4), QStringLiteral("Wartung"),
                              QStringLiteral("Presse")}};
        return settings;
    }
    QImage dayCells(int dayWidth, const PlanLook& look) const {
        PlanPaintSettings paint;
        paint.baseDate = base();
        paint.today = base().addDays(100);
        paint.dayWidth = dayWidth;
        paint.workCalendar = &calendar;
        paint.links = &links;
        QImage image((Cols - 1) * dayWidth, (Rows - 1) * paint.rowHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        paintDayCells(painter, table, paint, look, clashes,
                      CellBlock{1, Cols - 1, 1, Rows - 1, QPoint(0, 0)});
        return image;
    }

    PlanTable table;
    WorkCalendar calendar;
    PlanClashes clashes;
    QList<RowLink> links{{1, 3}};
};

// The palette plan with what is known of its orders: each of the 16 colours
// half done (columns 3 to 7 of 3 to 12) and due on Saturday 13 March (its
// last day, column 12: the line at the bar's end); the black bar of row 17 done and due on Monday
// 15 March (column 14, past the bar: the line on the row itself); the yellow bar of row 18 and the
// current row's late (their last days lie before today and they are not done).
struct MarkedPalettePlan : PalettePlan {
    static constexpr int DueColumn = 12;
    static constexpr int RowDueColumn = 14;
    static constexpr int LateRow = ClashRow + 1;

    MarkedPalettePlan() {
        QMap<OrderId, OrderAttributes> known;
        for (int row = 1; row < Rows; ++row) {
            if (!table.isFreeRow(row))
                table.setOrderId(row, row);
        }
        for (int row = 1; row <= 16; ++row) {
            known[row].progress = 50;
            known[row].dueDate = dateOfColumn(base(), DueColumn);
        }
        known[ClashRow].progress = 100;
        known[ClashRow].dueDate = dateOfColumn(base(), RowDueColumn);
        marks = OrderMarks(table, base(), known, today(), &calendar);
    }
    QImage markedCells(int dayWidth, PlanLook look) const {
        look.cursorColumn = CursorColumn;
        look.calendar = true;
        PlanPaintSettings paint = settings(dayWidth);
        paint.orderMarks = &marks;
        QImage image((Cols - 1) * dayWidth, (Rows - 1) * paint.rowHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        paintDayCells(painter, table, paint, look, clashes,
                      CellBlock{1, Cols - 1, 1, Rows - 1, QPoint(0, 0)});
        return image;
    }

    OrderMarks marks;
};

// Perceived distance of two colours (the sum over red, green and blue).
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The colour of the bar in plan row `row` of the palette plan.
QColor barColor(const PalettePlan& plan, int row, int col) {
    unsigned code = 0;
    if (!barColorOfText(plan.table.cell(col, row), &code))
        return {};
    return QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
}

} // namespace

class TestPalettes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The light palette the pictures before were drawn on.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    // The light palette draws what it always drew: pixels differ only on the
    // top, bottom and ends of a bar whose colour has less than 3:1 against
    // the day behind it (white, yellow, aqua, lime, silver on the light
    // rows; red and grey on a holiday), and there they are the text colour.
    void lightPaletteKeepsItsPicture_data() {
        QTest::addColumn<int>("width");
        for (int width : {1, 8, 24})
            QTest::addRow("%d px", width) << width;
    }
    void lightPaletteKeepsItsPicture() {
        QFETCH(int, width);
        const QImage before(
            QStringLiteral(KORVELUND_LIGHT_PICTURES "/daycells-%1px.png").arg(width));
        QVERIFY(!before.isNull());
        PalettePlan plan;
        const PlanLook look = PlanLook::fromPalette(lightPalette());
        const QImage now = plan.dayCells(width, look).convertToFormat(before.format());
        QCOMPARE(now.size(), before.size());
        const QColor outline = lightPalette().color(QPalette::Text);
        int outlined = 0;
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                if (now.pixel(x, y) == before.pixel(x, y))
                    continue;
                const int col = x / width + 1;
                const int row = y / PlanRowHeight + 1;
                const int dy = y % PlanRowHeight;
                const QColor bar = barColor(plan, row, col);
                const QString where =
                    QStringLiteral("(%1, %2) on cell %3, %4").arg(x).arg(y).arg(col).arg(row);
                QVERIFY2(bar.isValid() && dy >= 2 && dy <= PlanRowHeight - 3, qPrintable(where));
                // What lay behind the bar: the row's band below it, that day
                // (above it lies the clash mark on clashing days).
                const QColor behind = at(before, x, y - dy + PlanRowHeight - 1);
                QVERIFY2(wcagContrast(bar, behind) < 3.0, qPrintable(where));
                const bool edge =
                    dy == 2 || dy == PlanRowHeight - 3 ||
                    (x % width == 0 && !barColor(plan, row, col - 1).isValid()) ||
                    (x % width == width - 1 && !barColor(plan, row, col + 1).isValid());
                QVERIFY2(edge, qPrintable(where));
                QCOMPARE(at(now, x, y), outline);
                ++outlined;
            }
        }
        // The white bar on the cream row is outlined now (it was not to be seen).
        QVERIFY(outlined > 0);
        const QRect whiteBar = PalettePlan::cellRect(PalettePlan::FirstBar, 16, width);
        QCOMPARE(at(now, whiteBar.left(), whiteBar.top() + 2), outline);
        QCOMPARE(at(before, whiteBar.left(), whiteBar.top() + 2), QColor(Qt::white));
    }

    void contrasts_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<int>("width");
        const QList<std::pair<const char*, QPalette>> palettes{
            {"light", lightPalette()},
            {"qt6ct darker", qt6ctDarker()},
            {"high contrast", highContrastBlack()},
        };
        for (const auto& [name, palette] : palettes) {
            for (int width : {1, 8, 24})
                QTest::addRow("%s, %d px", name, width) << palette << width;
        }
    }

    // Every colour's bar keeps 3:1 against its row at its top, bottom and
    // ends, on every kind of day; today's stripe keeps 3:1 against every
    // row; weekend, holiday and closure stand off the working day; the
    // clash mark has a half with 3:1 against the row.
    void contrasts() {
        QFETCH(QPalette, palette);
        QFETCH(int, width);
        PalettePlan plan;
        const QImage image = plan.dayCells(width, PlanLook::fromPalette(palette));
        const int today = dayColumn(PalettePlan::base(), PalettePlan::today());

        const auto measure = [&](int row, int col) {
            const QRect cell = PalettePlan::cellRect(col, row, width);
            const QString where = QStringLiteral("row %1, column %2").arg(row).arg(col);
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const double top =
                    wcagContrast(at(image, x, cell.top() + 2), at(image, x, cell.top() + 1));
                const double bottom =
                    wcagContrast(at(image, x, cell.bottom() - 2), at(image, x, cell.bottom() - 1));
                QVERIFY2(top >= 3.0 && bottom >= 3.0,
                         qPrintable(where + QStringLiteral(": %1, %2").arg(top).arg(bottom)));
            }
        };
        for (int row = 1; row <= 16; ++row) {
            for (int col = PalettePlan::FirstBar; col <= PalettePlan::LastBar; ++col) {
                if (col != today)
                    measure(row, col);
            }
            // The bar's ends against the free days beside them, halfway down.
            const QRect first = PalettePlan::cellRect(PalettePlan::FirstBar, row, width);
            const QRect last = PalettePlan::cellRect(PalettePlan::LastBar, row, width);
            const int middle = first.center().y();
            QVERIFY2(wcagContrast(at(image, first.left(), middle),
                                  at(image, first.left() - 1, middle)) >= 3.0,
                     qPrintable(QString::number(row)));
            QVERIFY2(wcagContrast(at(image, last.right(), middle),
                                  at(image, last.right() + 1, middle)) >= 3.0,
                     qPrintable(QString::number(row)));
        }
        // The current row's bar, left of the cursor.
        for (int col = 1; col < PalettePlan::CursorColumn; ++col)
            measure(PalettePlan::CurrentRow, col);

        // Today's stripe against each row, beside it in the closure it lies in.
        for (int row = 1; row < PalettePlan::Rows; ++row) {
            const QRect stripe = PalettePlan::cellRect(today, row, width);
            const QRect beside = PalettePlan::cellRect(today - 1, row, width);
            const double ratio = wcagContrast(at(image, stripe.center().x(), stripe.top()),
                                              at(image, beside.center().x(), beside.top()));
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("row %1: %2").arg(row).arg(ratio)));
        }

        // Free days against the working Tuesday 9 March (column 8), in the
        // band below each bar and on the free rows.
        for (int row = 1; row < PalettePlan::Rows; ++row) {
            const auto band = [&](int col) {
                const QRect cell = PalettePlan::cellRect(col, row, width);
                return at(image, cell.center().x(), cell.bottom());
            };
            for (int col : {5, 7, 9}) {
                const double ratio = wcagContrast(band(col), band(8));
                QVERIFY2(ratio >= PlanLook::FreeDayContrast,
                         qPrintable(
                             QStringLiteral("row %1, column %2: %3").arg(row).arg(col).arg(ratio)));
            }
        }

        // The clash mark over columns 5 and 6 of row 17 against that row's
        // background there (free row 19 has the same).
        double best = 0;
        for (int col : {5, 6}) {
            const QRect cell = PalettePlan::cellRect(col, PalettePlan::ClashRow, width);
            const QColor row =
                at(image, cell.center().x(), PalettePlan::cellRect(col, 19, width).top());
            for (int x = cell.left(); x <= cell.right(); ++x)
                best = std::max(best, wcagContrast(at(image, x, cell.top()), row));
        }
        QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
    }

    // A link's arrow keeps 3:1 against the rows it crosses, over a downtime
    // too; a group's downtime stands off its working days in that group's
    // rows only. The light look draws them as they were first drawn: the
    // arrow in the text colour, the downtime in an orange tint.
    void arrowsAndDowntime_data() { contrasts_data(); }
    void arrowsAndDowntime() {
        QFETCH(QPalette, palette);
        QFETCH(int, width);
        const LinkedPalettePlan plan;
        const PlanLook look = PlanLook::fromPalette(palette);
        const QImage image = plan.dayCells(width, look);
        const auto cell = [&](int col, int row) {
            return QRect((col - 1) * width, (row - 1) * PlanRowHeight, width, PlanRowHeight);
        };
        const int middle = PlanRowHeight / 2;
        const int arrowX = cell(8, 1).left() + (width - 1) / 2;
        // Along row 1 over the downtime, against the row just above the line.
        for (int col : {2, 3, 4}) {
            const QRect day = cell(col, 1);
            const QColor arrow = at(image, day.center().x(), day.top() + middle);
            const double ratio = wcagContrast(arrow, at(image, day.center().x(), day.top() + 2));
            QVERIFY2(ratio >= PlanLook::ShapeContrast,
                     qPrintable(QStringLiteral("column %1: %2").arg(col).arg(ratio)));
            QCOMPARE(arrow, look.linkArrow);
        }
        // Down through the free row 2, against that row beside the line.
        const QColor down = at(image, arrowX, cell(8, 2).top() + middle);
        QCOMPARE(down, look.linkArrow);
        const double across =
            wcagContrast(down, at(image, cell(6, 2).center().x(), cell(6, 2).top() + middle));
        QVERIFY2(across >= PlanLook::ShapeContrast, qPrintable(QString::number(across)));

        // The press's downtime below the arrow, against its working Friday.
        const auto band = [&](int col, int row) {
            return at(image, cell(col, row).center().x(), cell(col, row).bottom());
        };
        for (int col : {2, 3}) {
            const double ratio = wcagContrast(band(col, 1), band(4, 1));
            QVERIFY2(ratio >= PlanLook::FreeDayContrast,
                     qPrintable(QStringLiteral("column %1: %2").arg(col).arg(ratio)));
            QCOMPARE(band(col, 1), look.freeDay(look.rowBackground(1), DayKind::Downtime));
            // The paint shop works on those days.
            QCOMPARE(band(col, 3), band(4, 3));
        }
        if (!look.isDark()) {
            QCOMPARE(look.linkArrow, palette.color(QPalette::Text));
            QCOMPARE(look.downtimeTint, QColor(230, 130, 0, 60));
        }
    }

    // The finished part of every colour's bar stands out from the rest of
    // it, a finished order's line from its shade; the due date's line keeps
    // 3:1 against its edges and against the row it lies on.
    void orderMarks_data() { contrasts_data(); }
    void orderMarks() {
        QFETCH(QPalette, palette);
        QFETCH(int, width);
        const MarkedPalettePlan plan;
        const PlanLook look = PlanLook::fromPalette(palette);
        const QImage image = plan.markedCells(width, look);
        const auto pixel = [&](int col, int row, int dy) {
            const QRect cell = PalettePlan::cellRect(col, row, width);
            return at(image, cell.center().x(), cell.top() + dy);
        };
        const int middle = PlanRowHeight / 2;
        for (int row = 1; row <= 16; ++row) {
            // Below the outline a light bar has along its top.
            const QColor finished = pixel(4, row, 4);
            const QColor open = pixel(9, row, 4);
            QCOMPARE(open, barColor(plan, row, 9));
            QVERIFY2(
                distance(finished, open) >= 100,
                qPrintable(
                    QStringLiteral("row %1: %2 on %3").arg(row).arg(finished.name(), open.name())));
        }
        const QColor done = pixel(4, PalettePlan::ClashRow, 4);
        const QColor struck = pixel(4, PalettePlan::ClashRow, middle);
        QVERIFY2(distance(struck, done) >= 150, qPrintable(struck.name() + " on " + done.name()));

        // The line is the last two pixels of the due day and the first of
        // the next, between an edge either side.
        const auto dueLine = [&](int row, int dueColumn) {
            const int end = PalettePlan::cellRect(dueColumn + 1, row, width).left();
            const int y = PalettePlan::cellRect(dueColumn, row, width).top() + middle;
            const QColor line = at(image, end - 1, y);
            QCOMPARE(line, look.dueMark);
            QCOMPARE(at(image, end, y), look.dueMark);
            for (int x : {end - 2, end + 1}) {
                const double ratio = wcagContrast(line, at(image, x, y));
                QVERIFY2(ratio >= PlanLook::ShapeContrast,
                         qPrintable(QStringLiteral("row %1: %2").arg(row).arg(ratio)));
            }
        };
        for (int row = 1; row <= 16; ++row)
            dueLine(row, MarkedPalettePlan::DueColumn);
        dueLine(PalettePlan::ClashRow, MarkedPalettePlan::RowDueColumn);
        // Against the row itself, on a working day beside it.
        const double onRow = wcagContrast(look.dueMark, pixel(18, PalettePlan::ClashRow, middle));
        QVERIFY2(onRow >= PlanLook::ShapeContrast, qPrintable(QString::number(onRow)));
        if (!look.isDark()) {
            QCOMPARE(look.dueMark, QColor(0, 70, 200));
            QCOMPARE(look.dueMarkEdge, QColor(Qt::white));
            QCOMPARE(look.finishedDark, QColor(Qt::black));
            QCOMPARE(look.finishedLight, QColor(Qt::white));
        }
    }

    // The late mark beside a label keeps 3:1 against the label column (and
    // its clash tint) on the dark palettes; the light one draws it as it
    // was first drawn.
    void lateMark_data() { labelsAndDateRow_data(); }
    void lateMark() {
        QFETCH(QPalette, palette);
        const PlanLook look = PlanLook::fromPalette(palette);
        const MarkedPalettePlan plan;
        PlanPaintSettings settings = plan.settings(24);
        settings.orderMarks = &plan.marks;
        QVERIFY(plan.marks.of(MarkedPalettePlan::LateRow).late);
        QVERIFY(plan.marks.of(PalettePlan::CurrentRow).late);
        QVERIFY(!plan.marks.of(PalettePlan::ClashRow).late);
        QImage labels(200, PalettePlan::Rows * PlanRowHeight, QImage::Format_RGB32);
        {
            QPainter painter(&labels);
            paintLabelColumn(painter, plan.table, settings, look, plan.clashes, 1,
                             PalettePlan::Rows - 1, 0, labels.width());
        }
        for (int row : {int(MarkedPalettePlan::LateRow), int(PalettePlan::CurrentRow)}) {
            const int top = (row - 1) * PlanRowHeight;
            const QColor mark = at(labels, 1, top + PlanRowHeight / 2);
            const QColor ground = at(labels, LateMarkWidth, top + 2);
            QCOMPARE(mark, look.lateMark);
            if (look.isDark())
                QVERIFY2(wcagContrast(mark, ground) >= PlanLook::ShapeContrast,
                         qPrintable(QStringLiteral("row %1: %2 on %3")
                                        .arg(row)
                                        .arg(mark.name(), ground.name())));
        }
        // No mark on a row that is not late.
        QVERIFY(at(labels, 1, (PalettePlan::ClashRow - 1) * PlanRowHeight + PlanRowHeight / 2) !=
                look.lateMark);
        if (!look.isDark())
            QCOMPARE(look.lateMark, QColor(230, 120, 0));
    }

    // The load strip's columns and overloaded days keep 3:1 against the
    // strip's days, working or free, on the dark palettes; the light one
    // draws them as they were first drawn.
    void loadStrip_data() { contrasts_data(); }
    void loadStrip() {
        QFETCH(QPalette, palette);
        QFETCH(int, width);
        const PlanLook look = PlanLook::fromPalette(palette);
        const PalettePlan plan;
        const GroupLoad load(plan.table, PalettePlan::base(), PalettePlan::berlin());
        int press = -1;
        for (int group = 0; group < int(load.groups().size()); ++group) {
            if (load.groups()[size_t(group)].name == QStringLiteral("Presse"))
                press = group;
        }
        QVERIFY(press >= 0);
        QImage image((PalettePlan::Cols - 1) * width, loadStripHeight(load), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            paintLoadDays(painter, load, plan.settings(width), look, 1, PalettePlan::Cols - 1, 0,
                          0);
        }
        // A day's left edge: its count of orders stands in its middle.
        const auto pixel = [&](int col, int dy) {
            return at(image, (col - 1) * width, press * LoadLineHeight + dy);
        };
        // Presse: one order on Wednesday 3 March and on the holiday, two on
        // the weekend of 6 and 7 March (columns 5 and 6); the line's top
        // pixel is the day's own.
        const QList<std::pair<int, QColor>> days{
            {2, look.load}, {7, look.load}, {5, look.overload}, {6, look.overload}};
        for (const auto& [col, color] : days) {
            const QColor shown = pixel(col, LoadLineHeight / 2);
            QCOMPARE(shown, color);
            if (look.isDark()) {
                const double ratio = wcagContrast(shown, pixel(col, 0));
                QVERIFY2(ratio >= PlanLook::ShapeContrast,
                         qPrintable(QStringLiteral("column %1: %2").arg(col).arg(ratio)));
            }
        }
        QVERIFY2(wcagContrast(look.overloadText, look.overload) >= PlanLook::TextContrast,
                 qPrintable(look.overload.name()));
        if (!look.isDark()) {
            QCOMPARE(look.load, QColor(70, 130, 180));
            QCOMPARE(look.overload, QColor(220, 0, 0));
            QCOMPARE(look.overloadText, QColor(Qt::white));
        }
    }

    // The label of an order with clashes: its text and its red count keep
    // their contrast against the tinted cell; today's stripe and its day
    // number in the date row against the fixed row.
    void labelsAndDateRow_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << lightPalette();
        QTest::newRow("qt6ct darker") << qt6ctDarker();
        QTest::newRow("high contrast") << highContrastBlack();
    }
    void labelsAndDateRow() {
        QFETCH(QPalette, palette);
        const PlanLook look = PlanLook::fromPalette(palette);
        PalettePlan plan;
        PlanPaintSettings settings = plan.settings(24);
        QImage labels(200, PlanRowHeight, QImage::Format_RGB32);
        {
            QPainter painter(&labels);
            paintLabelColumn(painter, plan.table, settings, look, plan.clashes,
                             PalettePlan::ClashRow, PalettePlan::ClashRow, 0, labels.width());
        }
        const QColor ground = at(labels, 1, 1);
        QVERIFY2(wcagContrast(ground, look.fixedText) >= PlanLook::TextContrast,
                 qPrintable(ground.name()));
        QVERIFY(ground != look.fixed);
        // The count's badge, at the cell's right end.
        const QColor badge = at(labels, labels.width() - 4, PlanRowHeight / 2);
        QVERIFY2(wcagContrast(badge, ground) >= PlanLook::ShapeContrast, qPrintable(badge.name()));

        settings.headerHeight = headerHeight(settings.font, 24, true);
        QImage header(21 * 24, settings.headerHeight, QImage::Format_RGB32);
        {
            QPainter painter(&header);
            paintHeaderRow(painter, settings, look, 1, 21, 0, settings.headerHeight);
        }
        const int today = dayColumn(PalettePlan::base(), PalettePlan::today());
        const QColor stripe = at(header, (today - 1) * 24 + 12, 2);
        QCOMPARE(stripe, look.today);
        QVERIFY(wcagContrast(stripe, at(header, (today - 1) * 24 + 2, 2)) >=
                PlanLook::ShapeContrast);
        QVERIFY(wcagContrast(look.todayText, look.today) >= PlanLook::TextContrast);
    }
};

QTEST_MAIN(TestPalettes)
#include "tst_palettes.moc"
