// What the painter shows of an order beyond its days, read from the pixels
// at 1, 8 and 24 px a day: the finished part of a bar (on every one of the 16
// colours), a finished order shaded whole and struck through, the due mark,
// the late mark in the label, and each machine's load in the load strip, in
// the light look's colours (tst_palettes holds them to the palettes; the
// runs against the cells drawn one by one are in tests/view).
#include "groupload.h"
#include "labelimages.h"
#include "loadstrip.h"
#include "ordercolors.h"
#include "ordermarks.h"
#include "pixelcompare.h"
#include "planclashes.h"
#include "planpainter.h"
#include "plantable.h"
#include "progresspainter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace korvelund;

namespace {

constexpr int Cols = 40;
constexpr int RowHeight = PlanRowHeight;
const QDate Base(2027, 3, 7); // a Sunday: column c is a Saturday when c % 7 == 6
const QDate Today = Base.addDays(30);

QColor colorOf(std::int32_t code) {
    return QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
}

void order(PlanTable& table, int row, const QByteArray& label, int first, int last,
           std::int32_t code) {
    table.setCell(0, row, label);
    for (int col = first; col <= last; ++col)
        table.setCell(col, row, QByteArray::number(code));
    table.setOrderId(row, row);
}

// Row 1: half done, row 2: done, row 3: due on day 20, row 4: late (its
// last day lies before today), row 5: on its own, nothing known.
struct Plan {
    Plan() {
        order(table, 1, "A|Halb", 5, 14, 255);
        order(table, 2, "A|Fertig", 5, 8, 65535);
        order(table, 3, "B|Termin", 10, 12, 16711680);
        order(table, 4, "B|Spät", 2, 3, 32768);
        order(table, 5, "C|Nichts", 33, 36, 255);
        attributes[1].progress = 50;
        attributes[2].progress = 100;
        attributes[3].dueDate = Base.addDays(20);
        attributes[3].progress = 100; // done: never late by its last day
        attributes[5].dueDate = Base.addDays(36);
        marks = OrderMarks(table, Base, attributes, Today, nullptr);
    }
    PlanTable table{Cols, 8};
    QMap<OrderId, OrderAttributes> attributes;
    OrderMarks marks;
};

PlanPaintSettings settingsAt(int dayWidth, const OrderMarks* marks) {
    PlanPaintSettings settings;
    settings.baseDate = Base;
    settings.today = Today;
    settings.dayWidth = dayWidth;
    settings.rowHeight = RowHeight;
    settings.font = QApplication::font();
    settings.orderMarks = marks;
    return settings;
}

// The light look, every export's and print's.
const PlanLook Look;

QImage dayCells(const PlanTable& table, const PlanPaintSettings& settings) {
    QImage image((Cols - 1) * settings.dayWidth, 7 * RowHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    PlanLook look = Look;
    look.calendar = false;
    const CellBlock block{1, Cols - 1, 1, 7, QPoint(0, 0)};
    paintDayCells(painter, table, settings, look, PlanClashes(table), block);
    return image;
}

// The middle of day `col`'s pixels, `dy` pixels into plan row `row`.
QColor at(const QImage& image, const PlanPaintSettings& settings, int col, int row, int dy,
          int dx = -1) {
    const int x = (col - 1) * settings.dayWidth + (dx >= 0 ? dx : settings.dayWidth / 2);
    return QColor(image.pixel(x, (row - 1) * RowHeight + dy));
}

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

} // namespace

class TestOrderMarkPainting : public QObject {
    Q_OBJECT

private slots:
    void bars_data() {
        QTest::addColumn<int>("dayWidth");
        for (int width : {1, 8, 24})
            QTest::addRow("%d px", width) << width;
    }

