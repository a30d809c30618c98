// Adding, changing and deleting orders through the real window's fields,
// buttons and focus changes.
#include "gridcells.h"
#include "windowfixture.h"

#include "paintcounter.h"
#include "paintsettle.h"

#include "ordercolorbox.h"
#include "orderlabel.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// An orders file with the given labels in rows 1.., each with a bar.
QByteArray ordersWith(const QList<QByteArray>& labels, int firstColumn = 10) {
    // Label i goes to row i + 1, because row 0 holds no order, and its bar moves one day to the
    // right per row. With `firstColumn` 20, row 1 gets cells 20 to 22 and row 49 gets 68 to 70.
    PlanTable table;
    for (int i = 0; i < labels.size(); ++i) {
        table.setCell(0, i + 1, labels[i]);
        // An empty label gets no bar either, so its row counts as free; that is how a test puts a
        // gap between two orders.
        if (labels[i].isEmpty())
            continue;
        for (int col = firstColumn + i; col < firstColumn + i + 3; ++col)
            table.setCell(col, i + 1, "255");
    }
    return ordersFileContent(table);
}

// "(x)" stands where an order's dates normally are. The number in the name tells the rows apart,
// so a test can see which order moved where.
QList<QByteArray> numberedLabels(int count) {
    QList<QByteArray> labels;
    for (int i = 1; i <= count; ++i)
        labels << "G|Auftrag " + QByteArray::number(i) + " (x)";
    return labels;
}

// The cell's rectangle is in the grid's coordinates while the click is sent to the viewport, which
// receives a scroll area's mouse events, so the point is mapped first.
void clickCell(PlanGrid& grid, int col, int row) {
    const QRect cell = cellRect(grid, col, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.viewport()->mapFrom(&grid, cell.center()));
}

// Types into a field as a user would: focus, select all, type.
void typeInto(QWidget* field, const QString& text) {
    // Focus must really be in the field before the keys are sent: leaving it later is what applies
    // the text, and a field that never had focus is never left.
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the selected text, but an empty string sends no key at all and would leave
    // the old text standing; Delete clears it.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

} // namespace

