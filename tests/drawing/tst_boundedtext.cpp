// A label is cut before it is elided (elidedToWidth): whatever the text, the
// room and the font, the result is what eliding the whole text gives, so
// that a long label shows on screen exactly as before, only sooner.
#include "boundedtext.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

using namespace korvelund;

class TestBoundedText : public QObject {
    Q_OBJECT

private slots:
    void cutFirstElidesAsTheWholeText_data() {
        QTest::addColumn<QString>("text");
        const QString label = QStringLiteral("Maschine 1|Welle (01.03.2021 - 05.03.2021)");
        QTest::addRow("empty") << QString();
        QTest::addRow("real length") << label;
        QTest::addRow("1 KB")
            << QStringLiteral("Maschine 1|Lager Welle Deckel Rahmen ").repeated(28);
        QTest::addRow("30 KB") << QStringLiteral("Lager Welle Deckel Flansch ").repeated(1140);
        // Narrow characters: far more of them fit than the font's average
        // says, so the first cut fits and a longer one is needed.
        QTest::addRow("narrow") << QStringLiteral("il|.,;:!").repeated(200);
        QTest::addRow("wide") << QStringLiteral("WMWM@").repeated(200);
        QTest::addRow("umlauts") << QStringLiteral("Gehäuse für Größe Übermaß ").repeated(40);
        // Kerning pairs and ligatures on both sides of every possible cut.
        QTest::addRow("kerning") << QStringLiteral("AVATAWAYTo ffiffl ").repeated(60);
        // Characters outside the first plane: a cut never splits a pair.
        QTest::addRow("surrogates")
            << QString::fromUtf8("Ofen \xF0\x9F\x94\xA5 \xF0\x9D\x92\x9C").repeated(120);
        QTest::addRow("combining marks") << QString::fromUtf8("e\xCC\x81o\xCC\x88 ").repeated(200);
        QTest::addRow("joining script")
            << QString::fromUtf8("\xD9\x85\xD8\xB5\xD9\x86\xD8\xB9 ").repeated(200);
        QTest::addRow("spaces") << QStringLiteral(" ").repeated(2000) + label;
    }
    void cutFirstElidesAsTheWholeText() {
        QFETCH(QString, text);
        QFont font = QGuiApplication::font();
        for (const int pointSize : {7, 9, 24}) {
            font.setPointSize(pointSize);
            const QFontMetrics metrics(font);
            const int whole = metrics.horizontalAdvance(text);
            // No room, room for the ellipsis only, a few characters, the
            // label column's usual and widest rooms, the whole text exactly
            // and a pixel less.
            for (const int width : {0, 1, metrics.horizontalAdvance(QChar(0x2026)), 12, 40, 313,
                                    768, 3000, whole, whole - 1}) {
                QCOMPARE(elidedToWidth(metrics, text, width),
                         metrics.elidedText(text, Qt::ElideRight, width));
            }
        }
    }
};

QTEST_MAIN(TestBoundedText)
#include "tst_boundedtext.moc"
