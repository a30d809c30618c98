// A new planner's first day: passing through the fields of a free row, a
// refused duration, "Neuer Auftrag", help, find, quit and the sort keys.
#include "gridcells.h"
#include "tablefixture.h"
#include "windowfixture.h"
#include "writablestore.h"

#include "ordercolors.h"
#include "orderlabel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QScrollBar>
#include <QTextBrowser>

using namespace korvelund;
using namespace korvelund::test;

namespace {

constexpr int FirstFreeRow = 7; // below the six sample orders

// Sets the focus only when the widget lacks it, then sends one key. The neutral focus reason
// matters for line edits: unlike a Tab reason it does not select their text, so the state the test
// prepared is kept.
void pressIn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!widget->hasFocus()) {
        widget->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(widget->hasFocus());
    }
    QTest::keyClick(widget, key, modifiers);
}

// Replaces a field's whole content by way of Ctrl+A. Taking the focus here also means leaving the
// field that had it before, which applies that field; tests that fill several fields in a row
// depend on this.
void typeInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Finds an action of the main window by object name. The result is null for an unknown name, and
// the callers use it directly.
QAction* action(WindowFixture& f, const char* name) {
    return f.window->findChild<QAction*>(QString::fromLatin1(name));
}

// Takes the labels of rows 1 to the last, free rows included, so the list keeps its length when
// orders come or go. Row r stands at index r - 1: row 7 is labels[6].
QStringList rowLabels(const PlanTable& table) {
    QStringList labels;
    for (int row = 1; row < table.rowCount(); ++row)
        labels << QString::fromUtf8(table.cell(0, row));
    return labels;
}

// Clicks a free row's cell and walks the focus through every field and
// button of the panel with Tab.
void tabThroughTheFields(WindowControls& w, WindowFixture& f, int row) {
    f.grid().setFocus();
    QTRY_VERIFY(f.grid().hasFocus());
    // cellRect is in the grid's coordinates, while the click is sent to the viewport inside it, so
    // the centre has to be mapped across. Without the mapping the click would be off by the
    // viewport's offset and could hit another row.
    QTest::mouseClick(f.grid().viewport(), Qt::LeftButton, {},
                      f.grid().viewport()->mapFrom(
                          &f.grid(), cellRect(f.grid(), f.grid().currentCell().x(), row).center()));
    QCOMPARE(f.grid().currentCell().y(), row);
    w.dtpOrderStart->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.dtpOrderStart->hasFocus());
    // Each Tab goes to whichever widget has the focus at that moment. Sending all six to the start
    // field would not walk through the panel, as the focus has moved on after the first.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

} // namespace

