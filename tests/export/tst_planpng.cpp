// The PNG written in bands: the same pixels as the picture painted whole.
#include "exportfixture.h"
#include "exportpicture.h"
#include "planexport.h"
#include "pngrowwriter.h"
#include "testpalettes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

class TestPlanPng : public QObject {
    Q_OBJECT

    const QDate m_base{2026, 3, 1};
    // Inside the plan's days, so today's stripe runs through the rows.
    const QDate m_today = m_base.addDays(40);

    struct Order {
        int row;
        QByteArray label;
        int first;
        int last;
        std::int32_t code;
    };
    // Two orders of one group on the same days clash (a band along the bar's
    // top, a tinted label); a free row lies between orders.
    const QList<Order> m_orders{
        {1, "Maschine 1|Schlumpfrümpfe", 10, 60, 255},
        {2, "Maschine 1|Schlumpfarme", 30, 90, 32768},
        {3, "Maschine 2|Schlumpfbrillen", 5, 9, 8388736},
        {5, "Montage|Gehäuse für die Halle Nord", 20, 120, 16776960},
        {6, "Maschine 3|Drehen", 100, 101, 8421504},
    };

    PlanTable table() const {
        PlanTable result;
        for (const Order& order : m_orders)
            placeOrder(result, order.row, order.label, order.first, order.last, order.code);
        return result;
    }

    ExportCaption caption() const {
        return ExportCaption{QStringLiteral("Plan"), QDateTime(m_today, QTime(9, 30))};
    }

    // The first pixel where the two differ, as text; empty when none does.
    static QString firstDifference(const QImage& expected, const QImage& actual) {
        if (expected.size() != actual.size())
            return QStringLiteral("size %1x%2 instead of %3x%4")
                .arg(actual.width())
                .arg(actual.height())
                .arg(expected.width())
                .arg(expected.height());
        const QImage a = expected.convertToFormat(QImage::Format_RGB32);
        const QImage b = actual.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < a.height(); ++y) {
            const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                if ((lineA[x] & 0xFFFFFF) != (lineB[x] & 0xFFFFFF))
                    return QStringLiteral("pixel (%1, %2): %3 instead of %4")
                        .arg(x)
                        .arg(y)
                        .arg(lineB[x] & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                        .arg(lineA[x] & 0xFFFFFF, 6, 16, QLatin1Char('0'));
            }
        }
        return {};
    }

