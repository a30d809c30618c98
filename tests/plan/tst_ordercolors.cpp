/*
 * Checks the sixteen order colours, the lookup from a code to its place in the table, and the
 * decimal text of a code. A code holds red in its low byte, then green, then blue: clRed is 255
 * and clBlue is 255 * 65536 = 16711680. QtTest runs each test once for every row of the _data
 * method that bears its name.
 */
#include "ordercolors.h"

#include <QTest>

using namespace korvelund;

class TestOrderColors : public QObject {
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void indexOfCode_data();
    void indexOfCode();
    void codeText_data();
    void codeText();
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
    // The position in the list above is the expected index, so a colour inserted in the middle
    // shifts those after it.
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
    // The lookup must lead back to the same row, which also requires that no two colours share a
    // code.
    QCOMPARE(orderColorIndex(code), index);
}

void TestOrderColors::indexOfCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");

    // A code outside the table gives -1, not the nearest colour.
    QTest::newRow("not a box colour") << 12345 << -1;
    QTest::newRow("negative") << -1 << -1;
    // 0x00FF00FF is 16711935, the code of clFuchsia at index 13. The next row is clBlue at index
    // 12; read with red in the high byte it would wrongly be clRed at 9.
    QTest::newRow("blue and green swapped") << 0x00FF00FF << 13;
    QTest::newRow("red in the high byte") << 0xFF0000 << 12;
}

void TestOrderColors::indexOfCode() {
    QFETCH(int, code);
    QFETCH(int, index);
    QCOMPARE(orderColorIndex(code), index);
}

void TestOrderColors::codeText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("black") << 0 << QByteArray("0");
    QTest::newRow("red") << 255 << QByteArray("255");
    QTest::newRow("white") << 16777215 << QByteArray("16777215");
    // The text is that of the signed number: the minus sign stays and the value is not cut to
    // three bytes.
    QTest::newRow("negative") << -16777216 << QByteArray("-16777216");
}

void TestOrderColors::codeText() {
    QFETCH(int, code);
    QFETCH(QByteArray, text);
    QCOMPARE(colorCodeText(code), text);
}

QTEST_GUILESS_MAIN(TestOrderColors)
#include "tst_ordercolors.moc"
