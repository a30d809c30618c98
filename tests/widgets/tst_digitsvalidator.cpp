// A field that takes digits only: what the user types is kept or refused key
// by key; what the program sets stays as it is.
#include "digitsvalidator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using korvelund::DigitsValidator;

namespace {

// A key press per character, with its text (QTest's key clicks know ASCII only).
void typeInto(QLineEdit& field, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &press);
    }
}

} // namespace

class TestDigitsValidator : public QObject {
    Q_OBJECT

private slots:
    void typing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << QStringLiteral("0123456789") << QStringLiteral("0123456789");
        QTest::newRow("letters between") << QStringLiteral("1a2b3") << QStringLiteral("123");
        QTest::newRow("signs and spaces") << QStringLiteral("+5 -6") << QStringLiteral("56");
        QTest::newRow("digits of other scripts")
            << QStringLiteral("7\u0663\u09E9\uFF18") << QStringLiteral("7");
        QTest::newRow("separators") << QStringLiteral("1.000,5") << QStringLiteral("10005");
    }
    void typing() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QLineEdit field;
        field.setValidator(new DigitsValidator(&field));
        field.show();
        typeInto(field, typed);
        QCOMPARE(field.text(), kept);
        QVERIFY(field.hasAcceptableInput());
    }

    void programTextStays() {
        QLineEdit field;
        field.setValidator(new DigitsValidator(&field));
        field.setText(QStringLiteral("60 Tage"));
        QCOMPARE(field.text(), QStringLiteral("60 Tage"));
        QVERIFY(!field.hasAcceptableInput());
        field.setText(QString());
        QVERIFY(field.hasAcceptableInput());
    }
};

QTEST_MAIN(TestDigitsValidator)
#include "tst_digitsvalidator.moc"
