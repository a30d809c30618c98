// The label column's fit measures each label once (LabelWidths). These tests
// hold the kept widths to the widths measured afresh, also after the font
// changed, and check that only the part of a label that can show counts.
#include "labelwidths.h"
#include "planpainter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QWidget>

using namespace korvelund;

namespace {

constexpr int Characters = 200;

int measured(const QWidget& widget, const QByteArray& label) {
    return widget.fontMetrics().horizontalAdvance(visibleLabelText(label, Characters - 1));
}

} // namespace

class TestLabelWidths : public QObject {
    Q_OBJECT

private slots:
    void keptWidthsAreTheMeasuredOnes_data() {
        QTest::addColumn<QByteArray>("label");
        QTest::addRow("short") << QByteArray("Maschine 1|Welle (01.03.2021 - 05.03.2021)");
        QTest::addRow("umlauts") << QByteArray("Maschine 1|Gehäuse für Größe (01.03.2021)");
        QTest::addRow("30 KB") << "Maschine 1|" + QByteArray("Lager Welle Deckel ").repeated(1700);
        QTest::addRow("empty") << QByteArray();
    }
    void keptWidthsAreTheMeasuredOnes() {
        QFETCH(QByteArray, label);
        QWidget widget;
        LabelWidths widths;
        QCOMPARE(widths.of(label, Characters, widget.font(), widget), measured(widget, label));
        QCOMPARE(widths.of(label, Characters, widget.font(), widget), measured(widget, label));
        // A bigger font: nothing measured in the old one is kept.
        QFont bigger = widget.font();
        bigger.setPointSize(bigger.pointSize() * 3);
        widget.setFont(bigger);
        QCOMPARE(widths.of(label, Characters, widget.font(), widget), measured(widget, label));
        QVERIFY(label.isEmpty() || widths.of(label, Characters, widget.font(), widget) > 0);
    }

    // Labels that differ only past what can show have one width; labels
    // that differ where it shows have their own.
    void onlyWhatCanShowCounts() {
        QWidget widget;
        LabelWidths widths;
        const QByteArray shown = QByteArray("W").repeated(Characters);
        const int wide = widths.of(shown + "iii", Characters, widget.font(), widget);
        QCOMPARE(widths.of(shown + "WWWWWWWW", Characters, widget.font(), widget), wide);
        const QByteArray narrow = QByteArray("i").repeated(Characters);
        QCOMPARE(widths.of(narrow, Characters, widget.font(), widget), measured(widget, narrow));
        QVERIFY(widths.of(narrow, Characters, widget.font(), widget) < wide);
    }

    // A width is known whole only for a label measured in full, in the font
    // and at the resolution asked about: the label column draws such a label
    // without measuring it again, and any other doubt measures it afresh.
    void wholeWidthsAreKnownOnlyWhereMeasuredWhole() {
        QWidget widget;
        LabelWidths widths;
        const QByteArray label("Maschine 1|Welle (01.03.2021 - 05.03.2021)");
        const QFont font = widget.font();
        const int dpi = widget.logicalDpiY();
        QCOMPARE(widths.wholeWidth(label, font, dpi), -1); // not measured yet
        widths.of(label, Characters, widget.font(), widget);
        QCOMPARE(widths.wholeWidth(label, font, dpi), measured(widget, label));
        QCOMPARE(widths.wholeWidth(label + "x", font, dpi), -1);
        QFont bigger = font;
        bigger.setPointSize(font.pointSize() * 2);
        QCOMPARE(widths.wholeWidth(label, bigger, dpi), -1);
        QCOMPARE(widths.wholeWidth(label, font, dpi * 2), -1);
        // Longer than the characters measured: only its start is known.
        const QByteArray longer = QByteArray("i").repeated(Characters + 10);
        widths.of(longer, Characters, widget.font(), widget);
        QCOMPARE(widths.wholeWidth(longer, font, dpi), -1);
    }
};

QTEST_MAIN(TestLabelWidths)
#include "tst_labelwidths.moc"
