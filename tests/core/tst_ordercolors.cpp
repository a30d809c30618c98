#include "decimaltext.h"
#include "ordercolors.h"

#include <QTest>

#include <limits>

using namespace korvelund;

class TestOrderColors : public QObject {
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void indexOfCode_data();
    void indexOfCode();
    void codeTextReadsBack_data();
    void codeTextReadsBack();
    void barColourIsTheDecimalReading_data();
    void barColourIsTheDecimalReading();
};

void TestOrderColors::table_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("identifier");
    QTest::addColumn<int>("code");

    const struct {
        const char* identifier;
        int code;
    } expected[] = {
        {"clBlack", 0},        {"clMaroon", 128},       {"clGreen", 32768},
        {"clOlive", 32896},    {"clNavy", 8388608},     {"clPurple", 8388736},
        {"clTeal", 8421376},   {"clGray", 8421504},     {"clSilver", 12632256},
        {"clRed", 255},        {"clLime", 65280},       {"clYellow", 65535},
        {"clBlue", 16711680},  {"clFuchsia", 16711935}, {"clAqua", 16776960},
        {"clWhite", 16777215},
    };
    int index = 0;
    for (const auto& color : expected) {
        QTest::newRow(color.identifier) << index << QByteArray(color.identifier) << color.code;
        ++index;
    }
}

void TestOrderColors::table() {
    QFETCH(int, index);
    QFETCH(QByteArray, identifier);
    QFETCH(int, code);
    const OrderColor& color = orderColors().at(static_cast<size_t>(index));
    QCOMPARE(QByteArray(color.identifier), identifier);
    QCOMPARE(color.code(), code);
    QCOMPARE(orderColorIndex(code), index);
}

void TestOrderColors::indexOfCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");

    QTest::newRow("not a box colour") << 12345 << -1;
    QTest::newRow("negative") << -1 << -1;
    QTest::newRow("blue and green swapped") << 0x00FF00FF << 13;
    QTest::newRow("red in the high byte") << 0xFF0000 << 12;
}

void TestOrderColors::indexOfCode() {
    QFETCH(int, code);
    QFETCH(int, index);
    QCOMPARE(orderColorIndex(code), index);
}

// What a day cell holds reads back as the code written: the fields read it as
// a decimal integer and find the colour, the painter draws it as that colour.
// A code that is no colour of the box (only a hand-edited file has one)
// reads back too; a negative one draws no bar.
void TestOrderColors::codeTextReadsBack_data() {
    QTest::addColumn<int>("code");
    for (const OrderColor& color : orderColors())
        QTest::newRow(color.identifier) << int(color.code());
    QTest::newRow("no colour of the box") << 12345;
    QTest::newRow("largest") << std::numeric_limits<int>::max();
    QTest::newRow("negative") << -16777216;
}

void TestOrderColors::codeTextReadsBack() {
    QFETCH(int, code);
    const QByteArray text = colorCodeText(code);
    QCOMPARE(toDecimalInt(QString::fromLatin1(text)), std::optional<int>(code));
    // The shortest form: no leading zero, no plus, a minus only when negative.
    const QByteArray digits = code < 0 ? text.mid(1) : text;
    QVERIFY2(digits == "0" || (!digits.isEmpty() && digits.front() >= '1' && digits.front() <= '9'),
             text.constData());
    QCOMPARE(text.startsWith('-'), code < 0);
    QCOMPARE(orderColorIndex(*toDecimalInt(QString::fromLatin1(text))), orderColorIndex(code));
    unsigned drawn = 0;
    QCOMPARE(barColorOfText(text, &drawn), code >= 0);
    if (code >= 0)
        QCOMPARE(drawn, static_cast<unsigned>(code));
}

// The painter's reading of a cell is the number grammar without its sign,
// for short texts read byte by byte as for long ones: the same answer as the
// decimal reading, around the nine digits that always fit.
void TestOrderColors::barColourIsTheDecimalReading_data() {
    QTest::addColumn<QByteArray>("text");
    for (const char* text :
         {"0",          "00255",      "8388736",     "123456789",     "999999999",
          "1234567890", "2147483647", "2147483648",  "0000000000255", "99999999999",
          "12a",        "12345678a",  "1234567890a", "1 2",           "-255",
          "+255",       "",           " 255",        "255 ",          "0x1F"})
        QTest::newRow(text) << QByteArray(text);
}

void TestOrderColors::barColourIsTheDecimalReading() {
    QFETCH(QByteArray, text);
    const std::optional<int> decimal = toDecimalInt(QString::fromLatin1(text));
    const bool expected = decimal && !text.startsWith('-') && !text.startsWith('+');
    unsigned drawn = 0;
    QCOMPARE(barColorOfText(text, &drawn), expected);
    if (expected)
        QCOMPARE(drawn, static_cast<unsigned>(*decimal));
}

QTEST_GUILESS_MAIN(TestOrderColors)
#include "tst_ordercolors.moc"
