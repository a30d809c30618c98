// The PDF as a wall chart: rows and days fill the sheet, the date header shows
// day numbers where they fit, every page has its caption.
#include "exportfixture.h"
#include "orderlabel.h"
#include "pdftools.h"
#include "planexport.h"
#include "planpages.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

Q_DECLARE_METATYPE(korvelund::PaperSize)

namespace {

constexpr double MillimetresPerInch = 25.4;

// How many pixel rows from the top of the image hold anything but white.
int inkedHeight(const QImage& image) {
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).lightness() < 250)
                return y + 1;
        }
    }
    return 0;
}

// How many pixel columns from the left hold anything but white.
int inkedWidth(const QImage& image) {
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y).lightness() < 250)
                return x + 1;
        }
    }
    return 0;
}

} // namespace

class TestWallChart : public QObject {
    Q_OBJECT

    const QDate m_base{2026, 3, 1};
    const QDateTime m_exportedAt{QDate(2026, 3, 15), QTime(14, 5)};

    // `count` orders as the window writes them, from 02.03.2026 on, each a
    // little later than the one before, over `days` days together.
    PlanTable plan(int count, int days) const {
        PlanTable table;
        const DateText dates = DateText::fallback();
        const int length = std::max(1, days / 4);
        for (int row = 1; row <= count; ++row) {
            const int first = 1 + (row - 1) * (days - length) / std::max(1, count - 1);
            const QByteArray label =
                buildOrderLabel(QStringLiteral("Maschine %1").arg(1 + row % 3),
                                QStringLiteral("Auftrag Nr. %1 Gehäuse").arg(row),
                                dateOfColumn(m_base, first), length, dates);
            placeOrder(table, row, label, first, first + length - 1,
                       orderColors()[size_t(row % 16)].code());
        }
        return table;
    }

    ExportPicture picture(const PlanTable& table,
                          const QString& planName = QStringLiteral("Plan")) const {
        return ExportPicture(table, m_base, exportExtent(table, m_base, m_exportedAt.date()),
                             ExportCaption{planName, m_exportedAt});
    }

    // The day numbers of March from the 2nd (the first day of the plans).
    static QString marchDays() {
        QStringList days;
        for (int day = 2; day <= 31; ++day)
            days << QString::number(day);
        return days.join(u' ');
    }

    static QSizeF printable(PaperSize paper, int dpi) {
        return planPageLayout(paper).paintRectPixels(dpi).size().toSizeF();
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Twelve orders over two months: one A4 page, most of its height used,
    // the days across its whole width, the day numbers in the text.
    void twoMonthsFillOneA4Page() {
        const PlanTable table = plan(12, 61);
        const ExportPicture chart = picture(table);
        const QByteArray pdf = planPdf(chart, PaperSize::A4);
        QCOMPARE(pdfPageCount(pdf), 1);

        const int dpi = 60;
        const QImage page = pdfPageImage(pdf, 1, dpi);
        QVERIFY(!page.isNull());
        const double margin = 10 / MillimetresPerInch * dpi;
        const double usedHeight = (inkedHeight(page) - margin) / (page.height() - 2 * margin);
        const double usedWidth = (inkedWidth(page) - margin) / (page.width() - 2 * margin);
        qInfo("twelve orders over %d days on A4: %.0f %% of the printable height, %.0f %% of its "
              "width",
              chart.extent().columnCount(), usedHeight * 100, usedWidth * 100);
        QVERIFY2(usedHeight > 0.75, qPrintable(QString::number(usedHeight)));
        QVERIFY2(usedWidth > 0.98, qPrintable(QString::number(usedWidth)));

        // Day numbers 2 to 31 of March, in their order.
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(marchDays()), qPrintable(text));
    }

