// The small controls of the window's panels, drawn: a button whose caption
// wraps onto two lines and a summary field that cuts its text.
#include "elidinglineedit.h"
#include "wrappingbutton.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QTest>

using namespace korvelund;

namespace {

// The rows of the picture, inside `area`, that hold any pixel much darker
// than the background there, grouped into runs (the lines of a text).
QList<QPair<int, int>> darkRows(const QImage& image, const QRect& area) {
    const QColor background = image.pixelColor(area.left(), area.top());
    QList<QPair<int, int>> runs;
    bool inRun = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool dark = false;
        for (int x = area.left(); x <= area.right() && !dark; ++x)
            dark = background.lightness() - image.pixelColor(x, y).lightness() > 100;
        if (dark && !inRun)
            runs.append({y, y});
        if (dark)
            runs.last().second = y;
        inRun = dark;
    }
    return runs;
}

} // namespace

class TestPanelControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    // A wide button draws one line of text, a narrow one two; each line
    // fits inside the button.
    void buttonCaptionLines_data() {
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<int>("lines");
        QTest::newRow("wide") << false << 1;
        QTest::newRow("narrow") << true << 2;
    }

    void buttonCaptionLines() {
        QFETCH(bool, narrow);
        QFETCH(int, lines);
        WrappingButton button(QStringLiteral("Nach Auftragsgruppe sortieren"));
        const int width = narrow ? button.minimumSizeHint().width() : button.sizeHint().width();
        QVERIFY(button.minimumSizeHint().width() < button.sizeHint().width());
        button.resize(width, 40);
        QCOMPARE(button.captionWrapped(), narrow);
        const QImage image = button.grab().toImage();
        const QList<QPair<int, int>> runs = darkRows(image, QRect(3, 3, width - 6, 34));
        QCOMPARE(runs.size(), lines);
        // No text reaches the frame: the whole caption shows.
        const QList<QPair<int, int>> edges =
            darkRows(image, QRect(0, 3, 3, 34)) + darkRows(image, QRect(width - 3, 3, 3, 34));
        QVERIFY(edges.isEmpty());
        QCOMPARE(button.captionHeight(width) >=
                     (narrow ? 2 : 1) * button.fontMetrics().lineSpacing(),
                 true);
    }

    // The minimum size hint, kept between layouts, follows every change of
    // the caption and of the font: always that of a new button made alike.
    void buttonHintFollowsCaptionAndFont_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("longer caption") << QStringLiteral("Nach Auftragsdauer und Auftragsgruppe "
                                                          "sortieren")
                                        << 0;
        QTest::newRow("one word") << QStringLiteral("Sortieren") << 0;
        QTest::newRow("larger font") << QStringLiteral("Nach Auftragsgruppe sortieren") << 20;
        QTest::newRow("smaller font") << QStringLiteral("Nach Auftragsgruppe sortieren") << 6;
    }

    void buttonHintFollowsCaptionAndFont() {
        QFETCH(QString, caption);
        QFETCH(int, pointSize);
        WrappingButton button(QStringLiteral("Nach Auftragsgruppe sortieren"));
        const QSize before = button.minimumSizeHint();
        QCOMPARE(button.minimumSizeHint(), before);
        button.resize(before.width(), 40);
        QVERIFY(button.captionWrapped()); // its width on one line now kept
        button.setText(caption);
        QFont font = button.font();
        if (pointSize > 0) {
            font.setPointSize(pointSize);
            button.setFont(font);
        }
        WrappingButton fresh(caption);
        fresh.setFont(font);
        QCOMPARE(button.minimumSizeHint(), fresh.minimumSizeHint());
        QVERIFY(button.minimumSizeHint() != before);
        // Whether the caption wraps follows too, at the narrowest width and
        // at the width of one line.
        for (const int width : {fresh.minimumSizeHint().width(), fresh.sizeHint().width()}) {
            button.resize(width, 40);
            fresh.resize(width, 40);
            QCOMPARE(button.captionWrapped(), fresh.captionWrapped());
        }
    }

    // Too narrow for its text, the field draws the text cut with "…", just
    // as a plain field holding the cut text draws it; the tooltip holds the
    // whole text. Wide enough, it draws like a plain field.
    void summaryFieldElides_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("elided");
        QTest::newRow("wide") << 420 << false;
        QTest::newRow("narrow") << 140 << true;
    }

    void summaryFieldElides() {
        QFETCH(int, width);
        QFETCH(bool, elided);
        const QString text = QStringLiteral("07.03.2021, 365 Tage seit Ende, kein Auftrag aktiv");
        // Both fields side by side in one shown window, neither with the
        // focus (a focused field scrolls instead of cutting).
        QWidget window;
        auto* field = new ElidingLineEdit(&window);
        auto* plain = new QLineEdit(&window);
        for (QLineEdit* edit : {static_cast<QLineEdit*>(field), plain}) {
            edit->setFocusPolicy(Qt::NoFocus);
            edit->resize(width, 23);
        }
        plain->move(0, 30);
        plain->setReadOnly(true);
        field->setText(text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(field->textElided(), elided);
        QCOMPARE(field->toolTip(), elided ? text : QString());
        QCOMPARE(field->text(), text);

        // The plain field holds what should show: the text cut to the room
        // the style leaves for a line of text.
        QStyleOptionFrame option;
        option.initFrom(plain);
        option.lineWidth =
            plain->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, plain);
        const int room =
            plain->style()->subElementRect(QStyle::SE_LineEditContents, &option, plain).width() - 4;
        plain->setText(field->fontMetrics().elidedText(text, Qt::ElideRight, room));
        QCOMPARE(plain->text() != text, elided);
        plain->setCursorPosition(0);
        QCOMPARE(field->grab().toImage(), plain->grab().toImage());
    }

    // The field asks for the width of the widest text it expects.
    void summaryFieldAsksForItsWidestText() {
        ElidingLineEdit field;
        const QString widest = QStringLiteral("00.00.0000, 000 Tage seit Ende, kein Auftrag aktiv");
        field.setWidestText(widest);
        field.resize(field.sizeHint());
        field.setText(widest);
        QVERIFY(!field.textElided());
        field.resize(field.sizeHint().width() - 8, field.height());
        QVERIFY(field.textElided());
    }

    // The width asked for follows a new widest text and a new font.
    void summaryFieldWidthFollowsItsTextAndFont() {
        ElidingLineEdit field;
        field.setWidestText(QStringLiteral("00.00.0000, 000 Tage"));
        const int first = field.sizeHint().width();
        field.setWidestText(QStringLiteral("00.00.0000, 000 Tage seit Ende, kein Auftrag aktiv"));
        const int longer = field.sizeHint().width();
        QVERIFY(longer > first);
        QFont bigger = field.font();
        bigger.setPointSize(bigger.pointSize() * 2);
        field.setFont(bigger);
        QVERIFY(field.sizeHint().width() > longer);
    }
};

QTEST_MAIN(TestPanelControls)
#include "tst_panelcontrols.moc"
