// "Verlauf…" and --history: the shared plan's record of changes (against a
// real PostgreSQL server started for these tests, edited by two roles), a
// restore as one undo step, and the local plan's daily copies.
#include "dailycopies.h"
#include "findcontrol.h"
#include "mainwindow.h"
#include "plangrid.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "serverplanstore.h"
#include "serverstateline.h"
#include "sharedplan.h"
#include "sqlhelpers.h"
#include "systemerrortext.h"
#include "testpostgres.h"
#include "windowfixture.h"

#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Drives real main windows to check what the history list shows and what a restore puts back, both
// for a plan on a server and for a local plan with daily copies. serverClient() and startLocal()
// each fill a Client and end in showAndStart(); the tests then edit through the window's own
// fields and read the list by way of openHistory() and column(). Several Clients opened one after
// the other on the same folder stand for several starts of the program. One test needs the
// PostgreSQL server; the local ones run without it.
const QString Password = QStringLiteral("Werk geheim7");

// One PC: its folder, messages, and window on the server's plan or the files.
struct Client {
    // Members are destroyed from the last to the first: the window goes before the shared plan,
    // the store and the messages it was built on, and the folder goes last.
    QTemporaryDir dir;
    RecordingMessages messages;
    // Stays null for a local plan, as does the shared plan; showAndStart() goes by the latter.
    std::unique_ptr<ServerPlanStore> server;
    std::unique_ptr<PlanStore> store;
    std::unique_ptr<SharedPlan> shared;
    // Null when the client could not be started on the server, which is what the tests check
    // before they use it.
    std::unique_ptr<MainWindow> window;

    // Looks a control up by its object name. The window must exist, since it is dereferenced
    // unchecked.
    template <typename T> T* find(const char* name) const { return findControl<T>(*window, name); }
    const PlanTable& table() const { return store->table(); }
};

// The store must be set up completely before this call, because the window is built on it here.
// The result tells whether the start-up finished.
bool showAndStart(Client& client) {
    client.window = std::make_unique<MainWindow>(*client.store, client.messages);
    // Attached before the window is shown, so the start-up already runs with the shared plan.
    if (client.shared)
        client.shared->attach(*client.window);
    client.window->resize(1200, 700);
    return showAndWaitForStartUp(*client.window);
}

void renameOrder(Client& client, int row, const QString& name) {
    PlanGrid* grid = client.find<PlanGrid>("stgClient");
    // Moves to the row and keeps the column; the name field then stands for that row's order.
    grid->setCurrentCell(grid->currentCell().x(), row);
    auto* field = client.find<QLineEdit>("edtOrderName");
    field->setText(name);
    // setText() alone does not count as the user's input; the Return key is what hands the name
    // over.
    QTest::keyClick(field, Qt::Key_Return);
}

// A local window on `folder` whose today is `today`, keeping daily copies.
bool startLocal(Client& client, const QString& folder, QDate today) {
    client.store = std::make_unique<PlanStore>(folder);
    client.store->setKeepsDailyCopies(true);
    // Copies and clock are set before the window starts, so nothing is saved under the real date.
    // The day is captured by value, as the clock outlives this call.
    client.store->setClock([today] { return today; });
    return showAndStart(client);
}

// A closure added in "Kalender…" as the user does it.
void addClosure(Client& client, QDate first, QDate last, const QString& text) {
    // The dialog is looked up after trigger() has returned, so this relies on it being opened
    // without blocking.
    client.find<QAction>("actCalendar")->trigger();
    auto* dialog = client.find<QDialog>("dlgCalendar");
    // In a helper, QVERIFY leaves the helper alone: the test is marked as failed but runs on in
    // the caller. The caller therefore checks the number of closures itself.
    QVERIFY(dialog);
    dialog->findChild<QDateEdit*>(QStringLiteral("dtpClosureFirst"))->setDate(first);
    dialog->findChild<QDateEdit*>(QStringLiteral("dtpClosureLast"))->setDate(last);
    dialog->findChild<QLineEdit*>(QStringLiteral("edtClosureText"))->setText(text);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClosureAdd")),
                      Qt::LeftButton);
    dialog->close();
}

QTableWidget* openHistory(Client& client) {
    client.find<QAction>("actHistory")->trigger();
    auto* dialog = client.find<QWidget>("dlgHistory");
    // Null when the dialog did not open; the callers verify the list before using it.
    return dialog ? dialog->findChild<QTableWidget*>(QStringLiteral("tblHistory")) : nullptr;
}

