// The typing limit of the order name and group fields.
#include "typedlengthlimit.h"

#include <QLineEdit>
#include <QTest>

using namespace korvelund;

namespace {
constexpr int Limit = 64;
}

// Keys go through QTest as real key events, since the limit applies to typing and not to
// setText().
class TestTypedLengthLimit : public QObject {
    Q_OBJECT

private slots:
    void typingStopsAtTheLimit() {
        QLineEdit field;
        // Declared after the field, so it is destroyed before the field it was given.
        TypedLengthLimit limit(&field, Limit);
        QTest::keyClicks(&field, QString(Limit - 1, u'a'));
        QTest::keyClicks(&field, "b");
        // The 64th character is still accepted: 63 times "a", then "b".
        QCOMPARE(field.text(), QString(Limit - 1, u'a') + u'b');
        // Every further key is refused, not only the first one.
        QTest::keyClicks(&field, "cde");
        QCOMPARE(field.text(), QString(Limit - 1, u'a') + u'b');
        QCOMPARE(field.cursorPosition(), Limit);
    }

    void refusedKeyInTheMiddleKeepsTheCursor() {
        QLineEdit field;
        TypedLengthLimit limit(&field, Limit);
        QTest::keyClicks(&field, QString(Limit, u'a'));
        field.setCursorPosition(10);
        QTest::keyClicks(&field, "x");
        // A refused key neither pushes out the last character nor moves the cursor from 10.
        QCOMPARE(field.text(), QString(Limit, u'a'));
        QCOMPARE(field.cursorPosition(), 10);
    }

    void replacingASelectionWithinTheLimitIsTyped() {
        QLineEdit field;
        TypedLengthLimit limit(&field, Limit);
        QTest::keyClicks(&field, QString(Limit, u'a'));
        field.setSelection(0, 3);
        QTest::keyClicks(&field, "x");
        // What counts is the length after the key: 64 - 3 + 1 = 62 fits, although the field was
        // full.
        QCOMPARE(field.text(), u'x' + QString(Limit - 3, u'a'));
    }

    void programTextStaysWholeAndCanBeShortened() {
        QLineEdit field;
        TypedLengthLimit limit(&field, Limit);
        // 70 characters, six above the limit.
        const QString loaded(Limit + 6, u'n');
        field.setText(loaded);
        QCOMPARE(field.text(), loaded);

        QTest::keyClicks(&field, "x");
        // The refused key must not cut the loaded text down to the limit either.
        QCOMPARE(field.text(), loaded);
        QTest::keyClick(&field, Qt::Key_Backspace);
        // Deleting works above the limit, one character at a time: 70 becomes 69.
        QCOMPARE(field.text(), QString(Limit + 5, u'n'));
        // Still above the limit: no typing yet.
        QTest::keyClicks(&field, "x");
        QCOMPARE(field.text(), QString(Limit + 5, u'n'));
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&field, Qt::Key_Backspace);
        // Six more deletions leave 63, so "x" fills the last place and "y" is refused.
        QTest::keyClicks(&field, "xy");
        QCOMPARE(field.text(), QString(Limit - 1, u'n') + u'x');
    }
};

QTEST_MAIN(TestTypedLengthLimit)
#include "tst_typedlengthlimit.moc"
