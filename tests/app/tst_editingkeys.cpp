// The keys people expect in the real window: Enter and Escape in the order
// fields, Enter and Space on buttons, Delete in the grid; a typed start date;
// a duration beyond the spin buttons' range.
#include "windowfixture.h"

#include "orderlabel.h"

#include <QAction>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Gives the field the focus and waits for it, since focus arrives through the event loop and keys
// sent before then would not meet a focused field. Ctrl+A selects the old content, so the first
// typed character replaces it: "5" over a stored "11" gives "5", not "115" or "511".
void typeInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Looks the control up by object name, so a data row can name its field as plain text. findChild
// searches nested children too and gives null for an unknown name; the callers use the result
// unchecked.
QWidget* control(WindowControls& w, const QString& name) {
    return w.window.findChild<QWidget*>(name);
}

// Reads the undo action's enabled state as the sign that a step was recorded. The refusal and
// Escape tests rely on it to show that nothing was written, not even a step that changes nothing.
bool undoAvailable(WindowControls& w) {
    return w.window.findChild<QAction*>(QStringLiteral("actUndo"))->isEnabled();
}

} // namespace

// Each test slot builds and starts its own WindowFixture, so none depends on the plan or undo
// state another left. Qt Test calls the matching _data slot first and runs the test once per row;
// the type given to QFETCH must be the one declared with addColumn.
class TestEditingKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // labelStart is the beginning of row 1's label, group before the bar and name after it. Typing
    // a name changes the second part, a group the first; a duration changes neither, so that row
    // expects the stored group and name.
    void enterAppliesAndStays_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("labelStart");
        QTest::newRow("name") << "edtOrderName"
                              << "Neu" << QByteArray("Maschine 1|Neu (");
        QTest::newRow("group") << "edtOrderKind"
                               << "Presse" << QByteArray("Presse|Schlumpfrümpfe (");
        QTest::newRow("duration") << "edtOrderDuration"
                                  << "5" << QByteArray("Maschine 1|Schlumpfrümpfe (");
    }
    // Applies one field with Return and checks focus, label, stored orders and undo in turn. For
    // the duration row the label start is the same before and after, so the difference from the
    // earlier bytes is what proves that Enter applied something.
    void enterAppliesAndStays() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, labelStart);
        WindowFixture f;
        WindowControls& w = f.start();
        QWidget* edit = control(w, field);
        const QByteArray before = f.ordersBytes();
        typeInto(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(edit->hasFocus());
        QVERIFY2(f.table().cell(0, 1).startsWith(labelStart), f.table().cell(0, 1).constData());
        QVERIFY(f.ordersBytes() != before);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(undoAvailable(w));
    }

    void enterAppliesATypedStartDate() {
        // The date typed the way everybody types it: the dots stay in the
        // field, the duration is untouched.
        WindowFixture f;
        WindowControls& w = f.start();
        // Two days ahead, so the typed start differs from today.
        const QDate start = f.today().addDays(2);
        typeInto(w.dtpOrderStart, start.toString(QStringLiteral("dd.MM.yyyy")));
        QVERIFY(w.dtpOrderStart->hasFocus());
        QCOMPARE(w.edtOrderDuration->text(), QStringLiteral("11"));
        QTest::keyClick(w.dtpOrderStart, Qt::Key_Enter);
        QVERIFY(w.dtpOrderStart->hasFocus());
        // dayColumn turns a date into a table column counted from the store's base date; column 0
        // holds the label. Eleven days fill column to column + 10, so the cells at column - 1 and
        // column + 11 must be empty: the bar has moved whole, neither stretched nor cut.
        const int column = dayColumn(f.store->baseDate(), start);
        QCOMPARE(f.table().cell(column, 1), QByteArray("0"));
        QVERIFY(f.table().cell(column - 1, 1).isEmpty());
        QCOMPARE(f.table().cell(column + 10, 1), QByteArray("0"));
        QVERIFY(f.table().cell(column + 11, 1).isEmpty());
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    void aSecondTypedStartDateIsTaken_data() {
        // After Enter the focus stays in the field; the next date typed there
        // (after a click into the day part, or straight away) is taken too.
        QTest::addColumn<bool>("clickDayPart");
        QTest::addColumn<QString>("format");
        // The two formats test different ways through the date's parts. For 5 March 2030,
        // "d.M.yyyy" types 5.3.2030, where the dots end the short parts; "ddMMyyyy" types
        // 05032030, where the field has to move on from day to month to year by itself.
        QTest::newRow("click, dotted") << true << "d.M.yyyy";
        QTest::newRow("click, digits only") << true << "ddMMyyyy";
        QTest::newRow("no click, dotted") << false << "d.M.yyyy";
        QTest::newRow("no click, digits only") << false << "ddMMyyyy";
    }
    // The dates lie 57 days apart, longer than any month, so the second entry must change the
    // month as well as the day. A field that took just the day part would fail.
    void aSecondTypedStartDateIsTaken() {
        QFETCH(bool, clickDayPart);
        QFETCH(QString, format);
        WindowFixture f;
        WindowControls& w = f.start();
        const QDate first = f.today().addDays(3);
        const QDate second = f.today().addDays(60);
        typeInto(w.dtpOrderStart, first.toString(QStringLiteral("dd.MM.yyyy")));
        QTest::keyClick(w.dtpOrderStart, Qt::Key_Return);
        QCOMPARE(f.table().cell(dayColumn(f.store->baseDate(), first), 1), QByteArray("0"));
        if (clickDayPart) {
            // The date editor holds an inner QLineEdit, and the click has to go there to place the
            // cursor. Four pixels from the left edge at half height lies in the day part, which
            // comes first.
            auto* text = w.dtpOrderStart->findChild<QLineEdit*>();
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
        }
        QTest::keyClicks(w.dtpOrderStart, second.toString(format));
        // Checked before Return, so a date misread while typing is told apart from one read
        // correctly but not applied.
        QCOMPARE(w.dtpOrderStart->date(), second);
        QTest::keyClick(w.dtpOrderStart, Qt::Key_Return);
        const int column = dayColumn(f.store->baseDate(), second);
        QCOMPARE(f.table().cell(column, 1), QByteArray("0"));
        QVERIFY(f.table().cell(column - 1, 1).isEmpty());
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    void escapePutsTheStoredValueBack_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name") << "edtOrderName"
                              << "Neu"
                              << "Schlumpfrümpfe";
        QTest::newRow("group") << "edtOrderKind"
                               << "Presse"
                               << "Maschine 1";
        QTest::newRow("duration") << "edtOrderDuration"
                                  << "5"
                                  << "11";
    }
    // Escape has to reset the field without giving up the focus. The Tab afterwards matters
    // because leaving a field applies its content: had the typed text survived behind the display,
    // the order would change here or an undo step would appear.
    void escapePutsTheStoredValueBack() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        WindowFixture f;
        WindowControls& w = f.start();
        // The cast gives access to text(); the three fields named in the data are line edits.
        auto* edit = qobject_cast<QLineEdit*>(control(w, field));
        const QByteArray before = f.ordersBytes();
        typeInto(edit, typed);
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), stored);
        QVERIFY(edit->hasFocus());
        // Leaving now rewrites the order as it was: nothing changes.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(f.ordersBytes(), before);
        QVERIFY(!undoAvailable(w));
    }

    void escapePutsTheStoredStartDateBack() {
        WindowFixture f;
        WindowControls& w = f.start();
        const QDate stored = w.dtpOrderStart->date();
        typeInto(w.dtpOrderStart, QStringLiteral("1.1.2030"));
        // Makes sure the typed date really reached the field. Without this, a field that ignored
        // the typing would pass the Escape check below.
        QCOMPARE(w.dtpOrderStart->date(), QDate(2030, 1, 1));
        QTest::keyClick(w.dtpOrderStart, Qt::Key_Escape);
        QCOMPARE(w.dtpOrderStart->date(), stored);
    }

    // Deleting row 2 moves row 3 up into its place. The label of row 3 is therefore read
    // beforehand and expected in row 2 afterwards, with the cursor still on row 2 and the name
    // field showing the order that moved up.
    void deleteKeyInTheGridDeletesLikeTheButton() {
        WindowFixture f;
        WindowControls& w = f.start();
        const QByteArray third = f.table().cell(0, 3);
        f.grid().setCurrentCell(f.grid().currentCell().x(), 2);
        f.grid().setFocus();
        QTRY_VERIFY(f.grid().hasFocus());
        QTest::keyClick(&f.grid(), Qt::Key_Delete);
        QCOMPARE(f.table().cell(0, 2), third);
        QCOMPARE(f.grid().currentCell().y(), 2);
        QCOMPARE(w.edtOrderName->text(), QString::fromUtf8(labelName(third)));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(f.grid().hasFocus());
    }

    // Home puts the cursor before the first letter, so Delete takes away the "S" alone. The label
    // in the table stays as it was because the edited text has not been applied yet by Enter or by
    // leaving the field.
    void deleteKeyInAFieldDeletesNoOrder() {
        WindowFixture f;
        WindowControls& w = f.start();
        const QByteArray first = f.table().cell(0, 1);
        w.edtOrderName->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        QTest::keyClick(w.edtOrderName, Qt::Key_Home);
        QTest::keyClick(w.edtOrderName, Qt::Key_Delete);
        QCOMPARE(w.edtOrderName->text(), QStringLiteral("chlumpfrümpfe"));
        QCOMPARE(f.table().cell(0, 1), first);
    }

    void enterAndSpacePressAFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    // Row 7 is the first free row below the sample orders. One key press on the button must fill
    // it at once, unlike Ctrl+N in the first-day tests, which writes nothing until a name has been
    // typed.
    void enterAndSpacePressAFocusedButton() {
        QFETCH(int, key);
        WindowFixture f;
        WindowControls& w = f.start();
        QVERIFY(f.table().isFreeRow(7));
        w.btnNewOrder->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.btnNewOrder->hasFocus());
        QTest::keyClick(w.btnNewOrder, Qt::Key(key));
        QVERIFY(!f.table().isFreeRow(7));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    // The refusal has to hold on both ways a duration reaches the plan: "apply" leaves the field
    // with Tab, "add" clicks the new order button while the field still holds the typed number.
    void durationAboveTheRangeIsRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("apply") << "apply";
        QTest::newRow("add") << "add";
    }
    void durationAboveTheRangeIsRefused() {
        QFETCH(QString, command);
        WindowFixture f;
        WindowControls& w = f.start();
        const QByteArray before = f.ordersBytes();
        // A copy by value, taken before typing, so the later comparison is against the old state.
        // Comparing the table as well as the order bytes shows that the refused value changed
        // neither.
        const PlanTable table = f.table();
        typeInto(w.edtOrderDuration, QStringLiteral("22000"));
        if (command == QLatin1String("apply"))
            QTest::keyClick(w.edtOrderDuration, Qt::Key_Tab);
        else
            w.btnNewOrder->click();
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY2(f.messages.errors.first().contains(QStringLiteral("höchstens 999 Tage")),
                 qPrintable(f.messages.errors.first()));
        QCOMPARE(f.ordersBytes(), before);
        QCOMPARE(ordersFileContent(f.table()), ordersFileContent(table));
        QVERIFY(!undoAvailable(w));
    }

    // 999 days is no typing slip, but longer than the plan: the plan's own
    // refusal names its last possible day, and no bar is cut at its end.
    void durationOf999IsPastThePlan() {
        // 999 is the largest number the "höchstens 999 Tage" check lets through, so it reaches the
        // plan's own limit. The test needs both message checks: one error of either kind would
        // satisfy the count alone.
        WindowFixture f;
        WindowControls& w = f.start();
        const QByteArray before = f.ordersBytes();
        typeInto(w.edtOrderDuration, QStringLiteral("999"));
        QTest::keyClick(w.edtOrderDuration, Qt::Key_Tab);
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY2(!f.messages.errors.first().contains(QStringLiteral("höchstens 999 Tage")),
                 qPrintable(f.messages.errors.first()));
        QVERIFY2(f.messages.errors.first().contains(QStringLiteral("Der letzte mögliche Tag ist")),
                 qPrintable(f.messages.errors.first()));
        QCOMPARE(f.ordersBytes(), before);
        QVERIFY(!undoAvailable(w));
    }
};

// Creates the QApplication the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestEditingKeys)
#include "tst_editingkeys.moc"