    // Half done: the first five of ten days in the shade, the rest in the
    // bar's colour; done: the whole bar shaded and a line through it.
    void bars() {
        QFETCH(int, dayWidth);
        const Plan plan;
        const PlanPaintSettings settings = settingsAt(dayWidth, &plan.marks);
        const QImage image = dayCells(plan.table, settings);
        const QColor red = colorOf(255);
        QCOMPARE(at(image, settings, 5, 1, 9, 0), Look.finishedShade(red));
        QCOMPARE(at(image, settings, 9, 1, 9), Look.finishedShade(red));
        QCOMPARE(at(image, settings, 10, 1, 9), red);
        QCOMPARE(at(image, settings, 14, 1, 9), red);

        const QColor yellow = colorOf(65535);
        for (int col : {5, 8}) {
            QCOMPARE(at(image, settings, col, 2, 4), Look.finishedShade(yellow));
            QCOMPARE(at(image, settings, col, 2, RowHeight / 2), Look.finishedLine(yellow));
        }
        // Without marks the same bars are plain.
        const PlanPaintSettings plain = settingsAt(dayWidth, nullptr);
        const QImage without = dayCells(plan.table, plain);
        QCOMPARE(at(without, plain, 5, 1, 9, 0), red);
        // (Inside the bar: at 1 px a yellow bar's last day is its outline.)
        QCOMPARE(at(without, plain, 7, 2, RowHeight / 2), yellow);
    }

    // The due date: a blue line at the end of its day, a white edge either side.
    void dueMark() {
        QFETCH(int, dayWidth);
        const Plan plan;
        const PlanPaintSettings settings = settingsAt(dayWidth, &plan.marks);
        const QImage image = dayCells(plan.table, settings);
        const int end = 20 * dayWidth; // where day 21 starts
        for (int dy : {0, 9, RowHeight - 1}) {
            const int y = 2 * RowHeight + dy;
            QCOMPARE(QColor(image.pixel(end - 1, y)), Look.dueMark);
            QCOMPARE(QColor(image.pixel(end, y)), Look.dueMark);
            QCOMPARE(QColor(image.pixel(end - 2, y)), Look.dueMarkEdge);
            QCOMPARE(QColor(image.pixel(end + 1, y)), Look.dueMarkEdge);
        }
        // A due date on the bar's last day: the mark at the bar's end, over it.
        const int barEnd = 36 * dayWidth;
        QCOMPARE(QColor(image.pixel(barEnd - 1, 4 * RowHeight + 9)), Look.dueMark);
        // No mark elsewhere in the row.
        QCOMPARE(at(image, settings, 15, 3, 9), QColor(Qt::white));
    }
    void dueMark_data() { bars_data(); }

    // Every one of the 16 colours shows its finished part, at every width.
    void finishedPartOnEveryColour_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("color");
        for (int width : {1, 8, 24}) {
            for (size_t index = 0; index < orderColors().size(); ++index)
                QTest::addRow("%s, %d px", orderColors()[index].identifier, width)
                    << width << int(index);
        }
    }
    void finishedPartOnEveryColour() {
        QFETCH(int, dayWidth);
        QFETCH(int, color);
        const std::int32_t code = orderColors()[size_t(color)].code();
        PlanTable table(Cols, 8);
        order(table, 1, "A|Halb", 5, 14, code);
        order(table, 2, "A|Fertig", 5, 14, code);
        QMap<OrderId, OrderAttributes> attributes;
        attributes[1].progress = 30;
        attributes[2].progress = 100;
        const OrderMarks marks(table, Base, attributes, Base, nullptr);
        const PlanPaintSettings settings = settingsAt(dayWidth, &marks);
        const QImage image = dayCells(table, settings);
        const QColor done = at(image, settings, 5, 1, 9, 0);
        // Inside the bar: a light one's ends are outlined (PlanLook::outline).
        const QColor open = at(image, settings, 13, 1, 9);
        QCOMPARE(open, colorOf(code));
        QVERIFY2(distance(done, open) >= 100, qPrintable(done.name() + " on " + open.name()));
        // The line through a finished bar stands out from its shade.
        const QColor line = at(image, settings, 10, 2, RowHeight / 2);
        QVERIFY2(distance(line, done) >= 150, qPrintable(line.name() + " on " + done.name()));
    }

    // The label of a late order carries the mark on its left; another does not.
    void lateMarkInTheLabel() {
        const Plan plan;
        QVERIFY(plan.marks.of(4).late);
        QVERIFY(!plan.marks.of(3).late);
        const PlanPaintSettings settings = settingsAt(8, &plan.marks);
        QImage image(200, 7 * RowHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            paintLabelColumn(painter, plan.table, settings, PlanLook(), PlanClashes(plan.table), 1,
                             7, 0, 200);
        }
        QCOMPARE(QColor(image.pixel(1, 3 * RowHeight + 9)), Look.lateMark);
        QCOMPARE(QColor(image.pixel(LateMarkWidth - 1, 3 * RowHeight + 2)), Look.lateMark);
        QVERIFY(QColor(image.pixel(1, 2 * RowHeight + 9)) != Look.lateMark);
        QVERIFY(QColor(image.pixel(1, 4 * RowHeight + 9)) != Look.lateMark);

        // The kept images of the screen's label column know it too.
        LabelImages images;
        QImage kept(200, RowHeight, QImage::Format_RGB32);
        for (int row : {3, 4}) {
            QPainter painter(&kept);
            images.paint(painter, plan.table, settings, PlanLook(), PlanClashes(plan.table), row,
                         QRect(0, 0, 200, RowHeight));
            painter.end();
            QCOMPARE(QColor(kept.pixel(1, 9)) == Look.lateMark, row == 4);
        }
    }

