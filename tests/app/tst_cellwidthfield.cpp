// The day width field: validation, clamping, storing and applying.
#include "windowfixture.h"

#include "updownbuttons.h"

#include <QHeaderView>
#include <QLineEdit>

using namespace korvelund;
using namespace korvelund::test;

// Changes the text of edtGridSize and follows the width into the grid and the settings file. No
// test presses Enter, because a change of the text alone has to take effect. Whole numbers outside
// 1 to 24 are clamped into that range; other text leaves the last width in force.
class TestCellWidthField : public QObject {
    Q_OBJECT

    static QByteArray storedWidth(const WindowFixture& f) {
        const QByteArray settings = f.settingsBytes();
        // Value has to stand directly under the section header, with a plain newline between them;
        // otherwise nothing is found and the result is empty.
        const qsizetype section = settings.indexOf("[GridCellSize]\nValue=");
        if (section < 0)
            return {};
        // 21 is the length of the text searched for: 14 for the header, 1 for the newline, 6 for
        // Value=. The number runs from there to the end of its line.
        const qsizetype start = section + 21;
        return settings.mid(start, settings.indexOf('\n', start) - start);
    }

private Q_SLOTS:
    void typedWidth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fieldAfter");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rejected");
        QTest::newRow("12") << "12"
                            << "12" << 12 << false;
        QTest::newRow("0") << "0"
                           << "1" << 1 << false;
        QTest::newRow("-5") << "-5"
                            << "1" << 1 << false;
        QTest::newRow("+0") << "+0"
                            << "1" << 1 << false;
        QTest::newRow("25") << "25"
                            << "24" << 24 << false;
        QTest::newRow("100") << "100"
                             << "24" << 24 << false;
        QTest::newRow("spaces kept") << " 12 "
                                     << " 12 " << 12 << false;
        QTest::newRow("leading zero") << "012"
                                      << "012" << 12 << false;
        // Too big for a 32-bit int, yet still a number: it is clamped to 24 just as 25 is, not
        // refused.
        QTest::newRow("huge") << "99999999999"
                              << "24" << 24 << false;
        QTest::newRow("7a") << "7a"
                            << "7a" << 5 << true;
        QTest::newRow("7.5") << "7.5"
                             << "7.5" << 5 << true;
        QTest::newRow("7 7") << "7 7"
                             << "7 7" << 5 << true;
        QTest::newRow("empty") << ""
                               << "" << 5 << true;
        // Taken as hexadecimal this would be 10 and in range, but a refusal is expected.
        QTest::newRow("hexadecimal") << "$A"
                                     << "$A" << 5 << true;
    }
    void typedWidth() {
        QFETCH(QString, typed);
        QFETCH(QString, fieldAfter);
        QFETCH(int, width);
        QFETCH(bool, rejected);
        WindowFixture f;
        WindowControls& w = f.start();
        // 5 is the width the refused rows must keep. No accepted row expects 5, so a text without
        // effect is noticed there.
        w.edtGridSize->setText(QStringLiteral("5"));
        const int labelWidth = f.grid().labelColumnWidth();
        f.messages.clear();

        w.edtGridSize->setText(typed);

        QCOMPARE(w.edtGridSize->text(), fieldAfter);
        QCOMPARE(f.grid().dayColumnWidth(), width);
        // A day column far to the right must take the width too, while the label column keeps its
        // own.
        QCOMPARE(f.grid().horizontalHeader()->sectionSize(700), width);
        QCOMPARE(f.grid().labelColumnWidth(), labelWidth);
        QCOMPARE(storedWidth(f), QByteArray::number(width));
        QCOMPARE(f.store->cellWidth(), width);
        if (rejected)
            QCOMPARE(f.messages.notices, QStringList{QStringLiteral("Ungültige Eingabe!")});
        else
            QVERIFY(f.messages.isEmpty());
    }

    void typingDigitByDigitStoresEachStep() {
        WindowFixture f;
        WindowControls& w = f.start();
        w.edtGridSize->setFocus();
        w.edtGridSize->selectAll();
        // Deleting the selection empties the field in one change, hence exactly one notice.
        QTest::keyClick(w.edtGridSize, Qt::Key_Delete);
        QCOMPARE(f.messages.notices.size(), 1); // the emptied field
        // The field reads 1 after the first key, itself a valid width, and 12 after the second;
        // the checks look at the state after both.
        QTest::keyClicks(w.edtGridSize, QStringLiteral("12"));
        QCOMPARE(w.edtGridSize->text(), QStringLiteral("12"));
        QCOMPARE(f.grid().dayColumnWidth(), 12);
        QCOMPARE(storedWidth(f), QByteArray("12"));
    }

    void arrowsStepFromTheField_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("fieldAfter");
        QTest::newRow("up from 8") << "8" << true << "9";
        QTest::newRow("down from 8") << "8" << false << "7";
        // At either end of the range the number stays and no message appears.
        QTest::newRow("up at 24") << "24" << true << "24";
        QTest::newRow("down at 1") << "1" << false << "1";
    }
    void arrowsStepFromTheField() {
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, fieldAfter);
        WindowFixture f;
        WindowControls& w = f.start();
        w.edtGridSize->setText(start);
        w.edtGridSize->setFocus();
        QTRY_VERIFY(w.edtGridSize->hasFocus());
        QTest::keyClick(w.edtGridSize, up ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(w.edtGridSize->text(), fieldAfter);
        QCOMPARE(f.grid().dayColumnWidth(), fieldAfter.toInt());
        QVERIFY(f.messages.isEmpty());
    }

    void settingsWriteFailureStillApplies() {
        WindowFixture f;
        WindowControls& w = f.start();
        QFile::remove(f.settingsPath());
        // With a folder under that name the settings cannot be written. mkdir fails while the old
        // file is still there, so this check covers the removal above as well.
        QVERIFY(QDir().mkdir(f.settingsPath())); // a folder where the file should be
        w.edtGridSize->setText(QStringLiteral("16"));
        QCOMPARE(f.messages.errors.size(), 1);
        QCOMPARE(f.grid().dayColumnWidth(), 16);
    }
};

QTEST_MAIN(TestCellWidthField)
#include "tst_cellwidthfield.moc"
