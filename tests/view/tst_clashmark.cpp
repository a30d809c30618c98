// The mark along the top of clashing bars stands out on every bar colour of
// the palette and on the row behind it.
#include "gridfixture.h"
#include "ordercolors.h"

#include <QTest>

#include <cmath>

using namespace korvelund;
using namespace korvelund::test;

namespace {

double luminance(QColor color) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of `area` has against `against`.
double bestContrast(const QImage& image, const QRect& area, QColor against) {
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(GridFixture::pixel(image, x, y), against));
    }
    return best;
}

} // namespace

class TestClashMark : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void standsOutOnEveryBarColour_data() {
        QTest::addColumn<int>("colorIndex");
        QTest::addColumn<int>("dayWidth");
        for (int width : {2, 8, 24}) {
            for (size_t i = 0; i < orderColors().size(); ++i)
                QTest::addRow("%s, %d px", orderColors()[i].identifier, width) << int(i) << width;
        }
    }
    void standsOutOnEveryBarColour() {
        QFETCH(int, colorIndex);
        QFETCH(int, dayWidth);
        const OrderColor& color = orderColors()[size_t(colorIndex)];
        const QColor barColor(color.red, color.green, color.blue);
        GridFixture plan(dayWidth);
        plan.setTodayColumn(-100);
        // Row 2 runs on columns 3..8 in the colour, row 5 on 7..12 in the
        // same group: they clash on 7 and 8.
        plan.table.setCell(0, 2, "Maschine 1|Welle (x)");
        plan.table.setCell(0, 5, "Maschine 1|Deckel (x)");
        for (int col = 3; col <= 8; ++col)
            plan.table.setCell(col, 2, QByteArray::number(color.code()));
        for (int col = 7; col <= 12; ++col)
            plan.table.setCell(col, 5, QByteArray::number(orderColors()[7].code()));
        plan.apply();
        plan.grid.setRow(9); // the cursor row's highlight stays away
        const QImage image = plan.grab();

        const QRect first = plan.grid.cellRect(7, 2);
        const QRect last = plan.grid.cellRect(8, 2);
        const QRect mark(first.left(), first.top(), last.right() - first.left() + 1, 2);
        QCOMPARE(GridFixture::pixel(image, first.center().x(), first.center().y()), barColor);
        // Against the bar below it and against the row beside it.
        const QColor row = GridFixture::pixel(image, plan.grid.cellRect(15, 2).center().x(),
                                              plan.grid.cellRect(15, 2).center().y());
        QVERIFY2(bestContrast(image, mark, barColor) >= 3.0,
                 qPrintable(QString::number(bestContrast(image, mark, barColor))));
        QVERIFY(bestContrast(image, mark, row) >= 3.0);
        // A day without a clash has no mark.
        const QRect plainTop(plan.grid.cellRect(4, 2).left(), first.top(), dayWidth, 2);
        QCOMPARE(bestContrast(image, plainTop, row), 1.0);
    }
};

QTEST_MAIN(TestClashMark)
#include "tst_clashmark.moc"