private slots:
    void bandsGiveThePictureAsPaintedWhole_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bandHeight");
        // 7 and 25 divide no row's 18 lines: band edges cut through bars,
        // labels and the header's lines.
        QTest::newRow("16 px days, bands of 7 lines") << 16 << 0 << 7;
        QTest::newRow("8 px days, bands of 25 lines") << 8 << 0 << 25;
        QTest::newRow("1 px days, one line a band") << 1 << 0 << 1;
        QTest::newRow("24 px days, bands as chosen") << 24 << 0 << 0;
        QTest::newRow("one band taller than the picture") << 8 << 0 << 5000;
        QTest::newRow("enlarged to 1700 px, bands of 13 lines") << 16 << 1700 << 13;
        QTest::newRow("shrunk to 500 px, bands of 9 lines") << 8 << 500 << 9;
    }
    void bandsGiveThePictureAsPaintedWhole() {
        QFETCH(int, dayWidth);
        QFETCH(int, width);
        QFETCH(int, bandHeight);
        const PlanTable plan = table();
        const PlanExtent extent = exportExtent(plan, m_base, m_today);
        const ExportPicture picture(plan, m_base, extent, caption());
        const int days = imageDayWidth(dayWidth);

        const QByteArray png = planPng(picture, width, days, bandHeight);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage decoded = QImage::fromData(png, "PNG");
        QVERIFY(!decoded.isNull());
        const QImage whole = planImage(picture, width, days);
        QCOMPARE(decoded.width(), width > 0 ? width : planImageWidth(picture, days));
        const QString difference = firstDifference(whole, decoded);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        if (bandHeight > 1 && bandHeight < 18 && width == 0) {
            // A band edge runs through the first order's bar.
            const ChartLayout layout = picture.layout(days, ExportPicture::RowHeight);
            const int top = layout.rowTop(m_orders.first().row - extent.firstRow);
            QVERIFY((top / bandHeight + 1) * bandHeight < top + layout.rowHeight - 1);
        }
    }

    // The picture follows the plan's day width, up to the width it always
    // had, at which its header shows the day numbers.
    void dayWidthFollowsThePlan_data() {
        QTest::addColumn<int>("planDayWidth");
        QTest::addColumn<int>("expected");
        QTest::newRow("none given") << 0 << int(ExportPicture::DayWidth);
        QTest::newRow("1 px") << 1 << 1;
        QTest::newRow("8 px") << 8 << 8;
        QTest::newRow("16 px") << 16 << 16;
        QTest::newRow("24 px") << 24 << int(ExportPicture::DayWidth);
    }
    void dayWidthFollowsThePlan() {
        QFETCH(int, planDayWidth);
        QFETCH(int, expected);
        QCOMPARE(imageDayWidth(planDayWidth), expected);
        const PlanTable plan = table();
        const PlanExtent extent = exportExtent(plan, m_base, m_today);
        const ExportPicture picture(plan, m_base, extent, caption());
        QCOMPARE(planImageWidth(picture, expected),
                 std::max(picture.labelWidth() + extent.columnCount() * expected,
                          picture.captionWidth(picture.captionText())));
        // The day numbers show in the picture at the widest day it takes.
        QVERIFY(picture.dayNumbersWidth() <= ExportPicture::DayWidth);
    }

    // The picture leaving the screen (the PNG, the PDF, the print) stays
    // light under a dark or high-contrast desktop: the same pixels.
    void darkDesktopLeavesThePictureLight_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("qt6ct darker") << qt6ctDarker();
        QTest::newRow("high contrast") << highContrastBlack();
    }
    void darkDesktopLeavesThePictureLight() {
        QFETCH(QPalette, palette);
        const PlanTable plan = table();
        const PlanExtent extent = exportExtent(plan, m_base, m_today);
        const int days = imageDayWidth(8);
        const QImage light = planImage(ExportPicture(plan, m_base, extent, caption()), 0, days);
        const QPalette before = QGuiApplication::palette();
        QGuiApplication::setPalette(palette);
        const QImage shown = planImage(ExportPicture(plan, m_base, extent, caption()), 0, days);
        QGuiApplication::setPalette(before);
        const QString difference = firstDifference(light, shown);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The writer refuses what would give a broken file instead of writing it.
    void writerRefusesWhatDoesNotFit_data() {
        QTest::addColumn<int>("rowsGiven");
        QTest::addColumn<int>("bandWidth");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all rows") << 10 << 40 << int(QImage::Format_RGB32) << true;
        QTest::newRow("a row short") << 9 << 40 << int(QImage::Format_RGB32) << false;
        QTest::newRow("a row too many") << 11 << 40 << int(QImage::Format_RGB32) << false;
        QTest::newRow("band narrower than the file")
            << 10 << 39 << int(QImage::Format_RGB32) << false;
        QTest::newRow("band wider than the file") << 10 << 60 << int(QImage::Format_RGB32) << true;
        QTest::newRow("another pixel format") << 10 << 40 << int(QImage::Format_RGB888) << false;
    }
    void writerRefusesWhatDoesNotFit() {
        QFETCH(int, rowsGiven);
        QFETCH(int, bandWidth);
        QFETCH(int, format);
        QFETCH(bool, complete);
        QImage band(bandWidth, 1, QImage::Format(format));
        PngRowWriter writer(40, 10, 3780, 3780);
        for (int y = 0; y < rowsGiven; ++y) {
            // A row of its own colours, to find each one in the file.
            for (int x = 0; x < bandWidth; ++x)
                band.setPixelColor(x, 0, QColor(x * 6, y * 20, 255 - x * 6));
            writer.writeRows(band, 1);
        }
        const QByteArray png = writer.finish();
        QCOMPARE(!png.isEmpty(), complete);
        if (!complete)
            return;
        const QImage decoded = QImage::fromData(png, "PNG");
        QCOMPARE(decoded.size(), QSize(40, 10));
        QCOMPARE(decoded.dotsPerMeterX(), 3780);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 40; ++x)
                QCOMPARE(decoded.pixelColor(x, y), QColor(x * 6, y * 20, 255 - x * 6));
        }
    }
};

QTEST_MAIN(TestPlanPng)
#include "tst_planpng.moc"
