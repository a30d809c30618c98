// The label column keeps each cell painted more than once as an image
// (LabelImages). These tests hold the copied cells to the cells drawn
// directly, pixel for pixel, check that a changed label, clash count or today
// never shows a stale image, and that a cell painted once keeps none.
#include "labelimages.h"
#include "planclashes.h"
#include "planpainter.h"
#include "plantable.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace korvelund;

namespace {

constexpr int Cols = 40;
constexpr QSize Cell(230, 18);

// Row 1 and 2 share a group and clash on days 3 to 5.
PlanTable planWith(const QByteArray& label) {
    PlanTable table(Cols, 5);
    table.setCell(0, 1, label);
    table.setCell(0, 2, "Maschine 1|Zweiter (01.03.2021 - 05.03.2021)");
    for (int col = 3; col <= 5; ++col) {
        table.setCell(col, 1, "255");
        table.setCell(col, 2, "255");
    }
    table.setCell(0, 3, "Maschine 2|Allein (01.03.2021 - 05.03.2021)");
    return table;
}

PlanPaintSettings settingsOn(QDate today) {
    PlanPaintSettings settings;
    settings.baseDate = QDate(2021, 3, 1);
    settings.today = today;
    settings.rowHeight = Cell.height();
    settings.font = QApplication::font();
    return settings;
}

QImage blank(qreal ratio) {
    QImage image(Cell * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    return image;
}

QImage directly(const PlanTable& table, const PlanPaintSettings& settings, int row, qreal ratio) {
    QImage image = blank(ratio);
    QPainter painter(&image);
    paintLabelColumn(painter, table, settings, PlanLook(), PlanClashes(table), row, row, 0,
                     Cell.width());
    return image;
}

QImage throughImages(LabelImages& images, const PlanTable& table, const PlanPaintSettings& settings,
                     int row, qreal ratio) {
    QImage image = blank(ratio);
    QPainter painter(&image);
    images.paint(painter, table, settings, PlanLook(), PlanClashes(table), row,
                 QRect(QPoint(0, 0), Cell));
    return image;
}

} // namespace

class TestLabelImages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Each kind of cell, drawn at its first paint, kept as an image at the
    // second and copied from it at the third, looks exactly as drawn directly.
    void copiesLookExactlyLikeCells_data() {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("todayOnBase");
        QTest::addColumn<qreal>("ratio");
        const QByteArray longLabel =
            "Maschine 1|" + QByteArray("Lager Welle Deckel ").repeated(1700) + "(01.03.2021)";
        for (qreal ratio : {1.0, 2.0}) {
            const int scale = int(ratio);
            QTest::addRow("short label, x%d", scale)
                << QByteArray("Maschine 1|Welle (01.03.2021 - 05.03.2021)") << 3 << false << ratio;
            QTest::addRow("clash count, x%d", scale)
                << QByteArray("Maschine 1|Welle (01.03.2021 - 05.03.2021)") << 1 << false << ratio;
            QTest::addRow("30 KB label, x%d", scale) << longLabel << 1 << false << ratio;
            QTest::addRow("digits draw a bar, x%d", scale)
                << QByteArray("16711680") << 1 << false << ratio;
            QTest::addRow("umlauts, x%d", scale)
                << QByteArray("Maschine 1|Gehäuse für Größe (01.03.2021)") << 1 << false << ratio;
            QTest::addRow("today on the base date, x%d", scale)
                << QByteArray("Maschine 1|Welle (01.03.2021 - 05.03.2021)") << 1 << true << ratio;
            QTest::addRow("empty row, x%d", scale) << QByteArray() << 4 << false << ratio;
        }
    }
    void copiesLookExactlyLikeCells() {
        QFETCH(QByteArray, label);
        QFETCH(int, row);
        QFETCH(bool, todayOnBase);
        QFETCH(qreal, ratio);
        const PlanTable table = planWith(label);
        const PlanPaintSettings settings =
            settingsOn(todayOnBase ? QDate(2021, 3, 1) : QDate(2021, 3, 9));
        const QImage expected = directly(table, settings, row, ratio);
        QVERIFY(expected.pixelColor(expected.width() - 1, 0) != QColor(Qt::magenta));
        LabelImages images;
        for (int paint = 1; paint <= 3; ++paint)
            QCOMPARE(throughImages(images, table, settings, row, ratio), expected);
    }

