// Undo and redo of every kind of change in the real window, checked against
// the bytes of both files; the right-click menu; repaints per command.
#include "windowfixture.h"
#include "writablestore.h"

#include "paintcounter.h"
#include "paintsettle.h"

#include "orderlabel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPaintEvent>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Both files, as one value to compare.
struct Files {
    QByteArray orders;
    QByteArray settings;
    // The defaulted comparison goes member by member, so two snapshots are equal only when both
    // files match byte for byte. The tests' use of != comes from this operator too.
    bool operator==(const Files&) const = default;
};

// The snapshot holds the contents at the time of the call, so a test can keep several and compare
// them after later steps. The order in the braces has to follow the order of the fields in Files.
Files files(const WindowFixture& f) {
    return {f.ordersBytes(), f.settingsBytes()};
}

// Each order's name with its first and last day, read from its cells.
QMap<QByteArray, QPair<QDate, QDate>> orderDates(WindowFixture& f) {
    // The map is keyed by name, so orders that share a name would leave only the one from the
    // lowest row.
    QMap<QByteArray, QPair<QDate, QDate>> result;
    const PlanTable& table = f.table();
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.isFreeRow(row))
            continue;
        // Zero can stand for "no occupied day yet" because the day columns start at 1; column 0
        // holds the label.
        int first = 0;
        int last = 0;
        for (int col = 1; col < table.colCount(); ++col) {
            if (!table.isOccupied(col, row))
                continue;
            if (first == 0)
                first = col;
            // Overwritten at each occupied column, so it ends on the rightmost one and gaps in
            // between do not matter.
            last = col;
        }
        // Column n lies n days after the base date: with a base 16 days ago, columns 2 to 5 become
        // 14 to 11 days ago. Dates taken this way can be compared across a change of the base
        // date, where column numbers cannot.
        const QDate base = f.store->baseDate();
        result.insert(labelName(table.cell(0, row)), {base.addDays(first), base.addDays(last)});
    }
    return result;
}

// Stores a base date that the samples fit and both settings, so that every
// later write of the settings file changes a value, not its sections.
void prepareSettings(WindowFixture& f, QDate base) {
    // Writes to the fixture's folder through a store of its own. The callers do this before
    // start(), so the window comes up with these values and the snapshots taken afterwards already
    // contain them.
    test::WritableStore store(f.folder());
    f.messages.show(store.storeBaseDate(base));
    f.messages.show(store.storeCellWidth(8));
}

// Replaces the text of a field but does not leave it, so the caller decides how the text gets
// applied. The function returns void because QTRY_VERIFY leaves it with a plain return on failure.
void typeInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    // Ctrl+A selects the old text, so the first typed character replaces it instead of being added
    // to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Finds the action by its object name anywhere below the window. The names used here must stay the
// same as those set in the window, since findChild returns null for an unknown one.
QAction* action(WindowControls& w, const char* name) {
    return w.window.findChild<QAction*>(QString::fromLatin1(name));
}

// Makes one change of the given kind.
void change(WindowFixture& f, WindowControls& w, const QString& kind) {
    // The strings are those of the "kind" column in the test data. An unknown kind changes
    // nothing, which undoAndRedoEachKindOfStep notices because it requires the files to differ
    // afterwards.
    if (kind == QLatin1String("apply")) {
        typeInto(w.edtOrderName, QStringLiteral("Neuer Name"));
        // Leaving the field with Tab is what applies the typed name; until then it is only text in
        // the field.
        QTest::keyClick(w.edtOrderName, Qt::Key_Tab);
    } else if (kind == QLatin1String("apply start")) {
        typeInto(w.dtpOrderStart, f.today().addDays(3).toString(QStringLiteral("d.M.yy")));
        QTest::keyClick(w.dtpOrderStart, Qt::Key_Tab);
    } else if (kind == QLatin1String("add")) {
        QTest::mouseClick(w.btnNewOrder, Qt::LeftButton);
    } else if (kind == QLatin1String("delete")) {
        // The button deletes the order under the cursor, so the cursor goes to row 2 first.
        // currentCell() gives the column as x and the row as y; the column is kept.
        f.grid().setCurrentCell(f.grid().currentCell().x(), 2);
        QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);
    } else if (kind == QLatin1String("sort")) {
        QTest::mouseClick(w.btnSortByStart, Qt::LeftButton);
    } else if (kind == QLatin1String("sort by duration")) {
        QTest::mouseClick(w.btnSortByDuration, Qt::LeftButton);
    } else if (kind == QLatin1String("drag")) {
        // Moves the row through the header, as a drag with the mouse would end up doing. Both
        // arguments are visual positions, not logical indexes.
        f.grid().verticalHeader()->moveSection(4, 1);
    } else if (kind == QLatin1String("day width")) {
        // No Tab follows: the width is expected to take effect while typing, and the whole entry
        // has to count as one step, as a single undo must empty the history.
        typeInto(w.edtGridSize, QStringLiteral("12"));
    }
}

