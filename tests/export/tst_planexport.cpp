// PDF pages and PNG pictures of the plan.
#include "exporterror.h"
#include "exportfixture.h"
#include "exportpicture.h"
#include "orderlinks.h"
#include "pdftools.h"
#include "planexport.h"
#include "planpages.h"
#include "testfiles.h"

#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

// Checks a plan that leaves the program as PDF pages, as a print or as a PNG, and which file names
// choose a format. Apart from the file name test, each test fills a PlanTable, derives an extent
// from it, builds an ExportPicture over both and hands that to planPdf, paintPages or planImage.
// The result is then read back as text, page counts or pixels and compared with the orders or with
// the layout. The tests share only constant members, so they can run in any order. Qt Test calls a
// slot ending in _data first and runs the slot of the same name once for each row it gives.
Q_DECLARE_METATYPE(korvelund::PaperSize)

class TestPlanExport : public QObject {
    Q_OBJECT

    const QDate m_base{2026, 3, 1};
    // Far from every order, so today's stripe covers no bar.
    const QDate m_farToday = m_base.addDays(700);

    // One bar of the plan. first and last are day columns and both belong to the bar; label is
    // UTF-8; code holds the colour with red in the lowest byte.
    struct Order {
        int row;
        QByteArray label;
        int first;
        int last;
        std::int32_t code;
    };
    // Row 3 stays empty. The first two orders share days 14 to 16, but they lie in different rows
    // and differ in the part before the bar sign.
    const QList<Order> m_orders{
        {1, "Maschine 1|Schlumpfrümpfe", 10, 16, 255},
        {2, "Maschine 2|Schlumpfarme", 14, 30, 32768},
        {4, "Maschine 3|Schlumpfbrillen", 5, 9, 8388736},
    };

    // The time of the export, far from every order so today's stripe covers no bar.
    ExportCaption caption(const QString& planName = QStringLiteral("Plan")) const {
        return ExportCaption{planName, QDateTime(m_farToday, QTime(14, 5))};
    }

    PlanTable tableOfOrders() const {
        PlanTable table;
        for (const Order& order : m_orders)
            placeOrder(table, order.row, order.label, order.first, order.last, order.code);
        return table;
    }

    // The sheet without its margins, in pixels at the given dpi. Layouts compared with this size
    // must be computed at the same dpi, or the two are in different units.
    static QSizeF printableSize(PaperSize paper, int dpi) {
        return planPageLayout(paper).paintRectPixels(dpi).size().toSizeF();
    }

private slots:
    void pdfIsAPdfWithTheLabelsAsText() {
        const PlanTable table = tableOfOrders();
        const ExportPicture picture(table, m_base, exportExtent(table, m_base, m_farToday),
                                    caption());
        const QByteArray pdf = planPdf(picture, PaperSize::A4);
        QVERIFY(pdf.startsWith("%PDF"));
        const QString text = pdfText(pdf);
        // The labels hold umlauts, so the bytes must be decoded as UTF-8 before they are looked up
        // in the page text.
        for (const Order& order : m_orders)
            QVERIFY2(text.contains(QString::fromUtf8(order.label)), qPrintable(text));
    }

