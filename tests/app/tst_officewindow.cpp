// What the office asks of an order, in the real window: progress by key and
// dialog, each one step; the late orders counted and reached by F8; the
// archive from the grid's menu and back from its dialog; each machine's
// capacity in "Maschinen…"; the load strip following the plan, leading the
// cursor and hidden on request; no key taken twice.
#include "windowfixture.h"

#include "archivefile.h"
#include "loadstripview.h"
#include "orderinfofile.h"
#include "ordersfile.h"
#include "paintcounter.h"
#include "planhistory.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>

#include <functional>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Today(2027, 3, 10);

// Three orders: Säge's two overlap on 15 and 16 March, Presse's ended on
// 5 March (it is late: not done).
QByteArray ordersFile(QDate base) {
    PlanTable table;
    const auto place = [&](int row, const char* groupAndName, int first, int last) {
        const DateText dates(QLocale(QLocale::German, QLocale::Germany));
        table.setCell(0, row,
                      QByteArray(groupAndName) + " (" + dates.toText(base.addDays(first)).toUtf8() +
                          " - " + dates.toText(base.addDays(last + 1)).toUtf8() + ")");
        for (int col = first; col <= last; ++col)
            table.setCell(col, row, "255");
    };
    place(1, "Säge|Eins", 12, 16);
    place(2, "Presse|Zwei", 2, 5);
    place(3, "Säge|Drei", 15, 20);
    return ordersFileContent(table);
}

QAction* action(WindowFixture& f, const char* name) {
    auto* found = f.window->findChild<QAction*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no action %s", name);
    return found;
}

// Answers the next modal dialog with `answer` once it shows, while `open` runs.
void answerDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& answer) {
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        answer(*dialog);
    });
    poll.start();
    open();
}

} // namespace

class TestOfficeWindow : public QObject {
    Q_OBJECT

    // The three orders above on a plan starting 1 March 2027, today the 10th.
    WindowControls& start(WindowFixture& f) {
        const QDate base(2027, 3, 1);
        f.writeFile(f.ordersPath(), ordersFile(base));
        f.writeFile(f.settingsPath(), "[StartDateSTR]\nValue=01.03.2027\n\n[GridCellSize]\n"
                                      "Value=8\n");
        WindowControls& w = f.start([] { return Today; });
        return w;
    }

private Q_SLOTS:
    // Ctrl+5 is 50 %, Ctrl+Shift+F done: each one step, saved at once, named
    // in the day summary; undo takes it back.
    void progressKeysAreOneStepEach() {
        WindowFixture f;
        WindowControls& w = start(f);
        f.grid().setCurrentCell(14, 1);
        f.grid().setFocus();
        QTest::keyClick(&f.grid(), Qt::Key_5, Qt::ControlModifier);
        const OrderId id = f.store->document().orderId(1);
        QCOMPARE(f.store->document().attributes(id).progress, 50);
        QCOMPARE(action(f, "actUndo")->text(), QStringLiteral("Rückgängig: Fertig: 50 %"));
        QVERIFY(
            readBytes(QDir(f.folder()).filePath(OrderInfo::fileName())).contains("Fertig=50\n"));
        QVERIFY2(w.edtShowDateCur->text().endsWith(QStringLiteral(", 50 % fertig")),
                 qPrintable(w.edtShowDateCur->text()));
        // From a field as well.
        w.edtOrderName->setFocus();
        QTest::keyClick(w.edtOrderName, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.store->document().attributes(id).progress, 100);
        QVERIFY(w.edtShowDateCur->text().endsWith(QStringLiteral(", fertig")));
        QCOMPARE(f.window->findChild<PlanHistory*>()->stack().count(), 2);
        action(f, "actUndo")->trigger();
        QCOMPARE(f.store->document().attributes(id).progress, 50);
        QVERIFY(f.messages.isEmpty());
    }

