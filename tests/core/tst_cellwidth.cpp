// Reading the day column width field.
#include "cellwidth.h"

#include <QTest>

#include <limits>

using namespace korvelund;

// Checks parseCellWidthText from both sides: an accepted text returns true and stores its number,
// a rejected one returns false and leaves the target alone. Zero and negative numbers are
// accepted, so whether a width is usable has to be decided elsewhere.
class TestCellWidth : public QObject {
    Q_OBJECT

private slots:
    void acceptsSignedDecimals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("plus zero") << "+0" << 0;
        QTest::newRow("in range") << "25" << 25;
        QTest::newRow("hundred") << "100" << 100;
        QTest::newRow("spaces around") << " 12 " << 12;
        QTest::newRow("tab and newline") << "\t7\n" << 7;
        QTest::newRow("leading zero") << "08" << 8;
        // Too large even for a signed 64-bit number: the value is held at the limit of int instead
        // of being rejected or wrapping round.
        QTest::newRow("20 digits") << "12345678901234567890" << std::numeric_limits<int>::max();
        QTest::newRow("20 digits negative")
            << "-12345678901234567890" << std::numeric_limits<int>::min();
    }
    void acceptsSignedDecimals() {
        QFETCH(QString, text);
        QFETCH(int, value);
        // A start value that no row expects, so a parser that returns true without storing
        // anything fails.
        int width = -999;
        QVERIFY(parseCellWidthText(text, &width));
        QCOMPARE(width, value);
    }

    void rejectsOtherTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("letter after") << "7a";
        QTest::newRow("decimal point") << "7.5";
        QTest::newRow("space inside") << "7 7";
        QTest::newRow("empty") << "";
        QTest::newRow("spaces only") << "   ";
        QTest::newRow("sign only") << "-";
        QTest::newRow("two signs") << "+-3";
        QTest::newRow("hex") << "0x1F";
        // Qt's own trimming and digit tests would let this row and the next one pass; the field
        // takes only plain spaces and ASCII digits.
        QTest::newRow("no-break space before") << QString(QChar(0xA0)) + "7";
        QTest::newRow("arabic digits") << QString::fromUtf8("١٢");
    }
    void rejectsOtherTexts() {
        QFETCH(QString, text);
        int width = 42;
        QVERIFY(!parseCellWidthText(text, &width));
        QCOMPARE(width, 42);
    }
};

QTEST_MAIN(TestCellWidth)
#include "tst_cellwidth.moc"