    // severalPages states whether the days must be split over sheets: three weeks have to fit on
    // one page, a year must not.
    void pages_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("orderRows");
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<bool>("severalPages");
        QTest::newRow("three weeks on A4") << 21 << 3 << PaperSize::A4 << false;
        QTest::newRow("three weeks on A3") << 21 << 3 << PaperSize::A3 << false;
        QTest::newRow("a year on A4") << 365 << 3 << PaperSize::A4 << true;
        QTest::newRow("a year on A3") << 365 << 3 << PaperSize::A3 << true;
        QTest::newRow("49 rows, a year on A4") << 365 << 49 << PaperSize::A4 << true;
    }
    void pages() {
        QFETCH(int, days);
        QFETCH(int, orderRows);
        QFETCH(PaperSize, paper);
        QFETCH(bool, severalPages);
        PlanTable table;
        for (int row = 1; row <= orderRows; ++row) {
            // Spreads the bars evenly from the first day to the last, so that every part of the
            // range is used. With 21 days and 3 rows the bars start on days 1, 11 and 21. The
            // product comes before the integer division to keep the steps from being rounded down
            // early, and std::max avoids a division by zero for a single row.
            const int first = 1 + (row - 1) * (days - 1) / std::max(1, orderRows - 1);
            placeOrder(table, row, "Gruppe|Auftrag " + QByteArray::number(row), first,
                       std::min(first + 5, days), 255);
        }
        // The range is passed as dates instead of being left to the orders, so the number of days
        // is the one the data row names.
        const PlanExtent extent =
            exportExtent(table, m_base, m_farToday, m_base.addDays(1), m_base.addDays(days));
        const ExportPicture picture(table, m_base, extent, caption());

        // The pages share the days without gap or overlap, and each fits its sheet.
        const int dpi = 1200;
        const QSizeF printable = printableSize(paper, dpi);
        const PageGeometry geometry = layoutPages(picture, printable, dpi);
        QCOMPARE(geometry.pages.size() > 1, severalPages);
        // The column the next page has to start with. Each page moves it to one past its own last
        // column, so a gap or an overlap shows at the following page.
        int expectedFirst = extent.firstColumn;
        for (const PageColumns& page : geometry.pages) {
            QCOMPARE(page.firstColumn, expectedFirst);
            QVERIFY(page.lastColumn >= page.firstColumn);
            // Both end columns belong to the page, hence the + 1: columns 1 to 21 are 21 days.
            // Half a pixel is allowed for rounding in the scale.
            const int width = geometry.layout.widthOf(page.lastColumn - page.firstColumn + 1);
            QVERIFY(width * geometry.scale <= printable.width() + 0.5);
            expectedFirst = page.lastColumn + 1;
        }
        // Catches pages that stop before the last day or run past it, which the loop alone would
        // not notice.
        QCOMPARE(expectedFirst, extent.lastColumn + 1);
        // Pages split the days only, so the full height of all rows has to fit on each sheet.
        QVERIFY(geometry.layout.heightOf(extent.rowCount()) * geometry.scale <=
                printable.height() + 0.5);

        // The PDF has those pages, each with the caption and every label.
        const QByteArray pdf = planPdf(picture, paper);
        const int pageCount = static_cast<int>(geometry.pages.size());
        // planPdf gets just the picture and the paper and no geometry, so this ties its paging to
        // the layout computed above.
        QCOMPARE(pdfPageCount(pdf), pageCount);
        for (int page = 1; page <= pageCount; ++page) {
            const QString text = pdfText(pdf, page);
            // The date is the first day of the exported range, m_base plus one day, and not the
            // day of the export, which is 700 days after m_base.
            QVERIFY2(text.contains(QStringLiteral("Plan vom 02.03.2026")), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Seite %1 von %2").arg(page).arg(pageCount)));
            for (int row = 1; row <= orderRows; ++row)
                QVERIFY2(text.contains(QStringLiteral("Gruppe|Auftrag %1").arg(row)),
                         qPrintable(QStringLiteral("row %1 on page %2").arg(row).arg(page)));
        }
    }

    void a3NeedsFewerPagesThanA4() {
        PlanTable table;
        placeOrder(table, 1, "Gruppe|lang", 1, 500, 255);
        const ExportPicture picture(table, m_base, exportExtent(table, m_base, m_farToday),
                                    caption());
        // Both files come from the same picture, so the paper is the only difference. The check
        // for a3 > 0 keeps a count of zero from passing as fewer pages.
        const int a4 = pdfPageCount(planPdf(picture, PaperSize::A4));
        const int a3 = pdfPageCount(planPdf(picture, PaperSize::A3));
        QVERIFY2(a3 > 0 && a3 < a4, qPrintable(QStringLiteral("A4 %1, A3 %2").arg(a4).arg(a3)));
    }

    // Printing lays out the same pages as the PDF (the printer here writes a PDF).
    void printerGetsThePdfPages() {
        PlanTable table;
        placeOrder(table, 1, "Gruppe|gedruckt", 1, 300, 255);
        const ExportPicture picture(table, m_base, exportExtent(table, m_base, m_farToday),
                                    caption());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("printed.pdf"));
        {
            // The printer lives in a block of its own: it is destroyed before the file is read, so
            // the PDF is complete by then. Output format, file name and page layout are set before
            // painting starts.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageLayout(planPageLayout(PaperSize::A4));
            paintPages(printer, picture);
        }
        const QByteArray pdf = planPdf(picture, PaperSize::A4);
        const QByteArray printedPdf = readBytes(path);
        // With a single page the comparison below would say nothing about page breaks.
        QVERIFY(pdfPageCount(pdf) > 1);
        QCOMPARE(pdfPageCount(printedPdf), pdfPageCount(pdf));
        // simplified() reduces each run of white space to one blank, so only the words and their
        // order count, not the spacing of the extracted text.
        for (int page = 1; page <= pdfPageCount(pdf); ++page)
            QCOMPARE(pdfText(printedPdf, page).simplified(), pdfText(pdf, page).simplified());
    }

    // Width 0 asks for the natural width; any other value is the width of the image in pixels.
    void pngHoldsEachOrdersColour_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("natural width") << 0;
        QTest::newRow("enlarged") << 1700;
        QTest::newRow("shrunk") << 500;
    }
    void pngHoldsEachOrdersColour() {
        QFETCH(int, width);
        const PlanTable table = tableOfOrders();
        const PlanExtent extent = exportExtent(table, m_base, m_farToday);
        const ExportPicture picture(table, m_base, extent, caption());
        const QImage image = planImage(picture, width);
        const ChartLayout layout =
            picture.layout(ExportPicture::DayWidth, ExportPicture::RowHeight);
        const int naturalWidth = planImageWidth(picture);
        // The image can be wider than the label column and the days together, because a long
        // caption needs room too. The scale is therefore taken from the natural width and not from
        // the layout.
        QVERIFY(naturalWidth >= layout.widthOf(extent.columnCount()));
        const double scale = width > 0 ? double(width) / naturalWidth : 1.0;
        QCOMPARE(image.width(), width > 0 ? width : naturalWidth);
        QCOMPARE(image.height(), qRound(layout.heightOf(extent.rowCount()) * scale));

        // The middle of a day cell of the plan row, in image pixels.
        const auto pixelAt = [&](int column, int row) {
            // Columns and rows are counted from the start of the extent, and the half cell leads
            // to the middle, away from grid lines and bar edges. Scaling comes last, as the layout
            // is in unscaled pixels.
            const double x =
                layout.labelWidth + (column - extent.firstColumn + 0.5) * layout.dayWidth;
            const double y = layout.rowTop(row - extent.firstRow) + 0.5 * layout.rowHeight;
            return image.pixelColor(int(x * scale), int(y * scale));
        };
        for (const Order& order : m_orders) {
            // Unpacks red, green and blue from the lowest byte upwards: 255 is (255, 0, 0), 32768
            // is (0, 128, 0) and 8388736 is (128, 0, 128).
            const QColor colour = QColor::fromRgb(order.code & 0xFF, (order.code >> 8) & 0xFF,
                                                  (order.code >> 16) & 0xFF);
            // For the order on days 10 to 16 this samples days 10, 13 and 16; the checks after it
            // take days 9 and 17, which must not have the colour. Together they pin both ends of
            // the bar to the day.
            for (int column : {order.first, (order.first + order.last) / 2, order.last})
                QCOMPARE(pixelAt(column, order.row), colour);
            QVERIFY(pixelAt(order.first - 1, order.row) != colour);
            QVERIFY(pixelAt(order.last + 1, order.row) != colour);
        }
    }

    // A link leaves the screen as an arrow: read from the PNG's pixels where
    // the arrow crosses the free row between its orders, and from the PDF as
    // poppler draws it, where it is what differs from the page without links.
    void arrowsInThePngAndThePdf() {
        PlanTable table;
        placeOrder(table, 1, "Maschine 1|Sägen", 10, 16, 255);
        placeOrder(table, 3, "Maschine 2|Lackieren", 20, 25, 32768);
        table.setOrderId(1, 1);
        table.setOrderId(3, 2);
        QMap<OrderId, OrderAttributes> attributes;
        // Order 2, in row 3, follows order 1, in row 1. The ids set above are what OrderLinks uses
        // to find the rows of the link.
        attributes[2].predecessors = {{1, 0}};
        const PlanExtent extent = exportExtent(table, m_base, m_farToday);
        ExportPicture linked(table, m_base, extent, caption());
        linked.setLinks(OrderLinks(table, attributes).rowLinks());
        // Same table, extent and caption as the linked picture, so the arrow is all that can
        // differ between the two.
        const ExportPicture plain(table, m_base, extent, caption());

        const ChartLayout layout = linked.layout(ExportPicture::DayWidth, ExportPicture::RowHeight);
        // The middle of day 20, the first day of the second order, at half the height of the empty
        // row 2. The image is taken at its natural width, so layout positions are pixel positions
        // without scaling.
        const int x = layout.labelWidth + (20 - extent.firstColumn) * layout.dayWidth +
                      (layout.dayWidth - 1) / 2;
        const int y = layout.rowTop(2 - extent.firstRow) + layout.rowHeight / 2;
        QCOMPARE(planImage(linked, 0).pixelColor(x, y), QColor(Qt::black));
        QVERIFY(planImage(plain, 0).pixelColor(x, y) != QColor(Qt::black));

        const QImage page = pdfPageImage(planPdf(linked, PaperSize::A4), 1, 150);
        const QImage without = pdfPageImage(planPdf(plain, PaperSize::A4), 1, 150);
        QVERIFY(!page.isNull());
        // The loops below read both images at the same coordinates, which needs equal sizes.
        QCOMPARE(page.size(), without.size());
        // The smallest rectangle around all pixels of exactly this colour on the linked page.
        // Blended edge pixels do not match, so it can be slightly smaller than the bar, and it
        // stays invalid if the colour is not found.
        const auto boxOf = [&](const QColor& colour) {
            QRect box;
            for (int py = 0; py < page.height(); ++py) {
                for (int px = 0; px < page.width(); ++px) {
                    if (page.pixelColor(px, py) == colour)
                        box |= QRect(px, py, 1, 1);
                }
            }
            return box;
        };
        const QRect sawing = boxOf(QColor(255, 0, 0));
        const QRect painting = boxOf(QColor(0, 128, 0));
        QVERIFY(sawing.isValid() && painting.isValid());
        QRect differs;
        int darkBetween = 0;
        for (int py = 0; py < page.height(); ++py) {
            for (int px = 0; px < page.width(); ++px) {
                if (page.pixel(px, py) == without.pixel(px, py))
                    continue;
                differs |= QRect(px, py, 1, 1);
                const bool darker =
                    page.pixelColor(px, py).lightness() < without.pixelColor(px, py).lightness();
                if (darker && py > sawing.bottom() + 2 && py < painting.top() - 6)
                    ++darkBetween;
            }
        }
        // From the end of the sawing to the first day of the painting.
        QVERIFY2(differs.left() >= sawing.right() - 1 && differs.right() <= painting.right(),
                 qPrintable(QStringLiteral("%1..%2").arg(differs.left()).arg(differs.right())));
        QVERIFY(differs.top() >= sawing.top() && differs.bottom() <= painting.bottom());
        // Through the free row between them.
        QVERIFY2(darkBetween >= 3, qPrintable(QString::number(darkBetween)));
    }

    // The suffix decides regardless of case, and only that of the file name: a dot in the folder's
    // name does not count.
    void unknownFileTypeIsRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("pdf") << QStringLiteral("/tmp/plan.pdf") << true;
        QTest::newRow("PNG in capitals") << QStringLiteral("/tmp/Plan.PNG") << true;
        QTest::newRow("jpg") << QStringLiteral("/tmp/plan.jpg") << false;
        QTest::newRow("no suffix") << QStringLiteral("/tmp/plan") << false;
        QTest::newRow("pdf in the folder only") << QStringLiteral("/tmp/x.pdf/plan") << false;
    }
    void unknownFileTypeIsRefused() {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        bool threw = false;
        try {
            // Only the throwing matters here, so the returned format is not used. A refusal has to
            // be an ExportError with BadRequest; another failure value fails the test inside the
            // handler.
            exportFormatOf(path);
        } catch (const ExportError& error) {
            threw = true;
            QCOMPARE(error.failure(), ExportFailure::BadRequest);
        }
        QCOMPARE(!threw, accepted);
    }
};

// Creates the application object before the tests run, which drawing text needs. The .moc file is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPlanExport)
#include "tst_planexport.moc"