    // Every key of the window does one thing.
    void noKeyIsTakenTwice() {
        WindowFixture f;
        start(f);
        QMap<QString, QString> taken;
        for (const QAction* each : f.window->findChildren<QAction*>()) {
            for (const QKeySequence& key : each->shortcuts()) {
                const QString text = key.toString();
                QVERIFY2(!taken.contains(text),
                         qPrintable(text + u' ' + each->objectName() + u' ' + taken.value(text)));
                taken.insert(text, each->objectName());
            }
        }
        for (int tenth = 0; tenth <= 9; ++tenth)
            QCOMPARE(taken.value(QKeySequence(Qt::CTRL | (Qt::Key_0 + tenth)).toString()),
                     QStringLiteral("actProgress%1").arg(tenth * 10));
        QCOMPARE(taken.value(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F).toString()),
                 QStringLiteral("actProgress100"));
        QCOMPARE(taken.value(QKeySequence(Qt::Key_F8).toString()),
                 QStringLiteral("actNextLateOrder"));
    }

    // "Fertig und Liefertermin…": both in one step, all by keyboard.
    void statusDialogChangesBothAsOneStep() {
        WindowFixture f;
        start(f);
        f.grid().setCurrentCell(3, 2);
        const OrderId id = f.store->document().orderId(2);
        answerDialog([&] { action(f, "actOrderStatus")->trigger(); },
                     [](QDialog& dialog) {
                         auto* progress =
                             dialog.findChild<QSpinBox*>(QStringLiteral("spnProgress"));
                         QVERIFY(progress && progress->hasFocus());
                         QTest::keyClicks(progress, QStringLiteral("70"));
                         QTest::keyClick(progress, Qt::Key_Tab);
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // the box
                         auto* due = dialog.findChild<QDateEdit*>(QStringLiteral("dtpDueDate"));
                         QVERIFY(due && due->isEnabled());
                         due->setDate(QDate(2027, 3, 4));
                         QTest::keyClick(progress, Qt::Key_Return);
                     });
        QCOMPARE(f.store->document().attributes(id).progress, 70);
        QCOMPARE(f.store->document().attributes(id).dueDate, QDate(2027, 3, 4));
        QCOMPARE(f.window->findChild<PlanHistory*>()->stack().count(), 1);
        QCOMPARE(action(f, "actUndo")->text(),
                 QStringLiteral("Rückgängig: Fertig und Liefertermin ändern"));
    }

    // The line under the plan counts the late orders; F8 goes to the next
    // one; a late order done is no longer late.
    void lateOrdersAreCountedAndReached() {
        WindowFixture f;
        start(f);
        auto* line = f.window->findChild<QLabel*>(QStringLiteral("lblLateOrders"));
        QVERIFY(line);
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("1 Auftrag verspätet (F8: zum nächsten)"));
        f.grid().setCurrentCell(14, 3);
        f.grid().setFocus();
        QTest::keyClick(&f.grid(), Qt::Key_F8);
        QCOMPARE(f.grid().currentCell(), QPoint(5, 2));
        QVERIFY(f.grid()
                    .toolTipAt(f.grid().cellRect(5, 2).center())
                    .contains(QStringLiteral("Verspätet: Letzter Tag 06.03.2027 vorbei, erst 0 % "
                                             "fertig")));
        QTest::keyClick(&f.grid(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!line->isVisible());
        QTest::keyClick(&f.grid(), Qt::Key_F8);
        QCOMPARE(f.messages.notices, QStringList{QStringLiteral("Kein Auftrag ist verspätet.")});
        // Undone, it is late again.
        action(f, "actUndo")->trigger();
        QVERIFY(line->isVisible());
    }

    // A finished order leaves its row for the archive; "Archiv…" finds it
    // and brings it back; each is one step.
    void archiveAndBack() {
        WindowFixture f;
        start(f);
        f.grid().setCurrentCell(14, 1);
        action(f, "actArchiveOrder")->trigger();
        QCOMPARE(f.messages.errors.size(), 1); // not done yet
        f.messages.clear();
        QTest::keyClick(&f.grid(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        const QByteArray label = f.table().cell(0, 1);
        action(f, "actArchiveOrder")->trigger();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        QVERIFY(f.table().isFreeRow(1));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(readBytes(QDir(f.folder()).filePath(ArchiveFile::fileName()))
                    .contains("Auftrag=Säge|Eins\n"));

        action(f, "actArchive")->trigger();
        auto* dialog = f.window->findChild<QDialog*>(QStringLiteral("dlgArchive"));
        QVERIFY(dialog && dialog->isVisible());
        auto* list = dialog->findChild<QTableWidget*>(QStringLiteral("tblArchive"));
        auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("edtArchiveSearch"));
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("Eins"));
        search->setText(QStringLiteral("zzz"));
        QCOMPARE(list->rowCount(), 0);
        search->setText(QStringLiteral("säge"));
        QCOMPARE(list->rowCount(), 1);
        dialog->findChild<QPushButton*>(QStringLiteral("btnArchiveRestore"))->click();
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(f.table().cell(0, 1), label);
        QCOMPARE(f.grid().currentCell(), QPoint(12, 1));
        QCOMPARE(action(f, "actUndo")->text(), QStringLiteral("Rückgängig: Aus dem Archiv "
                                                              "zurückholen"));
        action(f, "actUndo")->trigger();
        QCOMPARE(list->rowCount(), 1); // the dialog follows the undo
        QVERIFY(f.table().isFreeRow(1));
        dialog->close();
        QVERIFY(f.messages.isEmpty());
    }

    // "Maschinen…": a capacity changed is one step kept in KALENDER.INI,
    // and the load strip follows it.
    void machinesDialogChangesCapacity() {
        WindowFixture f;
        start(f);
        auto* strip = f.window->findChild<LoadStripView*>(QStringLiteral("loadStrip"));
        QVERIFY(strip && strip->isVisible());
        QCOMPARE(strip->height(), 2 * 14);
        QVERIFY(strip->toolTipAt(QPoint(5, 14 + 5))
                    .contains(QStringLiteral("an 2 Tagen "
                                             "überlastet")));
        action(f, "actMachines")->trigger();
        auto* dialog = f.window->findChild<QDialog*>(QStringLiteral("dlgMachines"));
        QVERIFY(dialog && dialog->isVisible());
        auto* machines = dialog->findChild<QTableWidget*>(QStringLiteral("tblMachines"));
        QCOMPARE(machines->rowCount(), 2);
        QCOMPARE(machines->item(1, 0)->text(), QStringLiteral("Säge"));
        machines->selectRow(1);
        auto* capacity = dialog->findChild<QSpinBox*>(QStringLiteral("spnCapacity"));
        capacity->setValue(2);
        QCOMPARE(machines->item(1, 1)->text(), QStringLiteral("2"));
        QVERIFY(readBytes(QDir(f.folder()).filePath(QStringLiteral("KALENDER.INI")))
                    .contains("[Maschinen]\nSäge=2\n"));
        QVERIFY(strip->toolTipAt(QPoint(5, 14 + 5)).contains(QStringLiteral("an 0 Tagen")));
        QCOMPARE(action(f, "actUndo")->text(), QStringLiteral("Rückgängig: Kapazität ändern"));
        action(f, "actUndo")->trigger();
        QCOMPARE(machines->item(1, 1)->text(), QStringLiteral("1"));
        dialog->close();
        QVERIFY(f.messages.isEmpty());
    }

    // The strip repaints when what it shows changes (an order's days, the
    // calendar, the base date), and not for a sort, which moves no order's days.
    void loadStripRepaintsWhenItsPictureChanges() {
        WindowFixture f;
        start(f);
        auto* strip = f.window->findChild<LoadStripView*>(QStringLiteral("loadStrip"));
        QApplication::processEvents();
        PaintCounter paints(strip);
        f.window->findChild<QPushButton*>(QStringLiteral("btnSortByName"))->click();
        QApplication::processEvents();
        QCOMPARE(paints.paints, 0);
        f.grid().setCurrentCell(14, 1);
        QTest::keyClick(&f.grid(), Qt::Key_Right, Qt::AltModifier); // a day later
        QApplication::processEvents();
        QCOMPARE(paints.paints, 1);
        CalendarSettings calendar = f.store->document().calendar();
        calendar.closures.append({Today, Today, QStringLiteral("Umzug")});
        f.store->document().setCalendar(calendar);
        QApplication::processEvents();
        QCOMPARE(paints.paints, 2);
    }

    // A click on an overloaded day puts the cursor on the first order of
    // that day; "Auslastung anzeigen" hides the strip and gives its room to
    // the grid.
    void loadStripLeadsTheCursorAndHides() {
        WindowFixture f;
        start(f);
        auto* strip = f.window->findChild<LoadStripView*>(QStringLiteral("loadStrip"));
        QVERIFY(strip);
        QApplication::processEvents();
        // 16 March is day column 15: a day of both Säge orders, on line 2.
        const QRect cell = f.grid().cellRect(15, 1);
        const QPoint day(strip->mapFromGlobal(f.grid().mapToGlobal(cell.center())).x(), 14 + 5);
        QCOMPARE(strip->columnAt(day), 15);
        QCOMPARE(strip->groupAt(day), 1);
        QVERIFY(strip->toolTipAt(day).contains(QStringLiteral("2 Aufträge von höchstens 1: "
                                                              "überlastet")));
        QTest::mouseClick(strip, Qt::LeftButton, {}, day);
        QCOMPARE(f.grid().currentCell(), QPoint(15, 1));

        const int gridHeight = f.grid().height();
        action(f, "actShowLoad")->trigger();
        QApplication::processEvents();
        QVERIFY(!strip->isVisible());
        QCOMPARE(f.grid().height(), gridHeight + strip->height());
        action(f, "actShowLoad")->trigger();
        QApplication::processEvents();
        QVERIFY(strip->isVisible());
        QCOMPARE(f.grid().height(), gridHeight);
    }
};

QTEST_MAIN(TestOfficeWindow)
#include "tst_officewindow.moc"
