// The plan on light, dark and high-contrast palettes, measured in the pixels
// the painter draws: every colour's bar keeps 3:1 against its row (by an
// outline where its colour alone does not), today's stripe 3:1 against
// every row, free days stand off working days, the clash mark and the
// label's count stay readable; and on the light palette the picture is the
// one drawn before dark palettes were supported, to the pixel, except where
// a bar lacked that contrast.
#include "datetext.h"
#include "paletteplan.h"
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