    // Day numbers and weekday letters on paper wherever they fit, as on
    // screen: a month has room for both, two months for the numbers at least.
    void headerLinesWhereTheyFit_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<bool>("needsNumbers");
        QTest::addColumn<bool>("needsLetters");
        QTest::newRow("a month, A4") << 30 << PaperSize::A4 << true << true;
        QTest::newRow("two months, A4") << 61 << PaperSize::A4 << true << false;
        QTest::newRow("two months, A3") << 61 << PaperSize::A3 << true << true;
        QTest::newRow("a year, A4") << 365 << PaperSize::A4 << false << false;
    }
    void headerLinesWhereTheyFit() {
        QFETCH(int, days);
        QFETCH(PaperSize, paper);
        QFETCH(bool, needsNumbers);
        QFETCH(bool, needsLetters);
        const PlanTable table = plan(12, days);
        const ExportPicture chart = picture(table);
        const int dpi = 1200;
        const PageGeometry geometry = layoutPages(chart, printable(paper, dpi), dpi);
        const bool numbersFit = geometry.layout.dayWidth >= chart.dayNumbersWidth();
        const bool lettersFit = geometry.layout.dayWidth >= chart.weekdayLettersWidth();
        QVERIFY(numbersFit || !needsNumbers);
        QVERIFY(lettersFit || !needsLetters);

        const QString text = pdfText(planPdf(chart, paper), 1).simplified();
        QCOMPARE(text.contains(marchDays()), numbersFit);
        QCOMPARE(text.contains(QStringLiteral("M D M D F S S")), lettersFit);
        QCOMPARE(geometry.layout.headerHeight > chart.headerHeight(1), numbersFit);
    }

    // A plan stays on one sheet while its days keep about 2.5 mm; rows grow
    // up to about 12 mm; days and rows fill the sheet; every page the same.
    void pagesAndSizes_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("days");
        QTest::addColumn<PaperSize>("paper");
        QTest::addColumn<bool>("onePage");
        // A new user's six orders over 80 days used to go on two pages.
        QTest::newRow("six orders, 80 days, A4") << 6 << 80 << PaperSize::A4 << true;
        QTest::newRow("one order, a week, A4") << 1 << 7 << PaperSize::A4 << true;
        QTest::newRow("twelve orders, two months, A4") << 12 << 61 << PaperSize::A4 << true;
        QTest::newRow("twelve orders, three months, A3") << 12 << 92 << PaperSize::A3 << true;
        QTest::newRow("49 orders, two months, A4") << 49 << 61 << PaperSize::A4 << true;
        QTest::newRow("twelve orders, a year, A4") << 12 << 365 << PaperSize::A4 << false;
        QTest::newRow("twelve orders, a year, A3") << 12 << 365 << PaperSize::A3 << false;
        QTest::newRow("49 orders, two years, A4") << 49 << 720 << PaperSize::A4 << false;
    }
    void pagesAndSizes() {
        QFETCH(int, orders);
        QFETCH(int, days);
        QFETCH(PaperSize, paper);
        QFETCH(bool, onePage);
        const PlanTable table = plan(orders, days);
        const ExportPicture chart = picture(table);
        const int dpi = 1200;
        const QSizeF sheet = printable(paper, dpi);
        const PageGeometry geometry = layoutPages(chart, sheet, dpi);
        const ChartLayout& layout = geometry.layout;
        const double millimetres = geometry.scale / dpi * MillimetresPerInch; // per logical pixel
        const int rows = chart.extent().rowCount();
        QCOMPARE(rows, orders);
        QCOMPARE(geometry.pages.size() == 1, onePage);

        const double dayMillimetres = layout.dayWidth * millimetres;
        const double rowMillimetres = layout.rowHeight * millimetres;
        qInfo("%d pages, days %.2f mm, rows %.2f mm, text %.2f mm per pixel",
              int(geometry.pages.size()), dayMillimetres, rowMillimetres, millimetres);
        QVERIFY2(dayMillimetres >= 2.5, qPrintable(QString::number(dayMillimetres)));
        QVERIFY2(rowMillimetres <= 12.0, qPrintable(QString::number(rowMillimetres)));

        // The widest page fills the width to a pixel.
        int widest = 0;
        for (const PageColumns& page : geometry.pages)
            widest = std::max(widest, page.lastColumn - page.firstColumn + 1);
        const double width = layout.widthOf(widest) * geometry.scale;
        QVERIFY(width <= sheet.width() + 0.5);
        QVERIFY2(width > sheet.width() - geometry.scale, qPrintable(QString::number(width)));
        // The rows fill the height, or have grown as far as they may.
        const double height = layout.heightOf(rows) * geometry.scale;
        QVERIFY(height <= sheet.height() + 0.5);
        QVERIFY2(height > sheet.height() - (rows + 1) * geometry.scale || rowMillimetres > 11.5,
                 qPrintable(QStringLiteral("%1 of %2").arg(height).arg(sheet.height())));

        // More pages only where fewer would leave the days narrower than
        // 2.5 mm even with the label column at its narrowest.
        if (!onePage) {
            const int fewer = static_cast<int>(geometry.pages.size()) - 1;
            const int perPage = (chart.extent().columnCount() + fewer - 1) / fewer;
            const double labelAtSmallest = chart.labelWidth() *
                                           PageGeometry::PreferredMillimetresPerPixel *
                                           PageGeometry::SmallestShrink;
            const double sheetWidth = sheet.width() / dpi * MillimetresPerInch;
            QVERIFY((sheetWidth - labelAtSmallest) / perPage < 2.5);
        }
    }

    // A printer, its preview and the PDF differ only in resolution: the
    // same days on the same pages, the same layout.
    void sameLayoutAtEveryResolution_data() {
        QTest::addColumn<int>("days");
        QTest::newRow("two months") << 61;
        QTest::newRow("a year") << 365;
    }
    void sameLayoutAtEveryResolution() {
        QFETCH(int, days);
        const PlanTable table = plan(12, days);
        const ExportPicture chart = picture(table);
        const PageGeometry reference = layoutPages(chart, printable(PaperSize::A4, 1200), 1200);
        for (const int dpi : {72, 96, 300, 600}) {
            const PageGeometry geometry = layoutPages(chart, printable(PaperSize::A4, dpi), dpi);
            QCOMPARE(geometry.pages.size(), reference.pages.size());
            for (qsizetype page = 0; page < geometry.pages.size(); ++page) {
                QCOMPARE(geometry.pages[page].firstColumn, reference.pages[page].firstColumn);
                QCOMPARE(geometry.pages[page].lastColumn, reference.pages[page].lastColumn);
            }
            QCOMPARE(geometry.layout.dayWidth, reference.layout.dayWidth);
            QCOMPARE(geometry.layout.rowHeight, reference.layout.rowHeight);
            QCOMPARE(geometry.layout.labelWidth, reference.layout.labelWidth);
            // Only the sheet's size in whole pixels differs.
            QVERIFY(qAbs(geometry.scale / dpi / (reference.scale / 1200) - 1) < 0.005);
        }
    }

    // Every page says whose plan it is, which days, when it was made and
    // which page it is.
    void captionOnEveryPage() {
        const PlanTable table = plan(12, 365);
        const ExportPicture chart = picture(table, QStringLiteral("Halle 2"));
        const QByteArray pdf = planPdf(chart, PaperSize::A4);
        const int pages = pdfPageCount(pdf);
        QVERIFY(pages > 1);
        const QString range =
            QStringLiteral("Halle 2 vom %1 bis %2").arg(chart.firstDayText(), chart.lastDayText());
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfText(pdf, page).simplified();
            QVERIFY2(text.contains(range), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Stand: 15.03.2026 14:05")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Seite %1 von %2").arg(page).arg(pages)),
                     qPrintable(text));
        }
    }

    // The PNG: the caption above the header, weekends shaded in every row
    // as the painter shades them on screen.
    void pngHasCaptionAndWeekends() {
        const PlanTable table = plan(3, 28);
        const ExportPicture chart = picture(table);
        const QImage image = planImage(chart, 0);
        const ChartLayout layout = chart.layout(ExportPicture::DayWidth, ExportPicture::RowHeight);

        // Dark text pixels in the caption line, nothing but white around it.
        int inked = 0;
        for (int y = 0; y < layout.captionHeight; ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y).lightness() < 128;
        }
        QVERIFY2(inked > 100, qPrintable(QString::number(inked)));

        // A free day of row 3 on a Saturday and on the Wednesday before it.
        const PlanExtent& extent = chart.extent();
        int saturday = extent.firstColumn;
        while (dateOfColumn(m_base, saturday).dayOfWeek() != 6 || table.isOccupied(saturday, 3) ||
               table.isOccupied(saturday - 3, 3))
            ++saturday;
        QVERIFY(saturday - 3 >= extent.firstColumn && saturday <= extent.lastColumn);
        const auto pixelAt = [&](int column, int row) {
            return image.pixelColor(layout.labelWidth +
                                        (column - extent.firstColumn) * layout.dayWidth + 3,
                                    layout.rowTop(row - extent.firstRow) + layout.rowHeight / 2);
        };
        QVERIFY(pixelAt(saturday, 3) != pixelAt(saturday - 3, 3));
        QCOMPARE(pixelAt(saturday + 7, 3), pixelAt(saturday, 3));
    }
};

QTEST_MAIN(TestWallChart)
#include "tst_wallchart.moc"