// The texts of one column from top to bottom, for comparing with a whole list at once. Each cell
// must have an item.
QStringList column(const QTableWidget& list, int col) {
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts.append(list.item(row, col)->text());
    return texts;
}

void restoreListRow(QTableWidget& list, int row) {
    list.selectRow(row);
    // The button is found through the table's parent, so both must sit under the same widget.
    auto* restore =
        list.parentWidget()->findChild<QPushButton*>(QStringLiteral("btnHistoryRestore"));
    // A restore needs a selected row. If the button is still disabled, the helper ends here
    // without a click and the test counts as failed.
    QVERIFY(restore->isEnabled());
    restore->click();
}

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void twoRolesEditAndTheHistoryTellsWho();
    void theDailyCopiesRestoreARowOrTheWholePlan();
    void aDailyCopyThatCannotBeMadeIsToldInTheStateLine();
    void theDailyCopiesNameCalendarChangesAndRestores();

private:
    std::unique_ptr<Client> serverClient(const QString& user, const QString& password);

    TestPostgres m_postgres;
    bool m_serverUp = false;
};

void TestHistoryWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString whyNot;
    m_serverUp = startForQtDriver(m_postgres, &whyNot);
    // A warning and no QSKIP: skipping here would also skip the tests of the daily copies, which
    // need no server. The server's test looks at m_serverUp itself.
    if (!m_serverUp)
        qWarning("%s", qPrintable(whyNot));
}

std::unique_ptr<Client> TestHistoryWindow::serverClient(const QString& user,
                                                        const QString& password) {
    auto client = std::make_unique<Client>();
    ServerOptions options;
    // Each client uses the same database and plan and differs in its role, which is the name the
    // history is to show.
    options.connection = m_postgres.connection(QStringLiteral("postgres"), user);
    options.planName = QStringLiteral("Verlauf");
    client->server = std::make_unique<ServerPlanStore>(options);
    // Given before openServerPlan(), which makes the connection. The owner passes an empty one.
    client->server->setPassword(password);
    client->store = std::make_unique<PlanStore>(client->dir.path());
    // The client comes back without a window; callers tell failure by that and not by a null
    // client.
    if (!openServerPlan(*client->server, client->messages))
        return client;
    client->shared = std::make_unique<SharedPlan>(*client->server, client->messages);
    // From here on the store saves through the shared plan and not to files in its folder. This
    // has to be in place before the window starts.
    client->store->setPersistence(client->shared.get());
    if (!showAndStart(*client))
        client->window.reset();
    return client;
}