// Each test builds its own WindowFixture, so no plan, file or message carries over to the next
// one. Unless a test moves the cursor, it works on row 1, the order the fields show after the
// start.
class TestOrderCommandsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The click takes the focus from the name field and moves the cursor in one go. The typed name
    // has to be written while row 1 is still current; the other way round it would land in row 3.
    void clickIntoAnotherRowAppliesTheOldRowFirst() {
        WindowFixture f;
        WindowControls& w = f.start();
        typeInto(w.edtOrderName, QStringLiteral("Neuer Name"));
        clickCell(f.grid(), 30, 3);
        QVERIFY(f.table().cell(0, 1).startsWith("Maschine 1|Neuer Name ("));
        QCOMPARE(f.grid().currentCell().y(), 3);
        // Row 3 still shows its own name, so the typed text neither stayed in the field nor went
        // into the newly chosen row.
        QCOMPARE(w.edtOrderName->text(), QStringLiteral("Schlumpfbeine"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    // After a command the fields show the order under the cursor again; a
    // field that already shows its text is not set again (a set field lays
    // its text out anew and moves its cursor), the one applied shows the
    // cleaned text.
    void fieldsAlreadyShowingTheOrderAreNotSetAgain_data() {
        // The typed texts need cleaning, so the applied field must change what it shows: outer
        // spaces are cut off and each bracket becomes "?".
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << "edtOrderName"
                              << " Neu(er) Name "
                              << "Neu?er? Name";
        QTest::newRow("group") << "edtOrderKind"
                               << " Presse 2 "
                               << "Presse 2";
    }
    void fieldsAlreadyShowingTheOrderAreNotSetAgain() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        WindowFixture f;
        WindowControls& w = f.start();
        auto* edit = w.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        typeInto(edit, typed);
        QVERIFY(waitForPaintsToSettle());
        QList<QLineEdit*> others{w.edtOrderName, w.edtOrderKind, w.edtOrderDuration};
        // Taking out the edited field leaves exactly two others, the number that the fixed indexes
        // 0 and 1 below rely on.
        others.removeOne(edit);
        const QList<QString> before{others[0]->text(), others[1]->text()};
        // Set again, a field would also put its cursor at the end.
        for (QLineEdit* other : std::as_const(others)) {
            // In a text of one character, position 1 is already the end, and a field set again
            // could not be told from an untouched one.
            QVERIFY(other->text().size() > 1);
            other->setCursorPosition(1);
        }
        QVERIFY(waitForPaintsToSettle());
        // The counter starts only after the typing and the cursor moves have been painted;
        // otherwise their paints would be counted as the command's.
        PaintCounter paints;
        for (QLineEdit* other : std::as_const(others))
            paints.watch(other);
        // Enter applies and stays in the field: no focus moves.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(waitForPaintsToSettle());
        QCOMPARE(edit->text(), shown);
        QVERIFY(f.table().cell(0, 1).contains(shown.toUtf8()));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        // Three signs that a field was left alone: the same text, the cursor still at 1, and no
        // paint. The text by itself would not do, since setting the same text again leaves it
        // equal.
        for (int i = 0; i < others.size(); ++i) {
            QCOMPARE(others[i]->text(), before[i]);
            QCOMPARE(others[i]->cursorPosition(), 1);
            QCOMPARE(paints.paintsOf(others[i]), 0);
        }
    }

    void leavingAFieldCleansAndApplies_data() {
        // `labelStart` runs up to the " (" before the dates, so anything left over behind the
        // cleaned name fails too.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("labelStart");
        // "|" parts group from name and the brackets enclose the dates, so in a typed text they
        // would break the label apart. "a|b (c)" has three such marks and becomes "a?b ?c?".
        QTest::newRow("group marks") << "edtOrderKind"
                                     << "a|b (c)"
                                     << "a?b ?c?" << QByteArray("a?b ?c?|Schlumpfrümpfe (");
        QTest::newRow("group trimmed") << "edtOrderKind"
                                       << "  Presse 2 "
                                       << "Presse 2" << QByteArray("Presse 2|Schlumpfrümpfe (");
        // A name is never left empty: "?" takes its place in the label and in the field.
        QTest::newRow("empty name") << "edtOrderName"
                                    << ""
                                    << "?" << QByteArray("Maschine 1|? (");
        QTest::newRow("name marks and spaces") << "edtOrderName"
                                               << " x(y) "
                                               << "x?y?" << QByteArray("Maschine 1|x?y? (");
    }
    void leavingAFieldCleansAndApplies() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, labelStart);
        WindowFixture f;
        WindowControls& w = f.start();
        auto* edit = w.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        typeInto(edit, typed);
        // Tab moves the focus on, and leaving the field is what cleans and applies it; no button
        // is involved.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), shown);
        QVERIFY2(f.table().cell(0, 1).startsWith(labelStart), f.table().cell(0, 1).constData());
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(f.messages.isEmpty());
    }

    // An order that started before the plan's first day moves that day back
    // and keeps every day; one past the plan's last day is refused.
    void durationAndStartRewriteTheDayCells_data() {
        // A start `startColumn` days from the old base date lands in column startColumn +
        // `earlier` of the new one.
        QTest::addColumn<int>("startColumn"); // relative to the base date
        QTest::addColumn<QString>("duration");
        QTest::addColumn<int>("firstCell"); // on the plan's base date afterwards
        QTest::addColumn<int>("lastCell");  // 0 for none
        QTest::addColumn<int>("earlier");   // days the plan's first day moved back
        QTest::newRow("shorter") << 5 << "3" << 5 << 7 << 0;
        // An order of no days keeps its row and label but occupies no cell; both dates in the
        // label are then the same.
        QTest::newRow("duration 0") << 5 << "0" << 0 << 0 << 0;
        // The start lies 5 days before the base date. The base date goes back 6, which puts the
        // start in column -5 + 6 = 1, as column 0 holds the label, and ten days fill 1 to 10.
        QTest::newRow("before the base date") << -5 << "10" << 1 << 10 << 6;
        // Even the last day lies before the old base date here: -20 + 21 = 1, so the five days
        // fill columns 1 to 5.
        QTest::newRow("wholly before") << -20 << "5" << 1 << 5 << 21;
    }
    void durationAndStartRewriteTheDayCells() {
        QFETCH(int, startColumn);
        QFETCH(QString, duration);
        QFETCH(int, firstCell);
        QFETCH(int, lastCell);
        QFETCH(int, earlier);
        WindowFixture f;
        WindowControls& w = f.start();
        const QDate base = f.store->baseDate();
        const QDate start = base.addDays(startColumn);
        // The date is set before the duration is typed, so both are in the fields when Tab leaves
        // the duration and they are applied together.
        w.dtpOrderStart->setDate(start);
        typeInto(w.edtOrderDuration, duration);
        QTest::keyClick(w.edtOrderDuration, Qt::Key_Tab);

        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        QCOMPARE(f.store->baseDate(), base.addDays(-earlier));
        const QByteArray label = f.table().cell(0, 1);
        const DateText dates;
        // The label's second date is the day after the last one: start column 5 with 3 days fills
        // cells 5 to 7, and the label ends with the date of column 8.
        QVERIFY(label.endsWith(" (" + dates.toText(start).toUtf8() + " - " +
                               dates.toText(start.addDays(duration.toInt())).toUtf8() + ")"));
        // Every day column is looked at, not only the new bar, so a cell left over from the old
        // bar fails as well.
        for (int col = 1; col < f.table().colCount(); ++col) {
            const bool inside = firstCell != 0 && col >= firstCell && col <= lastCell;
            QCOMPARE(f.table().isOccupied(col, 1), inside);
        }
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(f.settingsBytes().contains(dates.toText(base.addDays(-earlier)).toUtf8()));
        // One step: the undo puts the order and the plan's first day back.
        QTest::keyClick(&f.grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.store->baseDate(), base);
    }

    void anOrderPastTheLastDayIsRefused() {
        WindowFixture f;
        WindowControls& w = f.start();
        const QByteArray before = f.ordersBytes();
        // Column n is n days after the base date, so the last column, colCount() - 1, is the last
        // day the plan can hold.
        const QDate last = f.store->baseDate().addDays(f.table().colCount() - 1);
        // From four days before the last day, five days would just fit; ten would run five days
        // past the end.
        w.dtpOrderStart->setDate(last.addDays(-4));
        typeInto(w.edtOrderDuration, QStringLiteral("10"));
        QTest::keyClick(w.edtOrderDuration, Qt::Key_Tab);
        // Refused means nothing is written, not even the part that would fit, and the user is told
        // once.
        QCOMPARE(f.ordersBytes(), before);
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY2(
            f.messages.errors.first().contains(
                QStringLiteral("Der letzte mögliche Tag ist der %1.").arg(DateText().toText(last))),
            qPrintable(f.messages.errors.first()));
    }

    // The new date is set while the field has the focus, so it is the Tab that applies it.
    void startDateAppliesOnLeaving() {
        WindowFixture f;
        WindowControls& w = f.start();
        w.dtpOrderStart->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.dtpOrderStart->hasFocus());
        w.dtpOrderStart->setDate(f.store->baseDate().addDays(20));
        QTest::keyClick(w.dtpOrderStart, Qt::Key_Tab);
        QTRY_VERIFY(w.edtOrderDuration->hasFocus());
        // The bar moves as a whole: its eleven days now fill columns 20 to 30, with 19 and 31
        // empty. "0" is a colour code and counts as occupied; only an empty cell is free.
        QCOMPARE(f.table().cell(19, 1), QByteArray());
        QCOMPARE(f.table().cell(20, 1), QByteArray("0"));
        QCOMPARE(f.table().cell(30, 1), QByteArray("0"));
        QCOMPARE(f.table().cell(31, 1), QByteArray());
    }

    // Tab and a click leave the field in different ways, and the click also changes the row, so
    // both must finish the date before it is applied.
    void partlyTypedDateAppliesOnLeaving_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("Tab") << false;
        QTest::newRow("click into another row") << true;
    }
    void partlyTypedDateAppliesOnLeaving() {
        // "1" typed over the day is only a date once the field is left.
        QFETCH(bool, byClick);
        WindowFixture f;
        WindowControls& w = f.start();
        const QDate shown = w.dtpOrderStart->date();
        w.dtpOrderStart->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.dtpOrderStart->hasFocus());
        // With the day section selected, the key replaces the day and leaves month and year as
        // they were, which is why the expected date is the 1st of the month shown.
        w.dtpOrderStart->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(w.dtpOrderStart, Qt::Key_1);
        if (byClick)
            clickCell(f.grid(), 30, 3);
        else
            QTest::keyClick(w.dtpOrderStart, Qt::Key_Tab);
        const QDate typed(shown.year(), shown.month(), 1);
        QVERIFY2(f.table().cell(0, 1).contains("(" + DateText().toText(typed).toUtf8() + " - "),
                 f.table().cell(0, 1).constData());
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    void clickOnTheInactiveWindowAppliesFirst() {
        // Back from another window, a click can reach the grid before the
        // window is active again: no focus event tells that the field is left.
        WindowFixture f;
        WindowControls& w = f.start();
        typeInto(w.edtOrderName, QStringLiteral("Neu"));
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        // Only once the other window is active is the plan's window surely inactive, and that is
        // the state the click has to meet.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        clickCell(f.grid(), 30, 3);
        QVERIFY2(f.table().cell(0, 1).startsWith("Maschine 1|Neu ("),
                 f.table().cell(0, 1).constData());
        QCOMPARE(f.grid().currentCell().y(), 3);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    void typingInTheGridMovesNothing() {
        // The cells hold colour codes; typed digits must not jump to a row.
        WindowFixture f;
        WindowControls& w = f.start();
        // Only the column changes, so the cursor is still in row 1 and a jump caused by the digits
        // would show as another row.
        f.grid().setCurrentCell(5, f.grid().currentCell().y());
        f.grid().setFocus();
        QTRY_VERIFY(f.grid().hasFocus());
        QTest::keyClicks(&f.grid(), QStringLiteral("83"));
        QCOMPARE(f.grid().currentCell().y(), 1);
        QCOMPARE(w.edtOrderName->text(), QStringLiteral("Schlumpfrümpfe"));
    }

    void colourChangeAppliesOnLeaving() {
        WindowFixture f;
        WindowControls& w = f.start();
        w.cbxOrderColor->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.cbxOrderColor->hasFocus());
        w.cbxOrderColor->setCurrentIndex(9); // clRed
        QTest::keyClick(w.cbxOrderColor, Qt::Key_Tab);
        // The table keeps the colour's number and not its place in the box: entry 9 is stored as
        // 255.
        QCOMPARE(f.table().cell(12, 1), QByteArray("255"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    // The sample plan fills rows 1 to 6, so the copy goes to row 7. The cursor follows it and the
    // start date gets the focus, ready for the date to be changed.
    void addCopiesTheFieldsIntoTheFirstFreeRow() {
        WindowFixture f;
        WindowControls& w = f.start();
        QTest::mouseClick(w.btnNewOrder, Qt::LeftButton);
        QCOMPARE(f.table().rowCells(7), f.table().rowCells(1));
        QCOMPARE(f.grid().currentCell().y(), 7);
        QCOMPARE(f.grid().currentCell().x(), 12);
        QTRY_VERIFY(w.dtpOrderStart->hasFocus());
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(f.messages.isEmpty());
    }

    // The free row 2 between the orders is taken before the free row 4 behind them, and the order
    // in row 3 stays where it is.
    void addFillsAFreeRowBetweenOrders() {
        WindowFixture f;
        f.writeFile(f.ordersPath(), ordersWith({"G|Eins (x)", "", "G|Drei (x)"}));
        WindowControls& w = f.start();
        w.btnNewOrder->click();
        // The copy's label carries the dates of its cells.
        QCOMPARE(labelName(f.table().cell(0, 2)), QByteArray("Eins"));
        for (int col = 1; col < f.table().colCount(); ++col)
            QCOMPARE(f.table().cell(col, 2), f.table().cell(col, 1));
        QCOMPARE(labelName(f.table().cell(0, 3)), QByteArray("Drei"));
        QVERIFY(f.table().isFreeRow(4));
        QCOMPARE(f.grid().currentCell().y(), 2);
    }

    // The two failures are told in different places: a full plan in the state line, an unreadable
    // duration in a message box. `state` says which one to expect.
    void addFailuresWriteNothing_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("state"); // told in the state line, not a box
        QTest::newRow("full plan") << 49 << "5"
                                   << "Der Plan ist voll: alle 49 Zeilen sind belegt." << true;
        QTest::newRow("duration not a number") << 3 << ""
                                               << "Zahl" << false;
    }
    void addFailuresWriteNothing() {
        QFETCH(int, orders);
        QFETCH(QString, duration);
        QFETCH(QString, message);
        QFETCH(bool, state);
        WindowFixture f;
        f.writeFile(f.ordersPath(), ordersWith(numberedLabels(orders), 20));
        WindowControls& w = f.start();
        // The text is set directly, without the focus change that typeInto brings, so the failure
        // comes from pressing the button and not from leaving the field.
        w.edtOrderDuration->setText(duration);
        const QByteArray before = f.ordersBytes();
        const int row = f.grid().currentCell().y();
        QTest::mouseClick(w.btnNewOrder, Qt::LeftButton);
        auto* line = f.window->findChild<QWidget*>(QStringLiteral("pnlPlanState"));
        // The line must also stay hidden when the box speaks, so that nothing is told twice.
        QCOMPARE(line->isVisible(), state);
        if (state) {
            QVERIFY(f.messages.isEmpty());
            QCOMPARE(f.window->findChild<QLabel*>(QStringLiteral("lblPlanState"))->text(), message);
        } else {
            QCOMPARE(f.messages.errors.size(), 1);
            QVERIFY2(f.messages.errors.first().contains(message),
                     qPrintable(f.messages.errors.first()));
        }
        // A failed add leaves no trace: the file is the same byte for byte and the cursor has not
        // moved.
        QCOMPARE(f.ordersBytes(), before);
        QCOMPARE(f.grid().currentCell().y(), row);
    }

    // The cursor keeps its row and so comes to stand on the order that moved up: after deleting
    // row 5 of 10 it is on the former sixth. Only behind the last row of a full plan does nothing
    // move up, and there the cursor goes from 49 to 48.
    void deleteClosesTheGap_data() {
        QTest::addColumn<int>("orders");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("middle") << 10 << 5 << 5;
        QTest::newRow("row 48") << 49 << 48 << 48;
        QTest::newRow("last row") << 49 << 49 << 48;
        // Deleting a free row changes nothing: taking out an empty label and adding one at the end
        // gives the same list.
        QTest::newRow("free row") << 3 << 20 << 20;
    }
    void deleteClosesTheGap() {
        QFETCH(int, orders);
        QFETCH(int, row);
        QFETCH(int, cursorAfter);
        WindowFixture f;
        f.writeFile(f.ordersPath(), ordersWith(numberedLabels(orders), 20));
        WindowControls& w = f.start();
        // The expected labels come from the plan as loaded. Row r is entry r - 1; one entry is
        // taken out and an empty one added, so the list stays at 49.
        QList<QByteArray> expected;
        for (int r = 1; r <= 49; ++r)
            expected << f.table().cell(0, r);
        expected.removeAt(row - 1);
        expected << QByteArray();

        f.grid().setCurrentCell(25, row);
        QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);

        // The row count never shrinks: row 0 and 49 rows for orders remain, the last of them free.
        QCOMPARE(f.table().rowCount(), 50);
        for (int r = 1; r <= 49; ++r)
            QCOMPARE(f.table().cell(0, r), expected[r - 1]);
        QCOMPARE(f.grid().currentCell().y(), cursorAfter);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        // The number of line ends does not depend on how many orders are left; a delete must not
        // shorten the file.
        QCOMPARE(f.ordersBytes().count("\r\n"), 49);
        // The fields follow too, and show the order that is now under the cursor.
        QCOMPARE(w.edtOrderName->text(),
                 QString::fromUtf8(labelName(f.table().cell(0, cursorAfter))));
    }

    void deletingTheFirstOrderRollsThePlan() {
        // The sixth sample starts in day column 2 and holds the plan; once it
        // is gone the plan rolls until the next order reaches column 2.
        WindowFixture f;
        WindowControls& w = f.start();
        // Only the row changes; the delete button works on the order in the current row.
        f.grid().setCurrentCell(f.grid().currentCell().x(), 6);
        QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);
        QCOMPARE(f.store->baseDate(), f.today().addDays(-6));
        // With the base date six days before today, column 2 is four days before today, and that
        // is where the first order's bar now begins.
        QCOMPARE(f.table().cell(2, 1), QByteArray("0"));
        QVERIFY(f.settingsBytes().contains(DateText().toText(f.today().addDays(-6)).toUtf8()));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    // "Daten über Maus" follows every change of the plan, not only pointer
    // moves: after the change it reads as a new move to the same point does.
    void theSummaryUnderThePointerFollowsTheChange_data() {
        // The row's name is also the value the test branches on, so a new change needs a branch
        // below; an unknown one would fall into the "apply" branch.
        QTest::addColumn<QString>("change");
        for (const char* change : {"delete", "delete all", "undo", "sort", "apply"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void theSummaryUnderThePointerFollowsTheChange() {
        QFETCH(QString, change);
        WindowFixture f;
        WindowControls& w = f.start();
        // Over today's day of the first sample order, which runs that day.
        QWidget* viewport = f.grid().viewport();
        const int today = dayColumn(f.store->baseDate(), f.today());
        const QPoint over = viewport->mapFrom(&f.grid(), f.grid().cellRect(today, 1).center());
        // (Moved from elsewhere: a move to where the pointer is is none.)
        QTest::mouseMove(viewport, over + QPoint(0, PlanGrid::RowHeight * 3));
        QTest::mouseMove(viewport, over);
        const QString before = w.edtShowDate->text();
        // The text must count at least one running order to begin with; from "kein" the changes
        // below would have nothing to take away.
        QVERIFY2(before.endsWith(QStringLiteral(" aktiv")) && !before.contains(u"kein"),
                 qPrintable(before));

        // "undo" starts with the same delete; the step is taken back further down, after this
        // chain.
        if (change == u"delete" || change == u"undo") {
            f.grid().setCurrentCell(today, 1);
            QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);
        } else if (change == u"delete all") {
            f.grid().setCurrentCell(today, 1);
            // Each delete moves the next order up into row 1, where the cursor stays, so the loop
            // ends when the plan is empty.
            while (!f.table().isFreeRow(1))
                QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);
        } else if (change == u"sort") {
            QTest::mouseClick(w.btnSortByDuration, Qt::LeftButton);
        } else {
            f.grid().setCurrentCell(today, 1);
            // One day is shorter than the order was, and Enter applies it without leaving the
            // field.
            typeInto(w.edtOrderDuration, QStringLiteral("1"));
            QTest::keyClick(w.edtOrderDuration, Qt::Key_Return);
        }
        if (change == u"undo") {
            // The grid needs the focus first, because a text field would take Ctrl+Z as the undo
            // of its own typing.
            f.grid().setFocus();
            QTRY_VERIFY(f.grid().hasFocus());
            QTest::keyClick(&f.grid(), Qt::Key_Z, Qt::ControlModifier);
        }
        // The text is read before the pointer moves again, so only the change itself can have
        // renewed it. Apart from the undo, it must also differ from before; otherwise a text that
        // was never renewed could pass the last comparison.
        const QString followed = w.edtShowDate->text();
        if (change == u"delete all") // no count of orders left
            QVERIFY2(!followed.contains(QRegularExpression(QStringLiteral("\\d aktiv"))),
                     qPrintable(followed));
        else if (change == u"undo")
            QCOMPARE(followed, before);
        else
            QVERIFY(followed != before);
        QTest::mouseMove(viewport, over + QPoint(0, PlanGrid::RowHeight * 3));
        QTest::mouseMove(viewport, over);
        QCOMPARE(followed, w.edtShowDate->text());
    }
};

// The tests need real widgets, so this main creates a QApplication. Qt Test runs each slot once
// per row of the slot with the same name and "_data", where there is one.
QTEST_MAIN(TestOrderCommandsWindow)
#include "tst_ordercommandswindow.moc"
