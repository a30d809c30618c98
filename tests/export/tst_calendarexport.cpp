// Holidays and closures off the screen: the PNG, the PDF and the print
// shade them as the grid does.
#include "exportfixture.h"
#include "exportpicture.h"
#include "planexport.h"
#include "planpages.h"
#include "workcalendar.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Base Sunday 01.03.2026. In Bavaria Karfreitag (3 April) is column 33,
// Saturday 4 April column 34, Tuesday 7 April a working day (column 37);
// the workshop is closed for "Inventur" on 8 and 9 April (columns 38, 39).
const QDate Base(2026, 3, 1);
const QDate FarToday(2027, 6, 1);
constexpr int HolidayColumn = 33;
constexpr int WeekendColumn = 34;
constexpr int WorkingColumn = 37;
constexpr int ClosureColumn = 38;
const QColor BarColor(255, 0, 0);

CalendarSettings bavaria() {
    CalendarSettings settings;
    settings.state = FederalState::BY;
    settings.closures = {{QDate(2026, 4, 8), QDate(2026, 4, 9), QStringLiteral("Inventur")}};
    return settings;
}

// Row 1 a bar over every kind of day, row 2 free, row 3 an order later on
// (its cells in the columns looked at are free).
PlanTable planTable() {
    PlanTable table;
    placeOrder(table, 1, "Maschine 1|Welle", 30, 40, 255);
    placeOrder(table, 3, "Maschine 2|Deckel", 45, 46, 32768);
    return table;
}

ExportOptions optionsWith(const WorkCalendar* calendar) {
    ExportOptions options;
    options.from = QDate(2026, 3, 29);
    options.to = QDate(2026, 4, 12);
    options.caption.exportedAt = QDateTime(FarToday, QTime(12, 0));
    options.calendar = calendar;
    return options;
}

// Where a point of the picture lands: x and y in the picture's own pixels.
using Place = std::function<QColor(double x, double y)>;

// The colour of a day cell of the picture laid out in `layout`: its middle,
// or `dy` below its top.
QColor cellColor(const ExportPicture& picture, const ChartLayout& layout, const Place& place,
                 int col, int row, double dy = -1) {
    const double x =
        layout.labelWidth + (col - picture.extent().firstColumn + 0.5) * layout.dayWidth;
    const double top = layout.rowTop(row - picture.extent().firstRow);
    return place(x, dy < 0 ? top + layout.rowHeight / 2.0 : top + dy);
}

// Which channel a tint took least from the plain colour: the tint's hue.
char hueOf(const QColor& plain, const QColor& tinted) {
    const int red = plain.red() - tinted.red();
    const int green = plain.green() - tinted.green();
    const int blue = plain.blue() - tinted.blue();
    if (red < green && red < blue)
        return 'r';
    if (green < red && green < blue)
        return 'g';
    if (blue < red && blue < green)
        return 'b';
    return '-';
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// The picture's free days as an export shows them: each kind its own tint
// in free rows of both colours, the bar over them with the tint above it.
void checkShading(const ExportPicture& picture, const ChartLayout& layout, const Place& place) {
    const auto cellColor = [&](int col, int row, double dy = -1) {
        return ::cellColor(picture, layout, place, col, row, dy);
    };
    for (int row : {2, 3}) {
        const QColor working = cellColor(WorkingColumn, row);
        const QColor weekend = cellColor(WeekendColumn, row);
        const QColor holiday = cellColor(HolidayColumn, row);
        const QColor closure = cellColor(ClosureColumn, row);
        QCOMPARE((QSet<QRgb>{working.rgb(), weekend.rgb(), holiday.rgb(), closure.rgb()}).size(),
                 4);
        QVERIFY2(hueOf(working, holiday) == 'r', qPrintable(holiday.name()));
        QVERIFY2(hueOf(working, closure) == 'g', qPrintable(closure.name()));
        QVERIFY2(hueOf(working, weekend) == 'b', qPrintable(weekend.name()));
        QVERIFY(near(cellColor(ClosureColumn + 1, row), closure));
    }
    QVERIFY(cellColor(HolidayColumn, 2) != cellColor(HolidayColumn, 3));
    for (int col : {WeekendColumn, HolidayColumn, WorkingColumn, ClosureColumn}) {
        QVERIFY(near(cellColor(col, 1), BarColor));
        // Row 1 has the colour of row 3; the band above the bar shows the day's tint.
        QVERIFY2(near(cellColor(col, 1, 1.0), cellColor(col, 3)),
                 qPrintable(QStringLiteral("column %1").arg(col)));
    }
}

// Page 1 of a PDF as an image at `dpi`, by poppler's pdftoppm.
QImage pdfPage(const QString& pdfPath, int dpi) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (program.isEmpty())
        return {};
    const QString prefix = pdfPath + QStringLiteral("-page");
    QProcess process;
    process.start(program, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("1"), QStringLiteral("-singlefile"), pdfPath, prefix});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

// How the picture lies on the pages of a device of `resolution` dots per
// inch with the plan's page layout.
PageGeometry pageGeometry(const ExportPicture& picture, int resolution) {
    const QRect paintRect = planPageLayout(PaperSize::A4).paintRectPixels(resolution);
    return layoutPages(picture, paintRect.size().toSizeF(), resolution);
}