void TestHistoryWindow::twoRolesEditAndTheHistoryTellsWho() {
    if (!m_serverUp)
        QSKIP("no PostgreSQL server for this test");
    const auto owner = serverClient(QStringLiteral("postgres"), {});
    QVERIFY(owner->window);
    QString error;
    // The order matters: the owner's window has already opened the plan, and Anna's login must
    // exist before her window connects with it.
    QVERIFY2(addRoleLogins(m_postgres.connection(), QStringLiteral(KORVELUND_ROLES_SQL),
                           {{"anna", "korvelund_planer"}}, Password, &error),
             qPrintable(error));
    const auto anna = serverClient(QStringLiteral("anna"), Password);
    QVERIFY(anna->window);

    // Kept as the state which the restore further down has to bring back.
    const QByteArray row2Before = owner->table().cell(0, 2);
    renameOrder(*owner, 2, QStringLiteral("Vom Besitzer"));
    // Looked up in the server's plan and not in the window's, so this change is recorded before
    // Anna makes hers. That fixes her entry as the newest.
    QVERIFY(owner->server->table().cell(0, 2).contains("|Vom Besitzer"));
    renameOrder(*anna, 3, QStringLiteral("Von Anna"));
    QVERIFY(anna->server->table().cell(0, 3).contains("|Von Anna"));

    // On the command line: newest first, one change a line, tab-separated.
    QProcess process;
    // A process of its own reads the same plan. The limit of 2 leaves just the two renames,
    // whatever was recorded before them, and the temporary folder as --config-dir keeps the run
    // apart from the settings of whoever runs the test.
    process.start(QStringLiteral(KORVELUND_BINARY),
                  {QStringLiteral("--server"), m_postgres.connection(), QStringLiteral("--plan"),
                   QStringLiteral("Verlauf"), QStringLiteral("--history"),
                   QStringLiteral("--limit"), QStringLiteral("2"), QStringLiteral("--config-dir"),
                   owner->dir.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // Without SkipEmptyParts the line break at the end would give a third, empty line.
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList newest = lines[0].split(u'\t');
    const QStringList older = lines[1].split(u'\t');
    // Of the five fields the test reads the time (0), the role (1), the rows (3) and the
    // description (4).
    QCOMPARE(newest.size(), 5);
    QCOMPARE(older.size(), 5);
    QVERIFY2(QDateTime::fromString(newest[0], Qt::ISODate).isValid(), qPrintable(newest[0]));
    // Equal times are allowed, as the two changes follow closely on each other.
    QVERIFY(QDateTime::fromString(newest[0], Qt::ISODate) >=
            QDateTime::fromString(older[0], Qt::ISODate));
    QCOMPARE(newest[1], QStringLiteral("anna"));
    QCOMPARE(newest[3], QStringLiteral("3"));
    QVERIFY2(newest[4].startsWith(QStringLiteral("Zeile 3 geändert: ")), qPrintable(newest[4]));
    QVERIFY2(newest[4].contains(QStringLiteral("Von Anna")), qPrintable(newest[4]));
    QCOMPARE(older[1], QStringLiteral("postgres"));
    QCOMPARE(older[3], QStringLiteral("2"));
    QVERIFY2(older[4].contains(QStringLiteral("Vom Besitzer")), qPrintable(older[4]));

    // In the window, filtered by user, then by row.
    QTableWidget* list = openHistory(*owner);
    QVERIFY(list);
    QVERIFY(list->rowCount() >= 2);
    auto* user = list->parentWidget()->findChild<QLineEdit*>(QStringLiteral("edtHistoryUser"));
    user->setText(QStringLiteral("anna"));
    // Setting the text in code does not emit editingFinished, so the test emits it for the filter
    // to take effect.
    Q_EMIT user->editingFinished();
    // Exactly one entry: opening the plan left none under Anna's name.
    QCOMPARE(column(*list, 1), QStringList{QStringLiteral("anna")});
    // The user filter has to go first; with "anna" still in it, the owner's change of row 2 would
    // stay hidden.
    user->clear();
    Q_EMIT user->editingFinished();
    list->parentWidget()->findChild<QSpinBox*>(QStringLiteral("spnHistoryRow"))->setValue(2);
    QVERIFY(list->rowCount() >= 1);
    // An entry may cover several rows, written as a list such as "1, 2" or as a range with a dash.
    // The list must contain 2 itself; a range is accepted as it is.
    for (const QString& rows : column(*list, 3))
        QVERIFY2(rows.split(QStringLiteral(", ")).contains(QStringLiteral("2")) ||
                     rows.contains(u'–'),
                 qPrintable(rows));
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("postgres"));

    // "Wiederherstellen": the old state comes back as one new step, on the
    // server too, and the other PC sees it.
    restoreListRow(*list, 0);
    // Restoring an entry brings back the state before that change: the entry chosen is the rename
    // to "Vom Besitzer", and the row gets the name it had earlier.
    QCOMPARE(owner->table().cell(0, 2), row2Before);
    QCOMPARE(owner->server->table().cell(0, 2), row2Before);
    // Anna's window learns of it through the server a little later, so it is polled for up to two
    // seconds. Her own change in row 3 must survive.
    QTRY_COMPARE_WITH_TIMEOUT(anna->table().cell(0, 2), row2Before, 2000);
    QVERIFY(anna->table().cell(0, 3).contains("|Von Anna"));
    QAction* undo = owner->find<QAction>("actUndo");
    // The undo entry names the restored row, which shows that the restore is a step of its own.
    QVERIFY2(undo->text().contains(QStringLiteral("Zeile 2 vom")), qPrintable(undo->text()));
    QVERIFY2(owner->messages.errors.isEmpty(), qPrintable(owner->messages.errors.join(u'\n')));
    // The restore is in the record as the newest change of row 2, named so.
    QVERIFY2(list->item(0, 4)->text().contains(QString::fromUtf8(row2Before.left(10))),
             qPrintable(list->item(0, 4)->text()));
    // The list has refreshed itself after the restore and is still filtered to row 2, so the
    // restore now stands at the top.
    QVERIFY2(list->item(0, 4)->text().startsWith(QStringLiteral("Wiederhergestellt – ")),
             qPrintable(list->item(0, 4)->text()));
    // Undoing the restore is saved like any edit: the server's plan has the owner's name again.
    undo->trigger();
    QVERIFY(owner->server->table().cell(0, 2).contains("|Vom Besitzer"));
}

void TestHistoryWindow::theDailyCopiesRestoreARowOrTheWholePlan() {
    QTemporaryDir dir;
    {
        // The first start writes the sample plan.
        Client first;
        first.store = std::make_unique<PlanStore>(dir.path());
        first.store->setKeepsDailyCopies(true);
        QVERIFY(showAndStart(first));
    }
    Client client;
    client.store = std::make_unique<PlanStore>(dir.path());
    client.store->setKeepsDailyCopies(true);
    QVERIFY(showAndStart(client));
    // Read before the renames; this is the state the day's copy must hold.
    const QByteArray row1 = client.table().cell(0, 1);
    renameOrder(client, 1, QStringLiteral("Umbenannt"));
    renameOrder(client, 2, QStringLiteral("Auch umbenannt"));
    QVERIFY(client.table().cell(0, 1).contains("|Umbenannt"));
    // One copy a day, never overwritten by later changes: the plan as the day
    // found it.
    const QList<DailyCopy> copies = DailyCopies(dir.path()).list();
    // Two renames, yet one copy: the second finds the day's copy already made.
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.constFirst().day, QDate::currentDate());

    QTableWidget* list = openHistory(client);
    QVERIFY(list);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->item(0, 0)->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    auto* row = list->parentWidget()->findChild<QSpinBox*>(QStringLiteral("spnHistoryRow"));
    // With a row chosen, the list shows that row as the copy has it, here the name before the
    // rename.
    row->setValue(1);
    QCOMPARE(list->item(0, 2)->text(), QString::fromUtf8(row1));

    // One row back, as one step.
    restoreListRow(*list, 0);
    QCOMPARE(client.table().cell(0, 1), row1);
    QVERIFY(client.table().cell(0, 2).contains("|Auch umbenannt"));
    QAction* undo = client.find<QAction>("actUndo");
    QVERIFY2(undo->text().contains(QStringLiteral("Zeile 1 aus der Sicherung")),
             qPrintable(undo->text()));
    undo->trigger();
    QVERIFY(client.table().cell(0, 1).contains("|Umbenannt"));

    // The whole plan back, as one step; the file holds it.
    row->setValue(0);
    restoreListRow(*list, 0);
    const PlanTable copied = DailyCopies(dir.path()).read(copies.constFirst()).table;
    QCOMPARE(client.table().cell(0, 1), row1);
    // Goes by the window's rows, not the copy's; a row past the copy's end is expected to have no
    // cells.
    for (int r = 1; r < client.table().rowCount(); ++r) {
        const std::vector<QByteArray> expected =
            r < copied.rowCount() ? copied.rowCells(r) : std::vector<QByteArray>();
        std::vector<QByteArray> shown = client.table().rowCells(r);
        // Brought to the copy's width before comparing, so cells the window lacks count as empty
        // and the comparison covers the copy's columns.
        shown.resize(expected.size());
        QCOMPARE(shown, expected);
    }
    // A second store reads the folder afresh, which shows that the restore reached the file and
    // not just the window's memory.
    PlanStore reread(dir.path());
    QVERIFY(reread.readSettings().succeeded());
    QVERIFY(reread.loadOrders().readable);
    QCOMPARE(reread.table().cell(0, 2), client.table().cell(0, 2));
    QVERIFY(!reread.table().cell(0, 2).contains("|Auch umbenannt"));
    // A single undo takes back the restore of the whole plan, and the later name of row 2 returns.
    undo->trigger();
    QVERIFY(client.table().cell(0, 2).contains("|Auch umbenannt"));
    QVERIFY2(client.messages.errors.isEmpty(), qPrintable(client.messages.errors.join(u'\n')));
}

