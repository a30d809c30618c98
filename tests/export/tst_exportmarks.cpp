// The orders' marks and each machine's load leave the screen too: in the PNG
// (read pixel by pixel) and in the PDF (read from poppler's rendering).
#include "exportfixture.h"
#include "loadstrip.h"
#include "orderlabel.h"
#include "pdftools.h"
#include "planexport.h"
#include "planlook.h"
#include "progresspainter.h"

#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// The light look, which every export and print uses.
const PlanLook Look;

const QDate Base(2026, 3, 2);
const QDateTime ExportedAt(Base.addDays(20), QTime(12, 0));

// How many pixels lie within `tolerance` of `color` (summed over R, G, B).
int pixelsNear(const QImage& image, const QColor& color, int tolerance = 0) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            count += std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                                 std::abs(pixel.blue() - color.blue()) <=
                             tolerance
                         ? 1
                         : 0;
        }
    }
    return count;
}

// Row 1 half done in blue with a due date, row 2 late (its last day before
// the export), rows 1 and 3 of one group on the same days.
struct Plan {
    Plan() {
        const DateText dates = DateText::fallback();
        const auto place = [&](int row, const QString& group, const QString& name, int first,
                               int days, std::int32_t code) {
            placeOrder(table, row, buildOrderLabel(group, name, Base.addDays(first), days, dates),
                       first, first + days - 1, code);
            table.setOrderId(row, row);
        };
        place(1, QStringLiteral("Säge"), QStringLiteral("Halb"), 10, 10, 16711680);
        place(2, QStringLiteral("Presse"), QStringLiteral("Spät"), 4, 3, 32768);
        place(3, QStringLiteral("Säge"), QStringLiteral("Daneben"), 12, 4, 255);
        attributes[1].progress = 50;
        attributes[1].dueDate = Base.addDays(21); // within the days shown
    }
    ExportOptions options(bool marked) const {
        ExportOptions options;
        options.caption.exportedAt = ExportedAt;
        options.attributes = marked ? &attributes : nullptr;
        options.loadStrip = marked;
        return options;
    }
    ExportPicture picture(bool marked) const {
        const ExportOptions chosen = options(marked);
        ExportPicture picture(table, Base, exportExtent(table, Base, ExportedAt.date()),
                              chosen.caption);
        decoratePicture(picture, table, Base, chosen);
        return picture;
    }
    PlanTable table;
    QMap<OrderId, OrderAttributes> attributes;
};

} // namespace

class TestExportMarks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void inThePng() {
        const Plan plan;
        const ExportPicture marked = plan.picture(true);
        QCOMPARE(marked.loadHeight(), 2 * LoadLineHeight);
        const QImage image = planImage(marked, 0);
        QCOMPARE(image.height(), marked.layout(ExportPicture::DayWidth, ExportPicture::RowHeight)
                                     .heightOf(marked.extent().rowCount()));
        const QColor blue(0, 0, 255);
        // Five of ten days of 16 px, 14 px high.
        QCOMPARE(pixelsNear(image, Look.finishedShade(blue)), 5 * 16 * (PlanRowHeight - 4));
        QVERIFY(pixelsNear(image, Look.dueMark) >= 2 * PlanRowHeight);
        QVERIFY(pixelsNear(image, Look.lateMark) >= LateMarkWidth * (PlanRowHeight - 2));
        // Säge on its two shared days, the strip over capacity.
        QVERIFY(pixelsNear(image, Look.overload) >= 2 * 16 * (LoadLineHeight - 2));
        QVERIFY(pixelsNear(image, Look.load) > 0);

        // Without what is known of the orders and without the strip: no
        // progress, no due date; a late order stays late (its last day is over).
        const QImage plain = planImage(plan.picture(false), 0);
        QCOMPARE(plain.height(), image.height() - 2 * LoadLineHeight);
        for (const QColor& mark : {Look.dueMark, Look.overload, Look.load})
            QCOMPARE(pixelsNear(plain, mark), 0);
        QCOMPARE(pixelsNear(plain, Look.finishedShade(blue)), 0);
        QCOMPARE(pixelsNear(plain, Look.lateMark), pixelsNear(image, Look.lateMark));
    }

    void inThePdf() {
        const Plan plan;
        const QByteArray pdf = planPdf(plan.picture(true), PaperSize::A4);
        const QImage page = pdfPageImage(pdf, 1, 100);
        QVERIFY(!page.isNull());
        for (const QColor& mark : {Look.dueMark, Look.lateMark, Look.overload, Look.load,
                                   Look.finishedShade(QColor(0, 0, 255))})
            QVERIFY2(pixelsNear(page, mark, 6) > 0, qPrintable(mark.name()));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Säge (max. 1)")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Presse (max. 1)")));

        const QImage plain = pdfPageImage(planPdf(plan.picture(false), PaperSize::A4), 1, 100);
        for (const QColor& mark : {Look.dueMark, Look.overload})
            QCOMPARE(pixelsNear(plain, mark, 6), 0);
    }
};

QTEST_MAIN(TestExportMarks)
#include "tst_exportmarks.moc"