void pressInGrid(WindowFixture& f, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // A line edit with typing of its own would take Ctrl+Z for itself, so the grid gets the focus
    // before the key is sent.
    f.grid().setFocus();
    QTRY_VERIFY(f.grid().hasFocus());
    QTest::keyClick(&f.grid(), key, modifiers);
}

} // namespace

// Each test builds its own WindowFixture, so no undo history or file content carries over from one
// test or data row to the next.
class TestUndo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startUpIsNoStep() {
        WindowFixture f;
        WindowControls& w = f.start();
        // Loading the plan must not leave anything to undo, and the shortcut pressed with an empty
        // history must not write either file.
        QVERIFY(!action(w, "actUndo")->isEnabled());
        const Files before = files(f);
        pressInGrid(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(files(f), before);
    }

    void undoAndRedoEachKindOfStep_data() {
        // "kind" selects the branch in change(), and "stepText" is what the undo and redo actions
        // show after their prefix. Both apply rows expect the same text, because any edit through
        // the order's fields is the same kind of step.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stepText");
        QTest::newRow("apply") << "apply"
                               << "Auftrag ändern";
        QTest::newRow("apply of a typed start") << "apply start"
                                                << "Auftrag ändern";
        QTest::newRow("add") << "add"
                             << "Auftrag duplizieren";
        QTest::newRow("delete") << "delete"
                                << "Auftrag löschen";
        QTest::newRow("sort by start") << "sort"
                                       << "Nach Startdatum sortieren";
        QTest::newRow("sort by duration") << "sort by duration"
                                          << "Nach Auftragsdauer sortieren";
        QTest::newRow("row drag") << "drag"
                                  << "Zeile verschieben";
        QTest::newRow("day width") << "day width"
                                   << "Breite der Zellen ändern";
    }
    void undoAndRedoEachKindOfStep() {
        QFETCH(QString, kind);
        QFETCH(QString, stepText);
        WindowFixture f;
        // Has to come before start(), and the first snapshot after it, so that only the change
        // itself can make the files differ.
        prepareSettings(f, f.today().addDays(-16));
        WindowControls& w = f.start();
        const Files before = files(f);
        // Held as an object of its own, not as a reference to the window's table, so it keeps the
        // old state while the test goes on.
        const PlanTable tableBefore = f.table();
        const int widthBefore = f.grid().dayColumnWidth();

        change(f, w, kind);
        const Files after = files(f);
        const PlanTable tableAfter = f.table();
        const int widthAfter = f.grid().dayColumnWidth();
        // Without this check a change that did nothing would pass all the comparisons after the
        // undo.
        QVERIFY(after != before);
        QCOMPARE(action(w, "actUndo")->text(), QStringLiteral("Rückgängig: ") + stepText);

        pressInGrid(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(files(f), before);
        QVERIFY(f.table().rowCells(1) == tableBefore.rowCells(1));
        // The files were compared above; this compares the table in memory by the content it would
        // be saved as, so a step that restores only one of the two is caught.
        QCOMPARE(ordersFileContent(f.table()), ordersFileContent(tableBefore));
        QCOMPARE(f.grid().dayColumnWidth(), widthBefore);
        // The change must have made exactly one step: after one undo nothing is left to take back.
        QVERIFY(!action(w, "actUndo")->isEnabled());
        QCOMPARE(action(w, "actRedo")->text(), QStringLiteral("Wiederholen: ") + stepText);
        // The fields show the order under the cursor as it is now.
        QCOMPARE(w.edtOrderName->text(),
                 QString::fromUtf8(labelName(f.table().cell(0, f.grid().currentCell().y()))));

        pressInGrid(f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(files(f), after);
        QCOMPARE(ordersFileContent(f.table()), ordersFileContent(tableAfter));
        QCOMPARE(f.grid().dayColumnWidth(), widthAfter);

        pressInGrid(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(files(f), before);
        // Ctrl+Shift+Z is the second shortcut for redo and must give the same result as Ctrl+Y
        // above. It needs the undo just before it to have something to redo.
        pressInGrid(f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(files(f), after);
        QVERIFY(f.messages.isEmpty());
    }

    // Once a field was applied (Enter, Tab, a click elsewhere), Ctrl+Z in
    // the window undoes that step, wherever the focus now is; leaving the
    // field afterwards makes no new step.
    void undoAfterAnApplyTakesTheStepBack_data() {
        // Holds the object name of the field, which the test looks up with findChild.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave"); // "Enter", "Tab", "click"
        // Three ways of leaving times three fields gives nine rows, named like "duration, Enter".
        for (const char* leave : {"Enter", "Tab", "click"}) {
            QTest::addRow("duration, %s", leave) << "edtOrderDuration"
                                                 << "5" << leave;
            QTest::addRow("name, %s", leave) << "edtOrderName"
                                             << "Neu" << leave;
            QTest::addRow("group, %s", leave) << "edtOrderKind"
                                              << "Presse" << leave;
        }
    }
    void undoAfterAnApplyTakesTheStepBack() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        WindowFixture f;
        WindowControls& w = f.start();
        auto* edit = w.findChild<QLineEdit*>(field);
        const QString shown = edit->text();
        const PlanTable before = f.table();
        const Files filesBefore = files(f);

        typeInto(edit, typed);
        // Follows the widget that should have the focus after the field is left, since Ctrl+Z is
        // sent there. Enter keeps the focus in the field itself.
        QWidget* focus = edit;
        if (leave == u"Enter") {
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (leave == u"Tab") {
            QTest::keyClick(edit, Qt::Key_Tab);
            // Asks for the widget Tab led to, so the test does not depend on the tab order.
            focus = QApplication::focusWidget();
        } else {
            // The click has to land on a field other than the edited one: the name field is left
            // for the group field, the other two for the name field.
            focus = edit == w.edtOrderName ? w.edtOrderKind : w.edtOrderName;
            QTest::mouseClick(focus, Qt::LeftButton);
        }
        QTRY_VERIFY(focus->hasFocus());
        QVERIFY(f.table().rowCells(1) != before.rowCells(1));
        QVERIFY(action(w, "actUndo")->isEnabled());

        // The key goes straight to the focused widget, often a line edit with its own undo. As
        // nothing unapplied is typed there, the key has to reach the window's undo.
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.table().rowCells(1) == before.rowCells(1));
        QCOMPARE(files(f), filesBefore);
        QCOMPARE(edit->text(), shown);
        QVERIFY(!action(w, "actUndo")->isEnabled());
        // Nothing typed is left to be saved as a new change.
        focus->clearFocus();
        // Moving the focus away gives the field another chance to apply its text. If the undone
        // value were still in it, a new step would appear here.
        w.btnSortByStart->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.btnSortByStart->hasFocus());
        QVERIFY(!action(w, "actUndo")->isEnabled());
        QCOMPARE(files(f), filesBefore);
        QVERIFY(f.messages.isEmpty());
    }

    // Typing not yet applied is undone in its field first; the next Ctrl+Z
    // undoes the last step.
    void undoTakesBackUnappliedTypingFirst() {
        WindowFixture f;
        WindowControls& w = f.start();
        const PlanTable before = f.table();
        change(f, w, QStringLiteral("apply"));
        const PlanTable applied = f.table();
        const Files filesApplied = files(f);
        const QString duration = w.edtOrderDuration->text();
        w.edtOrderDuration->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.edtOrderDuration->hasFocus());
        // End puts the cursor behind the text, so the 9 is appended: a duration of 5 would read
        // 59. No Enter or Tab follows, so the typing stays unapplied.
        QTest::keyClick(w.edtOrderDuration, Qt::Key_End);
        QTest::keyClicks(w.edtOrderDuration, QStringLiteral("9"));

        QTest::keyClick(w.edtOrderDuration, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.edtOrderDuration->text(), duration);
        // The first Ctrl+Z was used up by the field: the name applied earlier is still in the
        // table and the files.
        QVERIFY(f.table().rowCells(1) == applied.rowCells(1));
        QCOMPARE(files(f), filesApplied);

        // The same key in the same field now goes to the window, because the field has no typing
        // left to take back.
        QTest::keyClick(w.edtOrderDuration, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.table().rowCells(1) == before.rowCells(1));
        QVERIFY(!action(w, "actUndo")->isEnabled());
    }

    void leavingAFieldUnchangedIsNoStep() {
        WindowFixture f;
        WindowControls& w = f.start();
        w.edtOrderName->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        // Tab also applies an edit, so leaving a field must make a step only if its value differs.
        QTest::keyClick(w.edtOrderName, Qt::Key_Tab);
        QVERIFY(!action(w, "actUndo")->isEnabled());
    }

    void undoAcrossARollKeepsEveryOrderOnItsDates() {
        // The sixth sample starts in day column 2 and holds the plan; deleting
        // it rolls the plan ten days in the same step.
        WindowFixture f;
        const QDate firstBase = f.today().addDays(-16);
        prepareSettings(f, firstBase);
        WindowControls& w = f.start();
        const auto datesAtStart = orderDates(f);
        const Files filesAtStart = files(f);

        // This step is made under the old base date and lies below the deletion in the history.
        // Undoing it later shows that it still fits once the roll has been taken back.
        change(f, w, QStringLiteral("apply"));
        const auto datesAfterApply = orderDates(f);
        const Files filesAfterApply = files(f);
        f.grid().setCurrentCell(f.grid().currentCell().x(), 6);
        QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);
        // The base moves from 16 to 6 days ago, so an order keeps its dates only if its columns
        // drop by ten: column 12 before and column 2 after are both 4 days ago.
        QCOMPARE(f.store->baseDate(), f.today().addDays(-6));
        const auto datesAfterDelete = orderDates(f);
        const Files filesAfterDelete = files(f);
        QVERIFY(!datesAfterDelete.contains("Schlumpfbrillen"));
        QCOMPARE(datesAfterDelete["Schlumpfarme"], datesAfterApply["Schlumpfarme"]);

        pressInGrid(f, Qt::Key_Z, Qt::ControlModifier);
        // The store and the grid each report a base date, and the undo has to bring back both, or
        // the cells would show under the wrong days.
        QCOMPARE(f.store->baseDate(), firstBase);
        QCOMPARE(f.grid().baseDate(), firstBase);
        QCOMPARE(orderDates(f), datesAfterApply);
        QCOMPARE(files(f), filesAfterApply);

        pressInGrid(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(orderDates(f), datesAtStart);
        QCOMPARE(files(f), filesAtStart);

        // The two redos run in the original order, and the second has to repeat the roll together
        // with the deletion.
        pressInGrid(f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(orderDates(f), datesAfterApply);
        pressInGrid(f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.store->baseDate(), f.today().addDays(-6));
        QCOMPARE(orderDates(f), datesAfterDelete);
        QCOMPARE(files(f), filesAfterDelete);
    }

    void gridMenuOffersUndoAndRedo() {
        WindowFixture f;
        WindowControls& w = f.start();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 3);
        QTest::mouseClick(w.btnDelOrder, Qt::LeftButton);
        const QPoint inside = f.grid().viewport()->rect().center();
        // The event goes to the viewport, which is the widget that receives mouse input in a
        // scroll area. sendEvent returns when the handler is done, so the menu must be opened
        // without blocking and still exist for the lookup below.
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside,
                                f.grid().viewport()->mapToGlobal(inside));
        QApplication::sendEvent(f.grid().viewport(), &event);
        auto* menu = w.window.findChild<QMenu*>(QStringLiteral("gridMenu"));
        QVERIFY(menu);
        QStringList texts;
        for (const QAction* entry : menu->actions())
            if (!entry->isSeparator())
                texts << entry->text();
        // Only the first two entries are compared, so others may follow. With nothing undone yet,
        // the redo entry shows its bare prefix and no step name.
        QCOMPARE(texts.mid(0, 2), (QStringList{QStringLiteral("Rückgängig: Auftrag löschen"),
                                               QStringLiteral("Wiederholen:")}));
        QVERIFY(menu->actions().first()->isEnabled());
        QVERIFY(!menu->actions().at(1)->isEnabled());
        // Triggering the entry runs the same action as choosing it with the mouse, without
        // depending on where the menu appeared.
        menu->actions().first()->trigger();
        menu->close();
        QCOMPARE(labelName(f.table().cell(0, 3)), QByteArray("Schlumpfbeine"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    void eachCommandRepaintsTheGridAtMostOnce_data() {
        QTest::addColumn<QString>("kind");
        // "by mouse": a real click, where the button takes the focus on press
        // and the command hands it back to the grid.
        for (const char* kind : {"apply", "add", "delete", "sort", "drag", "undo", "redo",
                                 "add by mouse", "delete by mouse", "sort by mouse"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void eachCommandRepaintsTheGridAtMostOnce() {
        QFETCH(QString, kind);
        WindowFixture f;
        WindowControls& w = f.start();
        // Everything but the command itself happens before counting.
        std::function<void()> command;
        // Each branch does its preparation at once and puts only the measured action into the
        // lambda, which runs after the counters are in place. Typing the name, for example, paints
        // too, but only the Tab that applies it is counted.
        if (kind == QLatin1String("apply")) {
            typeInto(w.edtOrderName, QStringLiteral("Neu"));
            command = [&] { QTest::keyClick(w.edtOrderName, Qt::Key_Tab); };
        } else if (kind == QLatin1String("add")) {
            // click() runs the command without mouse events, so the focus stays where it is; the
            // "by mouse" kinds cover the focus change.
            command = [&] { w.btnNewOrder->click(); };
        } else if (kind == QLatin1String("delete")) {
            f.grid().setCurrentCell(f.grid().currentCell().x(), 2);
            command = [&] { w.btnDelOrder->click(); };
        } else if (kind == QLatin1String("sort")) {
            command = [&] { w.btnSortByStart->click(); };
        } else if (kind == QLatin1String("drag")) {
            command = [&] { f.grid().verticalHeader()->moveSection(4, 1); };
        } else if (kind == QLatin1String("add by mouse")) {
            command = [&] { QTest::mouseClick(w.btnNewOrder, Qt::LeftButton); };
        } else if (kind == QLatin1String("delete by mouse")) {
            f.grid().setCurrentCell(f.grid().currentCell().x(), 2);
            command = [&] { QTest::mouseClick(w.btnDelOrder, Qt::LeftButton); };
        } else if (kind == QLatin1String("sort by mouse")) {
            command = [&] { QTest::mouseClick(w.btnSortByStart, Qt::LeftButton); };
        } else if (kind == QLatin1String("redo")) {
            // A redo needs a step that was made and then undone, so both happen here, ahead of the
            // counting.
            change(f, w, QStringLiteral("delete"));
            f.grid().setFocus();
            QTest::keyClick(&f.grid(), Qt::Key_Z, Qt::ControlModifier);
            command = [&] { QTest::keyClick(&f.grid(), Qt::Key_Y, Qt::ControlModifier); };
        } else {
            // This last branch serves "undo": the deletion is the step to take back, and only the
            // key press is measured.
            change(f, w, QStringLiteral("delete"));
            f.grid().setFocus();
            command = [&] { QTest::keyClick(&f.grid(), Qt::Key_Z, Qt::ControlModifier); };
        }
        // Paints still pending from the start or the preparation would otherwise be counted as the
        // command's.
        QVERIFY(waitForPaintsToSettle());
        QWidget* days = f.grid().viewport();
        QWidget* dateRow = f.grid().horizontalHeader()->viewport();
        QWidget* labels = f.grid().verticalHeader()->viewport();
        // Two counters watch the day cells: this one for full paints, the next for paints of any
        // size across all parts of the grid.
        PaintCounter counter(days);
        PaintCounter parts(days);
        parts.watch(dateRow);
        parts.watch(labels);
        parts.watch(&f.grid()); // its frame, which shows the focus in some styles
        command();
        // Updates are painted later from the event loop, so the counts are final only after
        // waiting again.
        QVERIFY(waitForPaintsToSettle());
        QVERIFY2(counter.fullPaints <= 1, qPrintable(QString::number(counter.fullPaints)));
        // Each of the grid's parts paints at most once, in part or whole: a
        // second paint after the one that showed the change doubles its cost.
        const QString paints = QStringLiteral("days %1, date row %2, labels %3")
                                   .arg(parts.paintsOf(days))
                                   .arg(parts.paintsOf(dateRow))
                                   .arg(parts.paintsOf(labels));
        // Exactly one, not at most one: zero would mean that the change never became visible.
        QVERIFY2(parts.paintsOf(days) == 1, qPrintable(paints));
        QVERIFY2(parts.paintsOf(dateRow) <= 1, qPrintable(paints));
        QVERIFY2(parts.paintsOf(labels) <= 1, qPrintable(paints));
        // A click moves the focus to the button and back: the frame paints
        // at most once for both (not at all where it looks alike).
        QVERIFY2(parts.paintsOf(&f.grid()) <= 1,
                 qPrintable(QStringLiteral("frame %1").arg(parts.paintsOf(&f.grid()))));
        // No day moved (rows moved, came or went, the cursor moved): the
        // date row stays as it is.
        QVERIFY2(parts.paintsOf(dateRow) == 0, qPrintable(paints));
    }
};

// Creates the application object the widgets need and runs the test slots. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
