// The up-down arrows bound to a text field.
#include "updownbuttons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace korvelund;

namespace {

// The width field's arrows: 0 to 100, starting at 8.
struct WidthField {
    // The arrows are made in the body, when the window and the field they are bound to exist. The
    // members' order matters as well: the field's initialiser already needs the window as its
    // parent.
    WidthField() { buttons = new UpDownButtons(field, 0, 100, 8, &window); }
    QWidget window;
    QLineEdit* field = new QLineEdit(QStringLiteral("8"), &window);
    UpDownButtons* buttons;
};

} // namespace

class TestUpDownButtons : public QObject {
    Q_OBJECT

private slots:
    // In German the dot separates groups of digits, which the row "1.0" depends on. It is set
    // once, before any test makes a widget.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void stepsFromTheFieldsNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delta");
        // The texts the field reports while stepping, in order; an empty list means that the step
        // wrote nothing.
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<int>("position");
        QTest::newRow("24 up") << "24" << +1 << QStringList{"25"} << 25;
        QTest::newRow("1 down") << "1" << -1 << QStringList{"0"} << 0;
        QTest::newRow("leading zeros") << "007" << +1 << QStringList{"8"} << 8;
        QTest::newRow("spaces around") << " 12 " << +1 << QStringList{"13"} << 13;
        // The dot is read as a group separator, not a decimal point: "1.0" is 10, and one down is
        // 9.
        QTest::newRow("group separator") << "1.0" << -1 << QStringList{"9"} << 9;
        QTest::newRow("at the minimum") << "0" << -1 << QStringList{} << 0;
        QTest::newRow("at the maximum") << "100" << +1 << QStringList{} << 100;
        // The number is first brought into the limits: 150 counts as 100, and up from there leads
        // nowhere, so the typed 150 stays in the field while the position is 100.
        QTest::newRow("above the maximum, up") << "150" << +1 << QStringList{} << 100;
        // Down starts from the same 100 and writes 99, not 149.
        QTest::newRow("above the maximum, down") << "150" << -1 << QStringList{"99"} << 99;
        // Too large even for a signed 64-bit integer, yet still a number above the maximum: 100 -
        // 1 = 99. Taken for a non-number it would give 8 - 1 = 7.
        QTest::newRow("20 digits") << "12345678901234567890" << -1 << QStringList{"99"} << 99;
        // Text that is no number leaves the step to start from the last position, the 8 of the
        // fixture, so up gives 9.
        QTest::newRow("letters") << "abc" << +1 << QStringList{"9"} << 9;
        QTest::newRow("empty") << "" << -1 << QStringList{"7"} << 7;
        // A sign makes the text a non-number: the result is 8 + 1 = 9, not -4, and for "+5" not 6.
        QTest::newRow("minus sign") << "-5" << +1 << QStringList{"9"} << 9;
        QTest::newRow("plus sign") << "+5" << +1 << QStringList{"9"} << 9;
        // The leading 7 is not picked out of "7a", which would give 6; the step again starts from
        // 8.
        QTest::newRow("digits and a letter") << "7a" << -1 << QStringList{"7"} << 7;
    }
    void stepsFromTheFieldsNumber() {
        QFETCH(QString, text);
        QFETCH(int, delta);
        QFETCH(QStringList, written);
        QFETCH(int, position);
        WidthField width;
        width.field->setText(text);
        // The value a screen reader is told is the one the step starts from.
        QCOMPARE(width.buttons->value(), written.isEmpty() ? position : position - delta);
        // Made after setText(), so that it records what the step writes and not the test's own
        // change.
        QSignalSpy changed(width.field, &QLineEdit::textChanged);
        if (delta > 0)
            width.buttons->stepUp();
        else
            width.buttons->stepDown();
        QStringList texts;
        for (const QList<QVariant>& arguments : changed)
            texts << arguments.at(0).toString();
        QCOMPARE(texts, written);
        // Without a step written, the field keeps the text exactly as typed.
        QCOMPARE(width.field->text(), written.isEmpty() ? text : written.last());
        QCOMPARE(width.buttons->position(), position);
    }

    // A value set (by a screen reader) is written as a step writes it,
    // within the arrows' limits; the range told is the field's own.
    void aValueSetIsWrittenAsAStep_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("inside") << 12 << "12";
        QTest::newRow("below") << -4 << "0";
        QTest::newRow("above") << 150 << "100";
    }
    void aValueSetIsWrittenAsAStep() {
        QFETCH(int, value);
        QFETCH(QString, written);
        WidthField width;
        // This range is what is told about the field and does not limit what is written: the rows
        // expect 0 and 100, both outside 1 to 24.
        width.buttons->setAcceptedRange(1, 24);
        width.buttons->setValue(value);
        QCOMPARE(width.field->text(), written);
        QCOMPARE(width.buttons->position(), written.toInt());
        QCOMPARE(width.buttons->acceptedMinimum(), 1);
        QCOMPARE(width.buttons->acceptedMaximum(), 24);
        QCOMPARE(UpDownButtons::boundTo(width.field), width.buttons);
        QLineEdit other;
        // A field without arrows gives null, so a caller has to check the result.
        QCOMPARE(UpDownButtons::boundTo(&other), nullptr);
    }

    void nonNumberContinuesFromTheLastPosition() {
        WidthField width;
        width.field->setText("30");
        width.buttons->stepUp();
        // A space inside, unlike spaces around, makes this a non-number. The first step left the
        // position at 31, so the next gives 32; reading "3 0" as 30 would give 31, and the
        // starting 8 would give 9.
        width.field->setText("3 0");
        width.buttons->stepUp();
        QCOMPARE(width.field->text(), QStringLiteral("32"));
    }

    void arrowKeysInTheFieldStep_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("up") << int(Qt::Key_Up) << int(Qt::NoModifier) << "11";
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << "9";
        // With Shift, Ctrl or Alt held the key does not step, and the 10 stays.
        QTest::newRow("shift up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "10";
        QTest::newRow("ctrl down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << "10";
        QTest::newRow("alt up") << int(Qt::Key_Up) << int(Qt::AltModifier) << "10";
        // The keypad flag tells where a key sits, not that another key is held, so this one steps
        // like a plain arrow.
        QTest::newRow("keypad up") << int(Qt::Key_Up) << int(Qt::KeypadModifier) << "11";
    }
    void arrowKeysInTheFieldStep() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        WidthField width;
        width.field->setText("10");
        QTest::keyClick(width.field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(width.field->text(), text);
    }

    // Leaving the field applies it, so the arrows must leave the focus there.
    void arrowClicksKeepTheFocusInTheField() {
        WidthField width;
        auto* layout = new QHBoxLayout(&width.window);
        layout->addWidget(width.field);
        layout->addWidget(width.buttons);
        // Gives the focus another place to go, so that it could really be lost.
        auto* other = new QLineEdit(&width.window);
        layout->addWidget(other);
        width.window.show();
        width.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&width.window));
        width.field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), width.field);

        const QList<QToolButton*> arrows = width.buttons->findChildren<QToolButton*>();
        QCOMPARE(arrows.size(), 2);
        // The arrows are told apart by their direction, so the test does not depend on the order
        // in which the children are found.
        QToolButton* up = arrows.at(0)->arrowType() == Qt::UpArrow ? arrows.at(0) : arrows.at(1);
        QToolButton* down = up == arrows.at(0) ? arrows.at(1) : arrows.at(0);
        // The clicks run from 8 to 9, back to 8 and on to 7, each step starting from the text the
        // last one wrote.
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(width.field->text(), QStringLiteral("9"));
        QTest::mouseClick(down, Qt::LeftButton);
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(width.field->text(), QStringLiteral("7"));
        QCOMPARE(QApplication::focusWidget(), width.field);
    }
};

QTEST_MAIN(TestUpDownButtons)
#include "tst_updownbuttons.moc"
