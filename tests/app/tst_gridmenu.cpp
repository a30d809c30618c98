// The grid's right-click menu and the window-wide keys of its commands.
#include "serverchoice.h"
#include "windowfixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Opens the menu as a right click in the middle of the grid would and returns its entries without
// the separators. It relies on the menu being opened without blocking: a call that waited for a
// choice would never reach the lookup.
QStringList gridMenuTexts(WindowFixture& f) {
    const QPoint inside = f.grid().viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside,
                            f.grid().viewport()->mapToGlobal(inside));
    // sendEvent delivers at once rather than through the queue, so the menu can be looked up
    // directly afterwards.
    QApplication::sendEvent(f.grid().viewport(), &event);
    auto* menu = f.window->findChild<QMenu*>(QStringLiteral("gridMenu"));
    // With an empty list the caller fails on the first missing text, instead of crashing here on a
    // null menu.
    if (!menu)
        return {};
    QStringList texts;
    for (const QAction* entry : menu->actions())
        if (!entry->isSeparator())
            texts << entry->text();
    menu->close();
    return texts;
}

} // namespace

// Each test starts a window of its own from a local fixture, so none depends on what another left
// behind or on their order. Slots ending in _data supply the rows for the test of the same name.
class TestGridMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offersEveryCommand() {
        WindowFixture f;
        f.start();
        const QStringList texts = gridMenuTexts(f);
        // Only the presence of each entry is required; order and further entries are free. On
        // failure the whole menu is printed, joined by bars.
        for (const QString& text :
             {QStringLiteral("Auftrag löschen"), QStringLiteral("Heute"),
              QStringLiteral("Als PDF exportieren…"), QStringLiteral("Als PNG exportieren…"),
              QStringLiteral("Als iCalendar exportieren…"), QStringLiteral("Als CSV exportieren…"),
              QStringLiteral("Aus CSV importieren…"), QStringLiteral("Drucken…"),
              QStringLiteral("Gemeinsamer Plan…")})
            QVERIFY2(texts.contains(text), qPrintable(texts.join(u'|')));
    }

    // Shift+F10 and the Menu key open the same menu as the mouse, at the
    // cursor's cell (not where the pointer happens to be), the cursor's row
    // staying where it is.
    void keysOpenTheMenuAtTheCursor_data() {
        QTest::addColumn<bool>("menuKey");
        QTest::newRow("Shift+F10") << false;
        QTest::newRow("Menu key") << true;
    }
    void keysOpenTheMenuAtTheCursor() {
        QFETCH(bool, menuKey);
        WindowFixture f;
        f.start();
        PlanGrid& grid = f.grid();
        // The column stays as it was and only the row changes. Row 3 is set so that the later
        // check can tell whether opening the menu moved the cursor.
        grid.setCurrentCell(grid.currentCell().x(), 3);
        grid.setFocus();
        // Focus may arrive only once events have been processed, so the test waits for it instead
        // of asking once.
        QTRY_VERIFY(grid.hasFocus());
        if (menuKey) {
            // The window system turns the Menu key into a keyboard menu
            // event for the focused control, placed at the pointer.
            const QPoint pointer(5, 5);
            QContextMenuEvent event(QContextMenuEvent::Keyboard, pointer,
                                    grid.mapToGlobal(pointer));
            QApplication::sendEvent(&grid, &event);
        } else {
            QTest::keyClick(&grid, Qt::Key_F10, Qt::ShiftModifier);
        }
        QMenu* menu = nullptr;
        // The assignment sits inside the condition and is repeated on each try until the menu
        // exists and is visible; the && keeps isVisible() from being called on null.
        QTRY_VERIFY((menu = f.window->findChild<QMenu*>(QStringLiteral("gridMenu"))) &&
                    menu->isVisible());
        // visualRect is in viewport coordinates, so the centre is mapped through the viewport and
        // not the grid, whose headers would shift it. The pointer position given above must have
        // no influence on the result.
        const QRect cell = grid.visualRect(grid.currentIndex());
        QCOMPARE(menu->pos(), grid.viewport()->mapToGlobal(cell.center()));
        QCOMPARE(grid.currentCell().y(), 3);
        // The menu must hold the window's own action object, not a lookalike, so that its enabled
        // state and its effect are the same as elsewhere.
        QVERIFY(menu->actions().contains(
            f.window->findChild<QAction*>(QStringLiteral("actDeleteOrder"))));
        menu->close();
    }

    // "Gemeinsamer Plan…" sets the server in SERVER.INI (never a password)
    // and clears it again.
    void sharedPlanDialogSetsAndClearsTheServer() {
        WindowFixture f;
        f.start();
        // Triggers the action and looks the dialog up by name straight after, which works because
        // the dialog opens without waiting for an answer. The result is null if none appeared.
        const auto openDialog = [&f] {
            f.window->findChild<QAction*>(QStringLiteral("actSharedPlan"))->trigger();
            return f.window->findChild<QDialog*>(QStringLiteral("dlgSharedPlan"));
        };
        QDialog* dialog = openDialog();
        QVERIFY(dialog && dialog->isVisible());
        auto* connection = dialog->findChild<QLineEdit*>(QStringLiteral("edtServerConnection"));
        auto* plan = dialog->findChild<QLineEdit*>(QStringLiteral("edtServerPlan"));
        auto* apply = dialog->findChild<QPushButton*>(QStringLiteral("btnServerApply"));
        QVERIFY(connection && plan && apply);
        // Before any choice is stored the connection is empty, while the plan name already has the
        // default "Plan".
        QCOMPARE(connection->text(), QString());
        QCOMPARE(plan->text(), QStringLiteral("Plan"));
        // The running window keeps its plan; the dialog says so before the choice.
        auto* takesEffect = dialog->findChild<QLabel*>(QStringLiteral("lblServerTakesEffect"));
        QVERIFY(takesEffect && takesEffect->isVisible());
        QVERIFY(takesEffect->text().contains(QStringLiteral("ab dem nächsten Start")));

        // First a connection that must be refused: the password leads to one error, no file is
        // written and the dialog stays open for correction.
        connection->setText(QStringLiteral("host=server dbname=korvelund password=geheim"));
        plan->setText(QStringLiteral("Halle 2"));
        apply->click();
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY(f.messages.errors.constFirst().contains(QStringLiteral("Passwort")));
        QVERIFY(!QFile::exists(serverChoicePath(f.folder())));
        QVERIFY(dialog->isVisible());

        // The same dialog is used again, with "Halle 2" still in the plan field; only the password
        // has gone from the connection.
        connection->setText(QStringLiteral("host=server dbname=korvelund user=werkstatt"));
        apply->click();
        // findChild also finds hidden dialogs, so this waits until the dialog has really been
        // destroyed, not just closed. Otherwise the next lookup could return the old one.
        QTRY_VERIFY(!f.window->findChild<QDialog*>(QStringLiteral("dlgSharedPlan")));
        // Read back from the folder and not from the dialog, so this checks what was actually
        // stored.
        const ServerChoice stored = readServerChoice(f.folder());
        QCOMPARE(stored.connection, QStringLiteral("host=server dbname=korvelund user=werkstatt"));
        QCOMPARE(stored.planName, QStringLiteral("Halle 2"));
        QCOMPARE(f.messages.notices.size(), 1);
        QVERIFY(f.messages.notices.constFirst().contains(QStringLiteral("nächsten Start")));

        // A new dialog must show the stored plan name, not the default seen the first time.
        dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("edtServerPlan"))->text(),
                 QStringLiteral("Halle 2"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnServerClear"))->click();
        QVERIFY(!QFile::exists(serverChoicePath(f.folder())));
        // The fixture keeps collecting notices, so the count is 2: one from applying and one from
        // clearing.
        QCOMPARE(f.messages.notices.size(), 2);
        QVERIFY(f.messages.notices.constLast().contains(QStringLiteral("nächsten Start")));
        QVERIFY(f.messages.notices.constLast().contains(QStringLiteral("lokalen Dateien")));
        // The files stay the plan of this window.
        QVERIFY(QFile::exists(f.ordersPath()));
    }

    // Ctrl+T, Ctrl+E and Ctrl+P belong to the window, not to the grid alone.
    void keysWorkAnywhereInTheWindow_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Heute") << QStringLiteral("actToday") << QKeySequence(Qt::CTRL | Qt::Key_T);
        QTest::newRow("PDF") << QStringLiteral("actExportPdf")
                             << QKeySequence(Qt::CTRL | Qt::Key_E);
        QTest::newRow("Drucken") << QStringLiteral("actPrint")
                                 << QKeySequence(Qt::CTRL | Qt::Key_P);
    }
    void keysWorkAnywhereInTheWindow() {
        QFETCH(QString, action);
        QFETCH(QKeySequence, keys);
        WindowFixture f;
        f.start();
        auto* found = f.window->findChild<QAction*>(action);
        QVERIFY(found);
        QCOMPARE(found->shortcut(), keys);
        // No key is pressed here. A window shortcut works from any field of the active window,
        // provided the action has been added to a widget in it, which is why the window's own
        // action list is checked as well.
        QCOMPARE(found->shortcutContext(), Qt::WindowShortcut);
        QVERIFY(f.window->actions().contains(found));
    }

    // Scrolled away from today, Ctrl+T from a field brings today back.
    void todayFromAField() {
        WindowFixture f;
        WindowControls& w = f.start();
        QVERIFY(f.grid().isTodayVisible());
        // Scrolling to the far end must really take today out of view; without the check that
        // follows, the final one could pass even if the key did nothing.
        f.grid().horizontalScrollBar()->setValue(f.grid().horizontalScrollBar()->maximum());
        QVERIFY(!f.grid().isTodayVisible());
        w.edtOrderName->setFocus();
        QTRY_VERIFY(w.edtOrderName->hasFocus());
        // The key is sent to the text field, not the grid, so only a shortcut that covers the
        // whole window can bring today back.
        QTest::keyClick(w.edtOrderName, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(f.grid().isTodayVisible());
    }
};

QTEST_MAIN(TestGridMenu)
#include "tst_gridmenu.moc"
