// The label column in a small window: it leaves the days the larger part of
// the grid; a label cut short ends in "…" and its tooltip shows it whole.
#include "gridcells.h"
#include "gridfixture.h"
#include "ordercolors.h"
#include "planclashes.h"
#include "plantooltips.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QByteArray LongLabel = "Maschine 1|" + QByteArray(60, 'M');

// Dark pixels in a band of the label cell, between x0 and x1.
int darkPixels(const QImage& image, int x0, int x1, int y0, int y1) {
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            count += qGray(image.pixel(x, y)) < 120;
    }
    return count;
}

// Where a label's letters lie in its cell: capital letters ("M") reach from
// the cap height to the baseline; the ellipsis has its dots on the baseline
// only, in its own advance.
struct LabelRows {
    LabelRows(const QRect& cell, const QFont& font) {
        const QFontMetrics metrics(font);
        baseline = cell.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        capTop = baseline - metrics.capHeight() + 1;
        upperEnd = baseline - metrics.capHeight() / 2;
        ellipsis = metrics.horizontalAdvance(QChar(0x2026));
    }
    // Whether the text ending at x `end` ends in "…" rather than in letters.
    bool endInEllipsis(const QImage& image, int end) const {
        return darkPixels(image, end - ellipsis + 2, end, capTop, upperEnd) == 0 &&
               darkPixels(image, end - ellipsis + 2, end, upperEnd + 1, baseline + 1) > 0;
    }
    int baseline = 0;
    int capTop = 0;
    int upperEnd = 0;
    int ellipsis = 0;
};

} // namespace

class TestLabelColumn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theLabelColumnIsCapped_data() {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<QByteArray>("label");
        QTest::newRow("long label, 800 px") << 800 << LongLabel;
        QTest::newRow("long label, 1000 px") << 1000 << LongLabel;
        QTest::newRow("long label, 2400 px") << 2400 << LongLabel;
        QTest::newRow("short label, 800 px") << 800 << QByteArray("M1|Welle");
    }
    void theLabelColumnIsCapped() {
        QFETCH(int, gridWidth);
        QFETCH(QByteArray, label);
        GridFixture plan(8);
        plan.table.setCell(0, 2, label);
        plan.apply();
        plan.grid.resize(gridWidth, 400);
        plan.grid.fitLabelColumn();
        QApplication::processEvents();
        const int wanted = plan.grid.textWidth(label) + 8;
        const int cap = int(gridWidth * PlanGrid::MaxLabelShare);
        QCOMPARE(plan.grid.labelColumnWidth(), std::min(wanted, cap));
        QVERIFY(plan.grid.labelColumnWidth() <= gridWidth * 0.4);
    }

    void theCapFollowsTheWindow() {
        GridFixture plan(8);
        plan.table.setCell(0, 2, LongLabel);
        plan.apply();
        plan.grid.resize(700, 400);
        plan.grid.fitLabelColumn();
        QApplication::processEvents();
        QCOMPARE(plan.grid.labelColumnWidth(), 280);
        plan.grid.resize(2400, 400);
        QApplication::processEvents();
        QCOMPARE(plan.grid.labelColumnWidth(), plan.grid.textWidth(LongLabel) + 8);
        plan.grid.resize(1000, 400);
        QApplication::processEvents();
        QCOMPARE(plan.grid.labelColumnWidth(), 400);
    }

    void aCutLabelEndsInAnEllipsis() {
        GridFixture plan(8);
        plan.table.setCell(0, 2, LongLabel);
        plan.apply();
        plan.grid.resize(700, 400);
        plan.grid.fitLabelColumn();
        plan.grid.setCurrentCell(plan.grid.currentCell().x(), 5);
        const QImage image = plan.grab();
        const QRect cell = cellRect(plan.grid, 0, 2);
        const LabelRows rows(cell, plan.grid.verticalHeader()->font());
        QVERIFY(darkPixels(image, cell.left() + 20, cell.left() + 40, rows.capTop, rows.upperEnd) >
                4);
        QVERIFY(rows.endInEllipsis(image, cell.right() - 3));
        // The tooltip shows the label whole.
        const QString tip =
            planToolTip(plan.table, PlanClashes(plan.table), plan.base(), 0, 2, DateText());
        QVERIFY2(tip.contains(QString::fromUtf8(LongLabel)), qPrintable(tip));
    }

    // The column fits the widest label, but a clash count beside it takes
    // part of its room: the label measured for the fit ends in "…" all the same.
    void aLabelBesideAClashCountEndsInAnEllipsis() {
        const QByteArray label = "Maschine 1|" + QByteArray(30, 'M');
        const QByteArray bar = QByteArray::number(orderColors()[3].code());
        GridFixture plan(8);
        plan.setTodayColumn(-100);
        plan.table.setCell(0, 2, label);
        plan.table.setCell(0, 5, "Maschine 1|Deckel");
        // Rows 2 and 5 share a group and clash on columns 7 and 8.
        for (int col = 3; col <= 8; ++col)
            plan.table.setCell(col, 2, bar);
        for (int col = 7; col <= 12; ++col)
            plan.table.setCell(col, 5, bar);
        plan.apply();
        plan.grid.resize(1600, 400);
        plan.grid.fitLabelColumn();
        plan.grid.setCurrentCell(plan.grid.currentCell().x(), 9);
        const QImage image = plan.grab();
        const QRect cell = cellRect(plan.grid, 0, 2);
        const QFont font = plan.grid.verticalHeader()->font();
        const QFontMetrics metrics(font);
        QVERIFY(cell.width() >= metrics.horizontalAdvance(QString::fromUtf8(label)) + 4);
        QFont bold = font;
        bold.setBold(true);
        const int badgeWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("2")) + 6;
        QVERIFY(LabelRows(cell, font).endInEllipsis(image, cell.right() - badgeWidth - 4));
    }
};

QTEST_MAIN(TestLabelColumn)
#include "tst_labelcolumn.moc"