// Where picture pixels land on page 1 rendered at `dpi`, for such a device.
Place onPage(const ExportPicture& picture, const QImage& page, int resolution, int dpi) {
    const QRect paintRect = planPageLayout(PaperSize::A4).paintRectPixels(resolution);
    const PageGeometry geometry = pageGeometry(picture, resolution);
    const double toPage = double(dpi) / resolution;
    return [=](double x, double y) {
        const double deviceX = paintRect.left() + x * geometry.scale;
        const double deviceY = paintRect.top() + y * geometry.scale;
        return page.pixelColor(int(deviceX * toPage), int(deviceY * toPage));
    };
}

} // namespace

class TestCalendarExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void pngShadesHolidaysAndClosures_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("natural width") << 0;
        QTest::newRow("enlarged") << 1700;
    }
    void pngShadesHolidaysAndClosures() {
        QFETCH(int, width);
        const PlanTable table = planTable();
        const WorkCalendar calendar = WorkCalendar::forPlan(bavaria(), Base, table.colCount());
        ExportOptions options = optionsWith(&calendar);
        options.imageWidth = width;
        const QString path = m_folder.filePath(QStringLiteral("plan-%1.png").arg(width));
        exportPlan(path, table, Base, options);
        const QImage image(path);
        QVERIFY(!image.isNull());

        const ExportPicture picture(table, Base,
                                    exportExtent(table, Base, FarToday, options.from, options.to),
                                    options.caption);
        const double scale = width > 0 ? double(width) / planImageWidth(picture) : 1.0;
        QCOMPARE(image.width(), width > 0 ? width : planImageWidth(picture));
        checkShading(
            picture, picture.layout(ExportPicture::DayWidth, ExportPicture::RowHeight),
            [&](double x, double y) { return image.pixelColor(int(x * scale), int(y * scale)); });
    }

    // Without a calendar an export shows the weekends only, as before.
    void pngWithoutACalendarShowsWeekendsOnly() {
        const PlanTable table = planTable();
        const QString path = m_folder.filePath(QStringLiteral("plain.png"));
        exportPlan(path, table, Base, optionsWith(nullptr));
        const QImage image(path);
        const ExportPicture picture(
            table, Base,
            exportExtent(table, Base, FarToday, optionsWith(nullptr).from, optionsWith(nullptr).to),
            optionsWith(nullptr).caption);
        const Place place = [&](double x, double y) { return image.pixelColor(int(x), int(y)); };
        const ChartLayout layout =
            picture.layout(ExportPicture::DayWidth, ExportPicture::RowHeight);
        const QColor working = cellColor(picture, layout, place, WorkingColumn, 2);
        QCOMPARE(cellColor(picture, layout, place, HolidayColumn, 2), working);
        QCOMPARE(cellColor(picture, layout, place, ClosureColumn, 2), working);
        QVERIFY(cellColor(picture, layout, place, WeekendColumn, 2) != working);
    }

    // The PDF and the print: the same tints as the PNG, where the page puts the cells.
    void pdfAndPrintShadeLikeThePng_data() {
        QTest::addColumn<bool>("printed");
        QTest::newRow("PDF") << false;
        QTest::newRow("print") << true;
    }
    void pdfAndPrintShadeLikeThePng() {
        QFETCH(bool, printed);
        const PlanTable table = planTable();
        const WorkCalendar calendar = WorkCalendar::forPlan(bavaria(), Base, table.colCount());
        const ExportOptions options = optionsWith(&calendar);
        ExportPicture picture(table, Base,
                              exportExtent(table, Base, FarToday, options.from, options.to),
                              options.caption);
        picture.setWorkCalendar(&calendar);

        const QString path =
            m_folder.filePath(printed ? QStringLiteral("printed.pdf") : QStringLiteral("plan.pdf"));
        int resolution = 0;
        if (printed) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageLayout(planPageLayout(PaperSize::A4));
            resolution = printer.resolution();
            paintPages(printer, picture);
        } else {
            exportPlan(path, table, Base, options);
            resolution = 1200; // the PDF writer's
        }
        constexpr int Dpi = 150;
        const QImage page = pdfPage(path, Dpi);
        QVERIFY2(!page.isNull(), "pdftoppm is missing or failed; scripts/install-deps.sh "
                                 "installs poppler-utils");
        const Place place = onPage(picture, page, resolution, Dpi);
        const ChartLayout paper = pageGeometry(picture, resolution).layout;
        checkShading(picture, paper, place);

        const QImage png = planImage(picture, 0);
        for (int row : {1, 2, 3}) {
            for (int col : {WeekendColumn, HolidayColumn, WorkingColumn, ClosureColumn}) {
                const QColor onPaper = cellColor(picture, paper, place, col, row);
                const QColor inPng = cellColor(
                    picture, picture.layout(ExportPicture::DayWidth, ExportPicture::RowHeight),
                    [&](double x, double y) { return png.pixelColor(int(x), int(y)); }, col, row);
                QVERIFY2(near(onPaper, inPng), qPrintable(QStringLiteral("%1 against %2 at %3, %4")
                                                              .arg(onPaper.name(), inPng.name())
                                                              .arg(col)
                                                              .arg(row)));
            }
        }
    }
};

QTEST_MAIN(TestCalendarExport)
#include "tst_calendarexport.moc"