    // A start paints each cell once: it keeps no image until a cell is
    // painted again, and then one per cell shown.
    void keepsImagesOnlyOfCellsPaintedAgain() {
        const PlanTable table = planWith("Maschine 1|Welle (01.03.2021 - 05.03.2021)");
        const PlanPaintSettings settings = settingsOn(QDate(2021, 3, 9));
        LabelImages images;
        for (int row = 1; row <= 3; ++row)
            throughImages(images, table, settings, row, 1);
        QCOMPARE(images.keptImages(), 0);
        throughImages(images, table, settings, 2, 1);
        QCOMPARE(images.keptImages(), 1);
        for (int row = 1; row <= 3; ++row)
            throughImages(images, table, settings, row, 1);
        QCOMPARE(images.keptImages(), 3);
    }

    // What a cell shows changes; its next paint shows the change, and going
    // back shows the first picture again.
    void changesNeverShowAStaleImage_data() {
        QTest::addColumn<QByteArray>("otherLabel");
        QTest::addColumn<bool>("otherToday");
        QTest::addColumn<bool>("otherClash");
        QTest::addRow("another label")
            << QByteArray("Maschine 1|Deckel (01.03.2021)") << false << true;
        QTest::addRow("the same label, its clash gone")
            << QByteArray("Maschine 1|Welle (01.03.2021 - 05.03.2021)") << false << false;
        QTest::addRow("today moves onto the base date")
            << QByteArray("Maschine 1|Welle (01.03.2021 - 05.03.2021)") << true << true;
    }
    void changesNeverShowAStaleImage() {
        QFETCH(QByteArray, otherLabel);
        QFETCH(bool, otherToday);
        QFETCH(bool, otherClash);
        const PlanTable first = planWith("Maschine 1|Welle (01.03.2021 - 05.03.2021)");
        PlanTable second = planWith(otherLabel);
        if (!otherClash) {
            for (int col = 3; col <= 5; ++col)
                second.setCell(col, 2, QByteArray());
        }
        const PlanPaintSettings firstSettings = settingsOn(QDate(2021, 3, 9));
        const PlanPaintSettings secondSettings =
            settingsOn(otherToday ? QDate(2021, 3, 1) : QDate(2021, 3, 9));
        const QImage before = directly(first, firstSettings, 1, 1);
        const QImage after = directly(second, secondSettings, 1, 1);
        QVERIFY(before != after);
        LabelImages images;
        // Each one painted twice first, so that both are kept as images.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(throughImages(images, first, firstSettings, 1, 1), before);
            QCOMPARE(throughImages(images, second, secondSettings, 1, 1), after);
        }
        QCOMPARE(throughImages(images, first, firstSettings, 1, 1), before);
    }

    // A row moved to another place (a sort) keeps its picture; the cell is
    // placed where it is asked for, wherever the painter stands.
    void aMovedRowDrawsWhereItIsNow() {
        PlanTable table = planWith("Maschine 1|Welle (01.03.2021 - 05.03.2021)");
        const PlanPaintSettings settings = settingsOn(QDate(2021, 3, 9));
        LabelImages images;
        QImage column(Cell.width() + 10, Cell.height() * 4, QImage::Format_RGB32);
        const auto paintColumn = [&](auto paintRow) {
            column.fill(Qt::magenta);
            QPainter painter(&column);
            painter.translate(10, 0);
            for (int row = 1; row <= 3; ++row)
                paintRow(painter, row,
                         QRect(0, (row - 1) * Cell.height(), Cell.width(), Cell.height()));
            return column.copy();
        };
        const auto cached = [&](QPainter& painter, int row, const QRect& cell) {
            images.paint(painter, table, settings, PlanLook(), PlanClashes(table), row, cell);
        };
        const auto direct = [&](QPainter& painter, int row, const QRect& cell) {
            paintLabelColumn(painter, table, settings, PlanLook(), PlanClashes(table), row, row,
                             cell.top(), cell.width());
        };
        // Drawn, then kept, then copied after the move.
        QCOMPARE(paintColumn(cached), paintColumn(direct));
        QCOMPARE(paintColumn(cached), paintColumn(direct));
        table.moveRow(3, 1);
        QCOMPARE(paintColumn(cached), paintColumn(direct));
        QCOMPARE(images.keptImages(), 3);
    }
};

QTEST_MAIN(TestLabelImages)
#include "tst_labelimages.moc"
