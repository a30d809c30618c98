// "Verlauf…" and --history: the shared plan's record of changes (against a
// real PostgreSQL server started for these tests, edited by two roles), a
// restore as one undo step, and the local plan's daily copies.
#include "dailycopies.h"
#include "mainwindow.h"
#include "plangrid.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "serverplanstore.h"
#include "sharedplan.h"
#include "sqlhelpers.h"
#include "testpostgres.h"

#include <QAction>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QString Password = QStringLiteral("Werk geheim7");

// One PC: its folder, messages, and window on the server's plan or the files.
struct Client {
    QTemporaryDir dir;
    RecordingMessages messages;
    std::unique_ptr<ServerPlanStore> server;
    std::unique_ptr<PlanStore> store;
    std::unique_ptr<SharedPlan> shared;
    std::unique_ptr<MainWindow> window;

    template <typename T> T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    const PlanTable& table() const { return store->table(); }
};

bool showAndStart(Client& client) {
    client.window = std::make_unique<MainWindow>(*client.store, client.messages);
    if (client.shared)
        client.shared->attach(*client.window);
    client.window->resize(1200, 700);
    QSignalSpy started(client.window.get(), &MainWindow::startUpFinished);
    client.window->show();
    return started.wait(5000);
}

void renameOrder(Client& client, int row, const QString& name) {
    client.find<PlanGrid>("stgClient")->setRow(row);
    auto* field = client.find<QLineEdit>("edtOrderName");
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

QTableWidget* openHistory(Client& client) {
    client.find<QAction>("actHistory")->trigger();
    auto* dialog = client.find<QWidget>("dlgHistory");
    return dialog ? dialog->findChild<QTableWidget*>(QStringLiteral("tblHistory")) : nullptr;
}

QStringList column(const QTableWidget& list, int col) {
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        texts.append(list.item(row, col)->text());
    return texts;
}

void restoreListRow(QTableWidget& list, int row) {
    list.selectRow(row);
    auto* restore =
        list.parentWidget()->findChild<QPushButton*>(QStringLiteral("btnHistoryRestore"));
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

private:
    std::unique_ptr<Client> serverClient(const QString& user, const QString& password);

    TestPostgres m_postgres;
    bool m_serverUp = false;
};

void TestHistoryWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return;
    QString whyNot;
    m_serverUp = m_postgres.start(&whyNot);
    if (!m_serverUp)
        qWarning("%s", qPrintable(whyNot));
}