// SICHERUNGEN a file: the day's copy cannot be made. The window says so in
// its state line, once, with the system's reason, no box; the day's first
// state is kept beside the plan, and becomes the day's copy as soon as one
// can be made.
void TestHistoryWindow::aDailyCopyThatCannotBeMadeIsToldInTheStateLine() {
    QTemporaryDir dir;
    {
        Client first;
        first.store = std::make_unique<PlanStore>(dir.path());
        // Started without daily copies, so that the plan's file exists while nothing has yet been
        // put where the copies go.
        QVERIFY(showAndStart(first));
    }
    // The file's raw bytes before any edit. Both the state kept aside and the later copy are
    // compared with them byte for byte.
    const QByteArray dayStart = [&] {
        QFile file(dir.filePath(QStringLiteral("ORDERS.TXT")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(!dayStart.isEmpty());
    const QString backups = DailyCopies(dir.path()).folder();
    {
        // Opening for writing creates an empty file under the folder's name, and the end of the
        // block closes it.
        QFile blocking(backups);
        QVERIFY(blocking.open(QIODevice::WriteOnly));
    }
    Client client;
    client.store = std::make_unique<PlanStore>(dir.path());
    client.store->setKeepsDailyCopies(true);
    // Built by hand and not with showAndStart(), because the state line has to be connected
    // between making the window and showing it.
    client.window = std::make_unique<MainWindow>(*client.store, client.messages);
    showDailyCopyState(*client.window, *client.store);
    client.window->resize(1200, 700);
    QSignalSpy started(client.window.get(), &MainWindow::startUpFinished);
    client.window->show();
    QVERIFY(started.wait(5000));
    auto* line = client.find<QWidget>("pnlDailyCopyState");
    QVERIFY(line);
    QVERIFY(line->isHidden()); // nothing saved yet

    // The first change of the day is what calls for a copy, so this is where making it fails.
    renameOrder(client, 1, QStringLiteral("Umbenannt"));
    QVERIFY(line->isVisible());
    const QString told = line->findChild<QLabel*>()->text();
    // The reason is built from ENOTDIR with the program's own function, so the test does not
    // depend on how the system words it.
    QVERIFY2(told.startsWith(QStringLiteral("Die Sicherung des Tages wurde nicht angelegt: %1 ist "
                                            "kein Ordner (%2)")
                                 .arg(backups, systemErrorText(ENOTDIR))),
             qPrintable(told));
    const QString kept = DailyCopies(dir.path()).dayStartPath(QDate::currentDate());
    QVERIFY2(told.contains(kept), qPrintable(told));
    QVERIFY2(client.messages.errors.isEmpty(), qPrintable(client.messages.errors.join(u'\n')));
    renameOrder(client, 2, QStringLiteral("Auch umbenannt"));
    // The second change fails to make a copy as well, and the message stays word for word the
    // same.
    QCOMPARE(line->findChild<QLabel*>()->text(), told);
    QFile keptFile(kept);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    // The kept file still has the bytes from before the first rename; the second rename has not
    // replaced it.
    QCOMPARE(keptFile.readAll(), dayStart);

    // Room for the copies again: the next change makes the day's copy, of
    // the day's first state, and the line goes.
    QVERIFY(QFile::remove(backups));
    renameOrder(client, 3, QStringLiteral("Wieder gesichert"));
    QVERIFY(line->isHidden());
    const QList<DailyCopy> copies = DailyCopies(dir.path()).list();
    QCOMPARE(copies.size(), 1);
    QFile copied(copies.constFirst().folder + QStringLiteral("/ORDERS.TXT"));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    // Three renames have been saved by now, but the copy holds the plan from before the first of
    // them: it was made from the kept file.
    QCOMPARE(copied.readAll(), dayStart);
    // Once the copy exists, the file kept beside the plan is gone.
    QVERIFY(!QFileInfo::exists(kept));
}

// Three days of a local plan: an order renamed, a closure added, and the
// first day's copy restored. "Verlauf…" lists each day's changes, the
// calendar's among them, and names the restore by the state it put back.
void TestHistoryWindow::theDailyCopiesNameCalendarChangesAndRestores() {
    QTemporaryDir dir;
    // Two days back, so that the third day of the test is today.
    const QDate day1 = QDate::currentDate().addDays(-2);
    const QDate closureFirst = day1.addDays(20);
    const QDate closureLast = day1.addDays(27);
    const QString closure = QStringLiteral("%1–%2 „Betriebsurlaub“")
                                .arg(closureFirst.toString(QStringLiteral("dd.MM.yyyy")),
                                     closureLast.toString(QStringLiteral("dd.MM.yyyy")));
    QByteArray sampleLabel;
    {
        Client first; // writes the sample plan
        QVERIFY(startLocal(first, dir.path(), day1));
        // The label from before the rename; the restore of the first day has to bring it back.
        sampleLabel = first.table().cell(0, 1);
    }
    {
        Client renaming;
        QVERIFY(startLocal(renaming, dir.path(), day1));
        renameOrder(renaming, 1, QStringLiteral("Umbenannt"));
    }
    {
        Client planning;
        // The same folder opened with the clock one day on, so this change falls on the second day
        // and gets a copy of its own.
        QVERIFY(startLocal(planning, dir.path(), day1.addDays(1)));
        addClosure(planning, closureFirst, closureLast, QStringLiteral("Betriebsurlaub"));
        // Also catches an addClosure() that gave up early, since its own check does not end this
        // test.
        QCOMPARE(planning.store->document().calendar().closures.size(), 1);
    }
    Client client;
    QVERIFY(startLocal(client, dir.path(), day1.addDays(2)));
    const QByteArray renamedLabel = client.table().cell(0, 1);
    QVERIFY(renamedLabel.contains("|Umbenannt"));
    const QList<DailyCopy> copies = DailyCopies(dir.path()).list();
    // Two days had changes, so there are two copies. The third day has none yet, as nothing has
    // been changed on it.
    QCOMPARE(copies.size(), 2);

    QTableWidget* list = openHistory(client);
    QVERIFY(list);
    QCOMPARE(list->horizontalHeaderItem(3)->text(), QStringLiteral("Änderungen an diesem Tag"));
    // The newest day comes first, so list row 1 is the first day.
    QCOMPARE(column(*list, 0), (QStringList{day1.addDays(1).toString(QStringLiteral("dd.MM.yyyy")),
                                            day1.toString(QStringLiteral("dd.MM.yyyy"))}));
    QCOMPARE(list->item(0, 3)->text(),
             QStringLiteral("Kalender: Betriebsruhe %1 hinzugefügt").arg(closure));
    // A copy holds the plan as its day found it. The first day's entry therefore names the rename
    // made after its copy, from the sample's label to the new one.
    QCOMPARE(list->item(1, 3)->text(),
             QStringLiteral("Zeile 1 geändert: „%1“ → „%2“")
                 .arg(QString::fromUtf8(sampleLabel), QString::fromUtf8(renamedLabel)));

    // The first day's plan back, its calendar with it, as one step.
    restoreListRow(*list, 1);
    QCOMPARE(client.table().cell(0, 1), sampleLabel);
    QVERIFY(client.store->document().calendar().closures.isEmpty());
    // The restore is itself the third day's first change, so that day now has a copy and a list
    // entry of its own.
    QCOMPARE(column(*list, 0).size(), 3);
    // The restored state is named by the time its copy was saved, in local time. copies[1] is the
    // first day's, as this list too has the newest first.
    const QString stateOf =
        copies[1].savedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // The parts have a fixed order: the restore, the calendar, then the rows. The row's change
    // reads the other way round from the first day's entry.
    QCOMPARE(list->item(0, 3)->text(),
             QStringLiteral("wiederhergestellt (Stand vom %1); Kalender: Betriebsruhe %2 "
                            "entfernt; Zeile 1 geändert: „%3“ → „%4“")
                 .arg(stateOf, closure, QString::fromUtf8(renamedLabel),
                      QString::fromUtf8(sampleLabel)));
    // Only the changes of a chosen row, and the restores of the whole plan.
    list->parentWidget()->findChild<QSpinBox*>(QStringLiteral("spnHistoryRow"))->setValue(2);
    // The calendar's sentence and the change of row 1 drop out, as neither concerns row 2.
    QCOMPARE(list->item(0, 3)->text(),
             QStringLiteral("wiederhergestellt (Stand vom %1)").arg(stateOf));

    QAction* undo = client.find<QAction>("actUndo");
    // One undo brings back both the renamed order and the closure, so plan and calendar were
    // restored as one step.
    undo->trigger();
    QCOMPARE(client.table().cell(0, 1), renamedLabel);
    QCOMPARE(client.store->document().calendar().closures.size(), 1);
    QVERIFY2(client.messages.errors.isEmpty(), qPrintable(client.messages.errors.join(u'\n')));
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