// Each test starts its own window and drives it with keys and clicks. Most results are judged on
// several sides: the table in memory, the order bytes against expectedOrders() or an earlier copy,
// the undo action, and the recorded messages. A silent write or a needless undo step shows up in
// one of them even if the fields look right.
class TestFirstDay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // --- a free row passed through stays free ---

    void passingThroughAFreeRowWritesNothing_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("tab through") << "tab";
        QTest::newRow("type a start, Escape, tab on") << "escape";
        QTest::newRow("twice, on two free rows") << "twice";
    }
    // Leaving a field applies it, so walking through the panel on a free row could easily create
    // an empty order. The labels of all rows, the order bytes, the undo action and the messages
    // must all be as before.
    void passingThroughAFreeRowWritesNothing() {
        QFETCH(QString, way);
        WindowFixture f;
        WindowControls& w = f.start();
        QVERIFY(f.table().isFreeRow(FirstFreeRow));
        const QByteArray before = f.ordersBytes();
        const QStringList labels = rowLabels(f.table());
        if (way == QLatin1String("escape")) {
            f.grid().setCurrentCell(f.grid().currentCell().x(), FirstFreeRow);
            // The date the free row showed before typing; Escape must bring back this one. The six
            // Tabs that follow then leave the fields with no typed value pending.
            const QDate shown = w.dtpOrderStart->date();
            typeInto(w.dtpOrderStart, f.today().addDays(40).toString(QStringLiteral("dd.MM.yyyy")));
            QTest::keyClick(w.dtpOrderStart, Qt::Key_Escape);
            QCOMPARE(w.dtpOrderStart->date(), shown);
            for (int i = 0; i < 6; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            tabThroughTheFields(w, f, FirstFreeRow);
            // The second walk clicks row 8, so the fields are also left by moving from one free
            // row to another.
            if (way == QLatin1String("twice"))
                tabThroughTheFields(w, f, FirstFreeRow + 1);
        }
        QCOMPARE(rowLabels(f.table()), labels);
        QCOMPARE(f.ordersBytes(), before);
        QVERIFY(!action(f, "actUndo")->isEnabled());
        QVERIFY(f.messages.isEmpty());
        // The fields still say what the free row showed.
        QVERIFY(w.edtOrderName->text().isEmpty());
        QVERIFY(w.edtOrderKind->text().isEmpty());
    }

    // The counterpart to passing through: one typed name is enough to turn the free row into an
    // order. The undo text has to speak of a new order, not of a changed one.
    void typingOnAFreeRowWritesTheOrder() {
        WindowFixture f;
        WindowControls& w = f.start();
        f.grid().setCurrentCell(f.grid().currentCell().x(), FirstFreeRow);
        typeInto(w.edtOrderName, QStringLiteral("Kolben"));
        QTest::keyClick(w.edtOrderName, Qt::Key_Tab);
        QCOMPARE(labelName(f.table().cell(0, FirstFreeRow)), QByteArray("Kolben"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QCOMPARE(action(f, "actUndo")->text(), QStringLiteral("Rückgängig: Neuer Auftrag"));
    }

    // --- a refused duration ---

    void aRefusedDurationShowsTheStoredOneAgain_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    // Row 2 is stored with 12 days and 1500 is over the limit of 999. After the one error the
    // field must show 12 again. If it kept 1500, the next Tab would apply that text once more and
    // bring a second error, which the repeated count of 1 rules out.
    void aRefusedDurationShowsTheStoredOneAgain() {
        QFETCH(int, key);
        WindowFixture f;
        WindowControls& w = f.start();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 2);
        const QString stored = w.edtOrderDuration->text();
        QCOMPARE(stored, QStringLiteral("12"));
        typeInto(w.edtOrderDuration, QStringLiteral("1500"));
        QTest::keyClick(w.edtOrderDuration, Qt::Key(key));
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY(f.messages.errors.first().contains(QStringLiteral("höchstens 999 Tage")));
        QCOMPARE(w.edtOrderDuration->text(), stored);
        // Leaving the field again changes nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY(!action(f, "actUndo")->isEnabled());
    }

    // --- "Neuer Auftrag" ---

    void newOrderStartsOnTheFirstFreeRow() {
        // Starting from row 2, Ctrl+N moves the cursor to row 7, empties name and group and sets
        // the start to today. The focus is waited for, since it may reach the name field after the
        // key has been handled.
        WindowFixture f;
        WindowControls& w = f.start();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 2);
        const QStringList labels = rowLabels(f.table());
        const QByteArray before = f.ordersBytes();
        pressIn(&f.grid(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(f.grid().currentCell().y(), FirstFreeRow);
        QVERIFY(w.edtOrderName->text().isEmpty());
        QVERIFY(w.edtOrderKind->text().isEmpty());
        QCOMPARE(w.dtpOrderStart->date(), f.today());
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        // Nothing is written until a name is typed.
        QCOMPARE(rowLabels(f.table()), labels);
        QCOMPARE(f.ordersBytes(), before);
        QVERIFY(!action(f, "actUndo")->isEnabled());
    }

    void newOrderIsWrittenByItsNameAsOneStep_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    // The new order must be written by its name alone, whether confirmed with Enter or Tab, and be
    // undone as a whole: after a single undo row 7 is free, the labels match the old ones and no
    // further step is left.
    void newOrderIsWrittenByItsNameAsOneStep() {
        QFETCH(int, key);
        WindowFixture f;
        WindowControls& w = f.start();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 1);
        const QStringList labels = rowLabels(f.table());
        pressIn(&f.grid(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        QTest::keyClicks(w.edtOrderName, QStringLiteral("Welle"));
        QTest::keyClick(w.edtOrderName, Qt::Key(key));
        const QByteArray label = f.table().cell(0, FirstFreeRow);
        QCOMPARE(labelName(label), QByteArray("Welle"));
        QCOMPARE(labelGroup(label), QByteArray());
        // Today's column in the new row must be occupied, which shows that the order got a bar and
        // not just a label.
        QCOMPARE(f.table().cell(dayColumn(f.store->baseDate(), f.today()), FirstFreeRow).isEmpty(),
                 false);
        // Every other row is as it was: the order under the cursor before
        // Ctrl+N was not renamed.
        QStringList after = rowLabels(f.table());
        // Puts the old label of row 7 (index 6) back into the new list, so that one comparison
        // covers all the other rows.
        after[FirstFreeRow - 1] = labels[FirstFreeRow - 1];
        QCOMPARE(after, labels);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QCOMPARE(f.window->findChild<PlanModel*>() != nullptr, true);
        QCOMPARE(action(f, "actUndo")->text(), QStringLiteral("Rückgängig: Neuer Auftrag"));
        action(f, "actUndo")->trigger();
        QVERIFY(f.table().isFreeRow(FirstFreeRow));
        QCOMPARE(rowLabels(f.table()), labels);
        QVERIFY(!action(f, "actUndo")->isEnabled());
    }

    // Ctrl+N starts with a new order's own duration and colour, never with
    // what the fields last showed: one day and a colour no order without a
    // group has, or, once its group is typed, the group's usual duration and
    // a colour not yet used in the group.
    void newOrderStartsWithItsOwnDurationAndColour_data() {
        QTest::addColumn<QString>("before"); // "long order", "deleted plan"
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("colorIndex");
        // The last two columns are the expected duration in days and the index into orderColors().
        QTest::newRow("after a long order") << "long order"
                                            << "" << 1 << 0;
        QTest::newRow("after a deleted plan") << "deleted plan"
                                              << "" << 1 << 0;
        // Maschine 1: 11, 12 and 4 days in the first three colours.
        QTest::newRow("after a long order, in a group") << "long order"
                                                        << "Maschine 1" << 4 << 3;
        // With the whole plan deleted, no order of the group "Presse" is left to take a duration
        // or colour from, so the values for an order without a group are expected here too: one
        // day and colour 0.
        QTest::newRow("after a deleted plan, in a group") << "deleted plan"
                                                          << "Presse" << 1 << 0;
    }
    // First brings the fields to a state that must not leak into the new order: a very long bar in
    // the last colour, or whatever remains after the last order is deleted. Then it makes an order
    // with Ctrl+N and checks its bar cell by cell. The group case also checks that typing the
    // group replaces the initial one day and first colour.
    void newOrderStartsWithItsOwnDurationAndColour() {
        QFETCH(QString, before);
        QFETCH(QString, group);
        QFETCH(int, days);
        QFETCH(int, colorIndex);
        WindowFixture f;
        WindowControls& w = f.start();
        if (before == u"long order") {
            f.grid().setCurrentCell(f.grid().currentCell().x(), 4);
            // Finds the first day of row 4's bar. The search begins at 1 because column 0 holds
            // the label; it relies on the row having a bar.
            int firstDay = 1;
            while (!f.table().isOccupied(firstDay, 4))
                ++firstDay;
            // As long as the plan lets it run: up to its last day.
            const int longest = f.table().colCount() - firstDay;
            // Day columns run from 1 to colCount() - 1, so a bar from firstDay to the end has
            // colCount() - firstDay days; with 10 columns and a first day of 4 that is 6, columns
            // 4 to 9. More than 700 are needed because the check below reads the cell 700 days
            // after the first.
            QVERIFY(longest > 700);
            typeInto(w.edtOrderDuration, QString::number(longest));
            QTest::keyClick(w.edtOrderDuration, Qt::Key_Return);
            w.cbxOrderColor->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(w.cbxOrderColor->hasFocus());
            QTest::keyClick(w.cbxOrderColor, Qt::Key_End); // white
            QTest::keyClick(w.cbxOrderColor, Qt::Key_Tab);
            QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
            // One cell proves both preparations: it is occupied only if the long duration was
            // taken, and it carries the last colour's code only if the colour was.
            QCOMPARE(f.table().cell(firstDay + 700, 4), colorCodeText(orderColors().back().code()));
        } else {
            // The cursor is placed once. Each deletion moves the orders below up by one and leaves
            // the cursor on row 1, so the loop ends when the last order is gone.
            f.grid().setCurrentCell(f.grid().currentCell().x(), 1);
            while (!f.table().isFreeRow(1))
                QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);
        }
        // Below the six orders the first free row is 7; in the emptied plan it is 1.
        const int row = before == u"long order" ? FirstFreeRow : 1;

        pressIn(&f.grid(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        QCOMPARE(f.grid().currentCell().y(), row);
        // Read before anything is typed: the fields must already show the new order's own values
        // and not those left by the preparation.
        QCOMPARE(w.edtOrderDuration->text(), QStringLiteral("1"));
        QCOMPARE(w.cbxOrderColor->currentIndex(), 0);
        QTest::keyClicks(w.edtOrderName, QStringLiteral("Welle"));
        if (group.isEmpty()) {
            QTest::keyClick(w.edtOrderName, Qt::Key_Return);
        } else {
            QTest::keyClick(w.edtOrderName, Qt::Key_Tab); // the colour
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY(w.edtOrderKind->hasFocus());
            QTest::keyClicks(w.edtOrderKind, group);
            QTest::keyClick(w.edtOrderKind, Qt::Key_Tab);
        }

        const QByteArray label = f.table().cell(0, row);
        QCOMPARE(labelName(label), QByteArray("Welle"));
        QCOMPARE(labelGroup(label), group.toUtf8());
        const int first = dayColumn(f.store->baseDate(), f.today());
        const QByteArray code = colorCodeText(orderColors()[size_t(colorIndex)].code());
        // Checks the bar and one cell on either side. For 4 days that is first - 1 to first + 4:
        // empty, four cells with the code, empty. The lower bound of 1 keeps the loop off the
        // label in column 0 when today is the plan's first day.
        for (int col = std::max(first - 1, 1); col <= first + days; ++col)
            QCOMPARE(f.table().cell(col, row),
                     col >= first && col < first + days ? code : QByteArray());
        QCOMPARE(w.edtOrderDuration->text(), QString::number(days));
        QCOMPARE(w.cbxOrderColor->currentIndex(), colorIndex);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(f.messages.isEmpty());
    }

    // A duration chosen by hand stays when the group is typed after it.
    void aDurationChosenForTheNewOrderStays() {
        WindowFixture f;
        WindowControls& w = f.start();
        pressIn(&f.grid(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        QTest::keyClicks(w.edtOrderName, QStringLiteral("Welle"));
        typeInto(w.edtOrderDuration, QStringLiteral("9"));
        // An order in this group would otherwise get 4 days, as the data of the previous test
        // shows. The 9 typed by hand must win, so the bar fills first to first + 8 and leaves
        // first + 9 empty.
        typeInto(w.edtOrderKind, QStringLiteral("Maschine 1"));
        QTest::keyClick(w.edtOrderKind, Qt::Key_Tab);
        QCOMPARE(w.edtOrderDuration->text(), QStringLiteral("9"));
        const PlanTable& table = f.table();
        const int first = dayColumn(f.store->baseDate(), f.today());
        QVERIFY(table.isOccupied(first + 8, FirstFreeRow));
        QVERIFY(!table.isOccupied(first + 9, FirstFreeRow));
        QCOMPARE(labelGroup(table.cell(0, FirstFreeRow)), QByteArray("Maschine 1"));
    }

    // Fills rows 7 to 49 with orders named after their row, A7 to A49, and then asks for one more.
    // The refusal must leave cursor, name field and orders alone. The state line has to follow the
    // plan: it stays through a rename and goes once a row is free.
    void newOrderOnAFullPlanSaysSo() {
        WindowFixture f;
        WindowControls& w = f.start();
        for (int row = FirstFreeRow; row < f.table().rowCount(); ++row) {
            f.grid().setCurrentCell(f.grid().currentCell().x(), row);
            typeInto(w.edtOrderName, QStringLiteral("A%1").arg(row));
            QTest::keyClick(w.edtOrderName, Qt::Key_Return);
        }
        // Makes sure the loop really filled the plan to its last row; the check of the state line
        // would mean nothing otherwise.
        QVERIFY(!f.table().isFreeRow(f.table().rowCount() - 1));
        // Taken after the filling, so it covers the refused Ctrl+N and nothing earlier.
        const QByteArray before = f.ordersBytes();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 3);
        const QString name = w.edtOrderName->text();
        pressIn(&f.grid(), Qt::Key_N, Qt::ControlModifier);
        // A state, told in the window's state line, not in a box.
        QVERIFY(f.messages.isEmpty());
        auto* state = f.window->findChild<QWidget*>(QStringLiteral("pnlPlanState"));
        auto* text = f.window->findChild<QLabel*>(QStringLiteral("lblPlanState"));
        QVERIFY(state->isVisible());
        QCOMPARE(text->text(), QStringLiteral("Der Plan ist voll: alle 49 Zeilen sind belegt."));
        QCOMPARE(f.grid().currentCell().y(), 3);
        QCOMPARE(w.edtOrderName->text(), name);
        QCOMPARE(f.ordersBytes(), before);
        // Still full after another change; over once a row is free.
        typeInto(w.edtOrderName, QStringLiteral("Umbenannt"));
        QTest::keyClick(w.edtOrderName, Qt::Key_Return);
        QVERIFY(state->isVisible());
        QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);
        QVERIFY(!state->isVisible());
        pressIn(&f.grid(), Qt::Key_N, Qt::ControlModifier);
        // Deleting row 3 moves the later orders up by one, so the free row appears at the end of
        // the plan, and Ctrl+N must go there and not to row 3.
        QCOMPARE(f.grid().currentCell().y(), f.table().rowCount() - 1);
        QVERIFY(!state->isVisible());
        QVERIFY(f.messages.isEmpty());
    }

    void newOrderStandsInTheGridMenu() {
        WindowFixture f;
        f.start();
        const QPoint inside = f.grid().viewport()->rect().center();
        // The event carries the position twice, in the viewport's and in screen coordinates.
        // sendEvent returns when the handler is done, so the menu has to open without blocking;
        // one that waited for a choice would hold the test here.
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside,
                                f.grid().viewport()->mapToGlobal(inside));
        QApplication::sendEvent(f.grid().viewport(), &event);
        auto* menu = f.window->findChild<QMenu*>(QStringLiteral("gridMenu"));
        QVERIFY(menu);
        // Compares the action object itself, not its text: the menu must offer the same action
        // that Ctrl+N triggers, so both share one behaviour and one enabled state.
        QVERIFY(menu->actions().contains(action(f, "actNewOrder")));
        QCOMPARE(action(f, "actNewOrder")->text(), QStringLiteral("Neuer Auftrag"));
        // An open popup grabs mouse and keyboard, so it is closed before the test ends.
        menu->close();
    }

    // --- help, quit ---

    void f1OpensTheHelp() {
        WindowFixture f;
        f.start();
        pressIn(&f.grid(), Qt::Key_F1);
        auto* help = f.window->findChild<QWidget*>(QStringLiteral("helpWindow"));
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        // The help must not block the main window, so the plan can be worked on while it is open.
        QVERIFY(!help->isModal());
        // Searches the plain text, so markup inside a phrase cannot hide it. The last part looked
        // for is the fixture's own folder: the help has to name the folder actually in use, which
        // no fixed text could do.
        const QString text = help->findChild<QTextBrowser*>()->toPlainText();
        for (const QString& part :
             {QStringLiteral("Die ersten fünf Minuten"), QStringLiteral("Auftragsstart"),
              QStringLiteral("Strg+N"), QStringLiteral("Strg+F"), QStringLiteral("Strg+Q"),
              QStringLiteral("ORDERS.TXT"), f.folder()})
            QVERIFY2(text.contains(part), qPrintable(part));
        QVERIFY(help->width() <= 1024 && help->height() <= 720);
    }

    // Closed by its button or by Escape, the help gives the focus back to
    // the main window, to the control that had it.
    void theHelpGivesTheFocusBack_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("escape");
        QTest::newRow("grid, button") << "stgClient" << false;
        QTest::newRow("name field, Escape") << "edtOrderName" << true;
    }
    // Runs with the grid and with a line edit as the starting point, since the help must return to
    // the control that had the focus and not to a fixed one.
    void theHelpGivesTheFocusBack() {
        QFETCH(QString, from);
        QFETCH(bool, escape);
        WindowFixture f;
        f.start();
        auto* control = f.window->findChild<QWidget*>(from);
        pressIn(control, Qt::Key_F1);
        auto* help = f.window->findChild<QDialog*>(QStringLiteral("helpWindow"));
        QVERIFY(help);
        // The help has to be the active window first. Until then QApplication::focusWidget() can
        // still be the control in the main window, and Escape would go there instead.
        QTRY_VERIFY(help->isActiveWindow());
        if (escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            help->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
        QTRY_VERIFY(!help->isVisible());
        // Activation and focus come back through the window system after the help is hidden, so
        // both are waited for; a plain comparison could run too early.
        QTRY_VERIFY(f.window->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), control);
    }

    // The name is typed but confirmed by neither Enter nor Tab. Closing must apply the field that
    // is still being edited, or the last entry would be lost. The window may close after the key
    // event returns, hence the wait.
    void ctrlQClosesTheWindowAndKeepsTheTypedField() {
        WindowFixture f;
        WindowControls& w = f.start();
        typeInto(w.edtOrderName, QStringLiteral("Zuletzt"));
        QTest::keyClick(w.edtOrderName, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!f.window->isVisible());
        QCOMPARE(labelName(f.table().cell(0, 1)), QByteArray("Zuletzt"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    // --- find ---

    void findWalksThroughTheMatches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("rows");
        // The first row is found by Return, each later one by F3. A single match is found again by
        // going round: 5, then 5.
        QTest::newRow("part of a name, any case") << "TZEN" << QList<int>{5, 5};
        QTest::newRow("a group") << "maschine 2" << QList<int>{4, 5, 4};
        // The search begins below the cursor, which the test puts on row 1, so row 1 matches as
        // well but comes last: 2, 3, 4, 5, 6, 1.
        QTest::newRow("a part of many names") << "schlumpf" << QList<int>{2, 3, 4, 5, 6, 1};
    }
    // Besides the cursor, the name field must follow to the found order. The focus has to stay in
    // the find field after Return, so that the search can be continued or changed there.
    void findWalksThroughTheMatches() {
        QFETCH(QString, text);
        QFETCH(QList<int>, rows);
        WindowFixture f;
        WindowControls& w = f.start();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 1);
        pressIn(&f.grid(), Qt::Key_F, Qt::ControlModifier);
        auto* field = f.window->findChild<QLineEdit*>(QStringLiteral("edtFind"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.grid().currentCell().y(), rows.first());
        QCOMPARE(w.edtOrderName->text(),
                 QString::fromUtf8(labelName(f.table().cell(0, rows.first()))));
        QVERIFY(field->hasFocus());
        // F3 goes on from anywhere, the grid included.
        for (qsizetype i = 1; i < rows.size(); ++i) {
            // Odd steps press F3 in the grid and even ones in the find field, so both places are
            // covered whenever there are at least two steps.
            pressIn(i % 2 ? &f.grid() : static_cast<QWidget*>(field), Qt::Key_F3);
            QCOMPARE(f.grid().currentCell().y(), rows[i]);
        }
        QVERIFY(f.messages.isEmpty());
    }

    // The found order's bar shows whole where it fits beside the find
    // field, else its first day; nothing of it under the find field.
    void findShowsTheBarClearOfTheFindField_data() {
        QTest::addColumn<int>("dayWidth");
        QTest::addColumn<QString>("order"); // in row 1, beside the find field
        QTest::addColumn<bool>("whole");
        // The day numbers after the @ include both ends: 600-605 is 6 days, 200-220 is 21 and
        // 300-700 is 401. At 24 px the 21 days take 504 px and are still expected whole, while 401
        // days are expected whole at 1 px alone.
        for (int width : {1, 8, 24}) {
            QTest::addRow("%d px, 6 days", width) << width << "Presse|Kurz@600-605" << true;
            QTest::addRow("%d px, 21 days", width) << width << "Presse|Mitte@200-220" << true;
            // 401, 3208 and 9624 px.
            QTest::addRow("%d px, 401 days", width)
                << width << "Presse|Lang@300-700" << (width == 1);
        }
    }
    void findShowsTheBarClearOfTheFindField() {
        QFETCH(int, dayWidth);
        QFETCH(QString, order);
        QFETCH(bool, whole);
        WindowFixture f;
        {
            // The plan is prepared before f.start(), so the window opens with this base date, day
            // width and these orders. The block ends the store's life before the window begins its
            // own work in the same folder.
            test::WritableStore store(f.folder());
            f.messages.show(store.storeBaseDate(f.today().addDays(-16)));
            f.messages.show(store.storeCellWidth(dayWidth));
            store.editTable([&order](PlanTable& table) {
                writeRow(table, 1, order);
                writeRow(table, 4, QStringLiteral("Presse|Vorn@2-5"));
            });
            f.messages.show(store.saveOrders());
        }
        f.start();
        QCOMPARE(f.grid().dayColumnWidth(), dayWidth);
        // Puts the cursor on the bar in row 4, near the plan's beginning, and scrolls fully left.
        // The searched bars begin at day 200 or later, so the result depends on where the find
        // scrolls to.
        f.grid().setCurrentCell(3, 4);
        f.grid().horizontalScrollBar()->setValue(0);
        pressIn(&f.grid(), Qt::Key_F, Qt::ControlModifier);
        auto* field = f.window->findChild<QLineEdit*>(QStringLiteral("edtFind"));
        QTRY_VERIFY(field->hasFocus());
        // Cuts the name out of the row's notation: "Presse|Kurz@600-605" gives "Kurz@600-605"
        // after the bar and "Kurz" before the @.
        const QString name = order.section(u'|', 1).section(u'@', 0, 0);
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);

        const PlanTable& table = f.table();
        const int row = f.grid().currentCell().y();
        QCOMPARE(row, 1);
        QCOMPARE(labelName(table.cell(0, row)), name.toUtf8());
        // Reads the bar's ends from the table instead of the test data. last is inclusive, and the
        // cursor has to stand on first, not merely somewhere in the bar.
        int first = 1;
        while (!table.isOccupied(first, row))
            ++first;
        int last = first;
        while (table.isOccupied(last + 1, row))
            ++last;
        QCOMPARE(f.grid().currentCell().x(), first);
        // The days' area in the grid's coordinates, less the find bar's part.
        const QRect days(f.grid().viewport()->mapTo(&f.grid(), QPoint(0, 0)),
                         f.grid().viewport()->size());
        // geometry() is relative to the bar's parent, while the cell rectangles are in the grid's
        // coordinates; the intersection check below needs the two to agree.
        const QRect findBar = f.window->findChild<QWidget*>(QStringLiteral("findBar"))->geometry();
        const QRect firstDay = f.grid().cellRect(first, row);
        // Joining the first and last day's cells gives the rectangle of the entire bar. For a bar
        // that cannot fit, the first day alone has to be visible.
        const QRect shown = whole ? firstDay.united(f.grid().cellRect(last, row)) : firstDay;
        QVERIFY2(days.contains(shown), qPrintable(QStringLiteral("%1 of %2..%3")
                                                      .arg(shown.left())
                                                      .arg(days.left())
                                                      .arg(days.right())));
        // Row 1 lies beside the find field where the date row is low (1 and
        // 8 px): the bar then shows left of it.
        QVERIFY(!shown.intersects(findBar));
        if (!whole) // the bar is longer than the days shown
            QVERIFY(!days.contains(f.grid().cellRect(last, row)));
        QVERIFY(f.messages.isEmpty());
    }

    // A search without a match must leave the cursor on row 2 and report in the find bar, with no
    // message box. Escape then hides the bar and hands the focus to the grid, so keys work on the
    // plan again.
    void findWithoutAMatchSaysSoInTheBar() {
        WindowFixture f;
        f.start();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 2);
        pressIn(&f.grid(), Qt::Key_F, Qt::ControlModifier);
        auto* field = f.window->findChild<QLineEdit*>(QStringLiteral("edtFind"));
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("Zahnrad"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.grid().currentCell().y(), 2);
        auto* status = f.window->findChild<QLabel*>(QStringLiteral("lblFindStatus"));
        QCOMPARE(status->text(), QStringLiteral("Kein Auftrag gefunden"));
        QVERIFY(f.messages.isEmpty());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!f.window->findChild<QWidget*>(QStringLiteral("findBar"))->isVisible());
        QTRY_VERIFY(f.grid().hasFocus());
    }

    // --- the sort buttons' Alt letters ---

    void altLettersSort_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "btnSortByStart";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << "btnSortByEnd";
        QTest::newRow("Alt+U") << int(Qt::Key_U) << "btnSortByDuration";
        QTest::newRow("Alt+P") << int(Qt::Key_P) << "btnSortByName";
    }
    void altLettersSort() {
        QFETCH(int, key);
        QFETCH(QString, button);
        WindowFixture f;
        f.start();
        auto* pressed = f.window->findChild<QPushButton*>(button);
        // The spy has to exist before the key press, or an immediate click would go uncounted. The
        // key is sent to the grid, which shows that the letters work without the focus being near
        // the buttons.
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        pressIn(&f.grid(), Qt::Key(key), Qt::AltModifier);
        // A mnemonic presses its button visibly: the click follows shortly.
        QTRY_COMPARE(clicks.count(), 1);
    }

    void noTwoControlsShareAnAltLetter() {
        WindowFixture f;
        f.start();
        QStringList letters;
        // Gives the letter after the first ampersand in upper case, so "&t" and "&T" count as the
        // same key: "S&tart" gives "T". Text with no ampersand, or with one at its very end, gives
        // an empty string.
        const auto mnemonic = [](const QString& text) {
            const qsizetype at = text.indexOf(u'&');
            return at >= 0 && at + 1 < text.size() ? text.mid(at + 1, 1).toUpper() : QString();
        };
        // A label's letter works only through its buddy, the control it passes the focus to, so
        // labels without one are left out. Hidden controls are skipped because their letters are
        // not in use.
        for (const QLabel* label : f.window->findChildren<QLabel*>())
            if (label->isVisible() && label->buddy())
                letters << mnemonic(label->text());
        for (const QAbstractButton* button : f.window->findChildren<QAbstractButton*>())
            if (button->isVisible())
                letters << mnemonic(button->text());
        // Controls without a letter have added empty strings, which would otherwise count as
        // duplicates of each other.
        letters.removeAll(QString());
        for (const QString& letter : letters)
            QVERIFY2(letters.count(letter) == 1, qPrintable(letters.join(u',')));
        // Uniqueness alone would also hold if the letters were simply missing, so the four sort
        // buttons must each have one.
        for (const char* sort :
             {"btnSortByStart", "btnSortByEnd", "btnSortByDuration", "btnSortByName"})
            QVERIFY(!mnemonic(f.window->findChild<QPushButton*>(sort)->text()).isEmpty());
    }
};

// Supplies main() with a QApplication and runs the slots in the order they are declared. The
// included moc file holds the meta-object code for the class above.
QTEST_MAIN(TestFirstDay)
#include "tst_firstday.moc"