std::unique_ptr<Client> TestHistoryWindow::serverClient(const QString& user,
                                                        const QString& password) {
    auto client = std::make_unique<Client>();
    ServerOptions options;
    options.connection = m_postgres.connection(QStringLiteral("postgres"), user);
    options.planName = QStringLiteral("Verlauf");
    client->server = std::make_unique<ServerPlanStore>(options);
    client->server->setPassword(password);
    client->store = std::make_unique<PlanStore>(client->dir.path());
    if (!openServerPlan(*client->server, client->messages))
        return client;
    client->shared = std::make_unique<SharedPlan>(*client->server, client->messages);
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
    QVERIFY2(executeSqlFile(m_postgres.connection(), QStringLiteral(KORVELUND_ROLES_SQL), &error),
             qPrintable(error));
    QVERIFY2(executeSql(m_postgres.connection(),
                        QStringLiteral("CREATE ROLE anna LOGIN PASSWORD '%1' IN ROLE "
                                       "korvelund_planer")
                            .arg(Password),
                        &error),
             qPrintable(error));
    const auto anna = serverClient(QStringLiteral("anna"), Password);
    QVERIFY(anna->window);

    const QByteArray row2Before = owner->table().cell(0, 2);
    renameOrder(*owner, 2, QStringLiteral("Vom Besitzer"));
    QVERIFY(owner->server->table().cell(0, 2).contains("|Vom Besitzer"));
    renameOrder(*anna, 3, QStringLiteral("Von Anna"));
    QVERIFY(anna->server->table().cell(0, 3).contains("|Von Anna"));

    // On the command line: newest first, one change a line, tab-separated.
    QProcess process;
    process.start(QStringLiteral(KORVELUND_BINARY),
                  {QStringLiteral("--server"), m_postgres.connection(), QStringLiteral("--plan"),
                   QStringLiteral("Verlauf"), QStringLiteral("--history"),
                   QStringLiteral("--limit"), QStringLiteral("2"), QStringLiteral("--config-dir"),
                   owner->dir.path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList newest = lines[0].split(u'\t');
    const QStringList older = lines[1].split(u'\t');
    QCOMPARE(newest.size(), 5);
    QCOMPARE(older.size(), 5);
    QVERIFY2(QDateTime::fromString(newest[0], Qt::ISODate).isValid(), qPrintable(newest[0]));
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
    Q_EMIT user->editingFinished();
    QCOMPARE(column(*list, 1), QStringList{QStringLiteral("anna")});
    user->clear();
    Q_EMIT user->editingFinished();
    list->parentWidget()->findChild<QSpinBox*>(QStringLiteral("spnHistoryRow"))->setValue(2);
    QVERIFY(list->rowCount() >= 1);
    for (const QString& rows : column(*list, 3))
        QVERIFY2(rows.split(QStringLiteral(", ")).contains(QStringLiteral("2")) ||
                     rows.contains(u'–'),
                 qPrintable(rows));
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("postgres"));

    // "Wiederherstellen": the old state comes back as one new step, on the
    // server too, and the other PC sees it.
    restoreListRow(*list, 0);
    QCOMPARE(owner->table().cell(0, 2), row2Before);
    QCOMPARE(owner->server->table().cell(0, 2), row2Before);
    QTRY_COMPARE_WITH_TIMEOUT(anna->table().cell(0, 2), row2Before, 2000);
    QVERIFY(anna->table().cell(0, 3).contains("|Von Anna"));
    QAction* undo = owner->find<QAction>("actUndo");
    QVERIFY2(undo->text().contains(QStringLiteral("Zeile 2 vom")), qPrintable(undo->text()));
    QVERIFY2(owner->messages.errors.isEmpty(), qPrintable(owner->messages.errors.join(u'\n')));
    // The restore is in the record as the newest change of row 2.
    QVERIFY2(list->item(0, 4)->text().contains(QString::fromUtf8(row2Before.left(10))),
             qPrintable(list->item(0, 4)->text()));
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
    const QByteArray row1 = client.table().cell(0, 1);
    renameOrder(client, 1, QStringLiteral("Umbenannt"));
    renameOrder(client, 2, QStringLiteral("Auch umbenannt"));
    QVERIFY(client.table().cell(0, 1).contains("|Umbenannt"));
    // One copy a day, never overwritten by later changes: the plan as the day
    // found it.
    const QList<DailyCopy> copies = DailyCopies(dir.path()).list();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.constFirst().day, QDate::currentDate());

    QTableWidget* list = openHistory(client);
    QVERIFY(list);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->item(0, 0)->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    auto* row = list->parentWidget()->findChild<QSpinBox*>(QStringLiteral("spnHistoryRow"));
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
    for (int r = 1; r < client.table().rowCount(); ++r) {
        const std::vector<QByteArray> expected =
            r < copied.rowCount() ? copied.rowCells(r) : std::vector<QByteArray>();
        std::vector<QByteArray> shown = client.table().rowCells(r);
        shown.resize(expected.size());
        QCOMPARE(shown, expected);
    }
    PlanStore reread(dir.path());
    QVERIFY(reread.readSettings().succeeded());
    QVERIFY(reread.loadOrders().readable);
    QCOMPARE(reread.table().cell(0, 2), client.table().cell(0, 2));
    QVERIFY(!reread.table().cell(0, 2).contains("|Auch umbenannt"));
    undo->trigger();
    QVERIFY(client.table().cell(0, 2).contains("|Auch umbenannt"));
    QVERIFY2(client.messages.errors.isEmpty(), qPrintable(client.messages.errors.join(u'\n')));
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
