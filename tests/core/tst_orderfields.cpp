/*
 * Checks how the texts of the order fields are turned into values. A duration is either read
 * completely as a 32-bit decimal integer or refused with a ConversionError that quotes the text.
 * Group and name are never refused but cleaned, so that the marks which divide an order label
 * cannot come from what was typed. Each test runs over a table of cases and needs no plan.
 */
#include "orderfields.h"
#include "orderrules.h"
#include "planerror.h"

#include <QTest>

using namespace korvelund;

// Each slot ending in _data fills the table for the slot of the same name without that ending,
// which QTest then runs once for each row.
class TestOrderFields : public QObject {
    Q_OBJECT

private slots:
    // Parsing checks the form only: zero and negative numbers pass, so a caller that needs a
    // positive duration must check for it.
    void parsesDecimalIntegers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("minus") << "-3" << -3;
        QTest::newRow("plus") << "+4" << 4;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so the minus would be
        // applied to a wider type.
        QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    }
    void parsesDecimalIntegers() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(parseDuration(text), expected);
    }

    // No trimming takes place here: a single space before or after the digits is enough to refuse.
    // The digits must be ASCII, and 2147483648 is one above the largest int.
    void refusesOtherTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("sign only") << "-";
        QTest::newRow("leading space") << " 1";
        QTest::newRow("trailing space") << "1 ";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("letters") << "abc";
        QTest::newRow("hex") << "0x10";
        QTest::newRow("two signs") << "+-3";
        QTest::newRow("beyond 32 bits") << "2147483648";
        QTest::newRow("arabic digits") << "١٢";
    }
    void refusesOtherTexts() {
        QFETCH(QString, text);
        // If nothing is thrown, QFAIL ends the case. An exception of another type is not caught
        // here and fails the test too.
        try {
            parseDuration(text);
            QFAIL("no ConversionError");
        } catch (const ConversionError& error) {
            // The message must show the text exactly as typed, in German quotation marks, even
            // when it is empty.
            QVERIFY2(error.message().contains(u'„' + text + u'“'), qPrintable(error.message()));
        }
    }

    void cleansTheTextFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::newRow("marks") << "a|b (c)"
                               << "a?b ?c?"
                               << "a?b ?c?";
        // The one difference between the two fields: a group may be empty, but an empty name
        // becomes "?".
        QTest::newRow("empty") << ""
                               << ""
                               << "?";
        QTest::newRow("spaces stay") << "  x  "
                                     << "  x  "
                                     << "  x  ";
        QTest::newRow("umlauts stay") << "Größe|(1)"
                                      << "Größe??1?"
                                      << "Größe??1?";
        QTest::newRow("nothing to clean") << "Maschine 1"
                                          << "Maschine 1"
                                          << "Maschine 1";
    }
    void cleansTheTextFields() {
        QFETCH(QString, text);
        QFETCH(QString, group);
        QFETCH(QString, name);
        QCOMPARE(cleanGroupField(text), group);
        QCOMPARE(cleanNameField(text), name);
    }
};

QTEST_GUILESS_MAIN(TestOrderFields)
#include "tst_orderfields.moc"
