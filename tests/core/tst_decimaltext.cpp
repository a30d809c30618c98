// The one grammar of decimal integer text, and the twists of its readers:
// a day cell's bar takes digits alone (no sign), the day width field trims
// spaces and control characters first and holds a long number to the limits.
#include "cellwidth.h"
#include "decimaltext.h"
#include "ordercolors.h"

#include <QTest>

#include <limits>

using namespace korvelund;

namespace {
constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();
// No row may expect this value as a number read, or a refusal and a result would look the same. It
// fits into an int, as the columns need.
constexpr int None = 0x7EADBEEF; // stands for "not read"
} // namespace

class TestDecimalText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each text goes through four readers, so a row shows side by side where they part. A sign is
    // refused by the bar alone, and spaces around the number are taken by the width alone.
    void readers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("exact");   // toDecimalInt
        QTest::addColumn<int>("clamped"); // toClampedDecimalInt
        QTest::addColumn<int>("bar");     // barColorOfText
        QTest::addColumn<int>("width");   // parseCellWidthText
        QTest::newRow("digits") << "255" << 255 << 255 << 255 << 255;
        QTest::newRow("zero") << "0" << 0 << 0 << 0 << 0;
        QTest::newRow("leading zeros") << "00255" << 255 << 255 << 255 << 255;
        QTest::newRow("minus") << "-5" << -5 << -5 << None << -5;
        QTest::newRow("plus") << "+5" << 5 << 5 << None << 5;
        QTest::newRow("largest int") << "2147483647" << Max << Max << Max << Max;
        // One more than an int can hold: the exact reader and the bar refuse it, while the other
        // two hold it at the largest int. A long negative number is held at the smallest.
        QTest::newRow("one above") << "2147483648" << None << Max << None << Max;
        QTest::newRow("20 digits") << "12345678901234567890" << None << Max << None << Max;
        QTest::newRow("20 digits negative")
            << "-12345678901234567890" << None << Min << None << Min;
        QTest::newRow("space around") << " 12 " << None << None << None << 12;
        QTest::newRow("tab and newline") << "\t7\n" << None << None << None << 7;
        QTest::newRow("space inside") << "7 7" << None << None << None << None;
        QTest::newRow("letter after") << "12a" << None << None << None << None;
        QTest::newRow("hex") << "0x1F" << None << None << None << None;
        QTest::newRow("decimal point") << "7.5" << None << None << None << None;
        QTest::newRow("sign only") << "-" << None << None << None << None;
        QTest::newRow("two signs") << "+-3" << None << None << None << None;
        QTest::newRow("empty") << "" << None << None << None << None;
        QTest::newRow("arabic digits") << QString::fromUtf8("١٢") << None << None << None << None;
        // QString::trimmed() would remove this space too, as Unicode counts it as white space. The
        // width field must not, so the text is refused by all four readers.
        QTest::newRow("no-break space before")
            << QString(QChar(0xA0)) + "7" << None << None << None << None;
    }
    void readers() {
        QFETCH(QString, text);
        QFETCH(int, exact);
        QFETCH(int, clamped);
        QFETCH(int, bar);
        QFETCH(int, width);
        const auto orNone = [](std::optional<int> value) { return value.value_or(None); };
        QCOMPARE(orNone(toDecimalInt(text)), exact);
        // Text too long for an int still follows the grammar: "2147483648" has no exact value but
        // a clamped one, so either of them makes it decimal text.
        QCOMPARE(isDecimalText(text), exact != None || clamped != None);
        QCOMPARE(orNone(toClampedDecimalInt(text)), clamped);
        unsigned code = 0;
        const bool drawsBar = barColorOfText(text.toUtf8(), &code);
        QCOMPARE(drawsBar ? static_cast<int>(code) : None, bar);
        // Starts at None because a refused text must leave the output untouched: the last
        // comparison then expects None again.
        int parsed = None;
        QCOMPARE(parseCellWidthText(text, &parsed), width != None);
        QCOMPARE(parsed, width);
    }
};

QTEST_GUILESS_MAIN(TestDecimalText)
#include "tst_decimaltext.moc"