    // A mark never spills out of the days painted: a block starting on a
    // bar's third day shades only from there.
    void marksStayInTheirBlock() {
        const Plan plan;
        const PlanPaintSettings settings = settingsAt(8, &plan.marks);
        QImage image(100 + 10 * 8, 2 * RowHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            paintDayCells(painter, plan.table, settings, PlanLook(), PlanClashes(plan.table),
                          CellBlock{7, 16, 1, 2, QPoint(100, 0)});
        }
        for (int x = 0; x < 100; ++x)
            QCOMPARE(QColor(image.pixel(x, 9)), QColor(Qt::magenta));
        QCOMPARE(QColor(image.pixel(100 + 4, 9)), Look.finishedShade(colorOf(255)));
    }

    // One line per group: a day over capacity red from top to foot, a day
    // within it a blue column as high as the day fills it, the machine's
    // own downtime (a closure naming its group) shaded as in its rows, the
    // weekends too.
    void loadStrip_data() { bars_data(); }
    void loadStrip() {
        QFETCH(int, dayWidth);
        const Plan plan;
        CalendarSettings calendar;
        MachineSettings press;
        press.group = QStringLiteral("B");
        press.capacity = 2;
        calendar.setMachine(press);
        calendar.closures.append(
            {Base.addDays(23), Base.addDays(24), QStringLiteral("Wartung"), QStringLiteral("B")});
        const GroupLoad load(plan.table, Base, calendar);
        QCOMPARE(load.groups().size(), size_t(3));
        PlanPaintSettings settings = settingsAt(dayWidth, nullptr);
        PlanLook look;
        QImage image((Cols - 1) * dayWidth, loadStripHeight(load), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            paintLoadDays(painter, load, settings, look, 1, Cols - 1, 0, 0);
        }
        const auto pixel = [&](int col, int line, int dy) {
            return QColor(
                image.pixel((col - 1) * dayWidth + dayWidth / 2, line * LoadLineHeight + dy));
        };
        const int foot = LoadLineHeight - 2;
        // A: days 5 to 8 two orders of capacity 1, then one.
        QCOMPARE(pixel(6, 0, 1), Look.overload);
        QCOMPARE(pixel(6, 0, foot), Look.overload);
        QCOMPARE(pixel(10, 0, 1), Look.load);
        QCOMPARE(pixel(10, 0, foot), Look.load);
        // B, capacity 2: one order fills half the line.
        QCOMPARE(pixel(11, 1, foot), Look.load);
        QCOMPARE(pixel(11, 1, 1), look.base);
        // Nothing on a working day; the weekend and the downtime shaded.
        QCOMPARE(pixel(16, 1, 5), look.base);
        QVERIFY(pixel(13, 1, 5) != look.base); // Saturday
        QCOMPARE(pixel(23, 1, 5), pixel(24, 1, 5));
        QCOMPARE(pixel(23, 1, 5), look.freeDay(look.base, DayKind::Downtime));
        QVERIFY(pixel(23, 2, 5) == look.base); // the other machine works
        // Each line ends in a rule.
        QVERIFY(pixel(16, 0, LoadLineHeight - 1) != look.base);

        // The names beside it, on a tint where a day is over capacity.
        QImage labels(160, loadStripHeight(load), QImage::Format_RGB32);
        {
            QPainter painter(&labels);
            paintLoadLabels(painter, load, settings, look, 0, 160);
        }
        QCOMPARE(QColor(labels.pixel(150, 5)), look.clashLabel);
        QCOMPARE(QColor(labels.pixel(150, LoadLineHeight + 5)), look.fixed);
    }
};

QTEST_MAIN(TestOrderMarkPainting)
#include "tst_ordermarkpainting.moc"
