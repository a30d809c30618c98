// Who may do what on a shared plan, against a real PostgreSQL server started
// for these tests: the planner and viewer roles of server/roles.sql, a wrong or
// missing password, and SSL with a certificate authority made here by openssl.
#include "serverplanstore.h"
#include "serverschema.h"
#include "sqlhelpers.h"
#include "testfiles.h"
#include "testpostgres.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// The blank in it matters: in a key=value connection it has to stand in quotes, and in a URI it
// becomes %20, so the tests below also cover a password that needs escaping.
const QString Password = QStringLiteral("Werk geheim7");

// Lines of the server's log written for `user` (each starts with "user: ").
int logLines(const QString& log, const QString& user, const QString& containing) {
    int count = 0;
    for (const QString& line : log.split(u'\n')) {
        // The match is tied to the start of the line, so a name that merely occurs inside a
        // statement is not counted. A statement logged over several lines counts at most once for
        // its first line, since the lines that follow carry no user prefix.
        if (line.startsWith(user + QStringLiteral(": ")) && line.contains(containing))
            ++count;
    }
    return count;
}

// Statements of `user` that change anything: data or schema written
// directly, or one of the schema's functions that write the plan.
int changingStatements(const QString& log, const QString& user) {
    // A writing keyword counts when it comes straight after "statement: ", while a schema function
    // may stand further along the line, as it is called from within a SELECT. So "statement:
    // SELECT korvelund.roll_plan(" counts, and "statement: SELECT name FROM korvelund.plans" does
    // not. Static, so the pattern is compiled once. A new function that writes the plan has to be
    // added here, or the checks for a silent viewer miss it.
    static const QRegularExpression changing(
        QStringLiteral("statement: (INSERT|UPDATE|DELETE|TRUNCATE|COPY|CREATE|ALTER|DROP|GRANT|"
                       "REVOKE|.*korvelund\\.(create_plan|write_change|fill_plan|roll_plan|"
                       "write_calendar)\\()"),
        QRegularExpression::CaseInsensitiveOption);
    int count = 0;
    for (const QString& line : log.split(u'\n')) {
        if (line.startsWith(user + QStringLiteral(": ")) && changing.match(line).hasMatch())
            ++count;
    }
    return count;
}

// Runs openssl inside `folder`, so the callers can pass bare file names for what they read and
// write. Both output channels are merged because openssl reports its errors on stderr, and the
// warning on failure prints them with the arguments.
bool runOpenssl(const QString& folder, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // waitForFinished is also false when the program cannot be started, so a machine without
    // openssl ends up here with a warning. The 30 seconds keep a hanging call from blocking the
    // test run.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        qWarning("openssl %s: %s", qPrintable(arguments.join(u' ')), openssl.readAll().constData());
        return false;
    }
    return true;
}

// A certificate authority's key and certificate (self-signed), named `name`.
bool makeAuthority(const QString& folder, const QString& name) {
    // With -x509 the request signs itself, and -nodes leaves the key unencrypted, so openssl does
    // not stop to ask for a passphrase. The result is name.key and name.crt in `folder`, which
    // makeServerCertificate finds by the same name.
    return runOpenssl(folder,
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-keyout"),
                       name + QStringLiteral(".key"), QStringLiteral("-out"),
                       name + QStringLiteral(".crt"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=") + name});
}

// The server's key and a certificate for "localhost" signed by `authority`.
bool makeServerCertificate(const QString& folder, const QString& authority) {
    if (!writeBytes(folder + QStringLiteral("/server.ext"), "subjectAltName=DNS:localhost\n"))
        return false;
    // Two steps: the first makes the key and a signing request, the second has the authority sign
    // it. The extension file goes into the second step because that is where the certificate's
    // content is fixed. If the request fails, nothing is signed.
    return runOpenssl(folder,
                      {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                       QStringLiteral("server.key"), QStringLiteral("-out"),
                       QStringLiteral("server.csr"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost")}) &&
           runOpenssl(folder,
                      {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                       QStringLiteral("server.csr"), QStringLiteral("-CA"),
                       authority + QStringLiteral(".crt"), QStringLiteral("-CAkey"),
                       authority + QStringLiteral(".key"), QStringLiteral("-CAcreateserial"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                       QStringLiteral("server.ext"), QStringLiteral("-out"),
                       QStringLiteral("server.crt")});
}

} // namespace

// The slots run in the order declared here and share one cluster. Those that write or count
// changes use a plan name of their own, such as "Halle" or "Werkbank", so the numbers they expect
// do not depend on their neighbours.
class TestServerAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aViewerReadsLiveAndNothingOfItsOwnReachesTheServer();
    void aViewerOpensNoPlanThatDoesNotExist();
    void aViewerDoesNotSetUpAnEmptyDatabase();
    void plannersWriteButCannotTouchTheHistory();
    void aWrongPasswordIsNamedAndNotTriedAgain();
    void aSecretInTheConnectionIsRefusedUnsent_data();
    void aSecretInTheConnectionIsRefusedUnsent();
    void ssl_data();
    void ssl();

private:
    ServerOptions options(const QString& connection, const QString& plan) const;
    std::unique_ptr<ServerPlanStore> openAs(const QString& user, const QString& plan);

    // Its log keeps growing across the slots. Checks that expect no ERROR line for lena therefore
    // also cover what earlier slots did as lena, and a new test that provokes a server error under
    // that name would break them.
    TestPostgres m_server;
    QTemporaryDir m_folder;
};

ServerOptions TestServerAccess::options(const QString& connection, const QString& plan) const {
    ServerOptions options;
    options.connection = connection;
    options.planName = plan;
    // Short, so that a test can wait out several intervals and show that no reconnect happens:
    // 1000 ms covers five of them, 500 ms covers two.
    options.reconnectIntervalMs = 200;
    return options;
}

// Returns the store even if it did not open, with just a warning, because some tests look at the
// failure itself. Callers that need a working store have to check isOnline or mayWrite. The
// password must be set before open, which logs in with it.
std::unique_ptr<ServerPlanStore> TestServerAccess::openAs(const QString& user,
                                                          const QString& plan) {
    auto store = std::make_unique<ServerPlanStore>(
        options(m_server.connection(QStringLiteral("werkstatt"), user), plan));
    store->setPassword(Password);
    if (!store->open())
        qWarning("open as %s: %s", qPrintable(user), qPrintable(store->lastError()));
    return store;
}

void TestServerAccess::initTestCase() {
    QString whyNot;
    // The log shows every statement: what a viewer sent is read from it.
    TestPostgres::Settings logged;
    logged.logEveryStatement = true;
    // A skip in initTestCase skips the whole class, so a machine that cannot run the server
    // reports the reason instead of a row of failures.
    if (!startForQtDriver(m_server, &whyNot, logged))
        QSKIP(qPrintable(whyNot));
    QVERIFY(m_folder.isValid());
    QVERIFY(m_server.createDatabase(QStringLiteral("werkstatt")));
    // The owner sets the database up at its first start; then the roles.
    const QString owner = m_server.connection(QStringLiteral("werkstatt"));
    {
        // The block ends the owner's store before the logins are added. Opening it is enough to
        // set up the schema, which the later slots need because neither a planner nor a viewer
        // creates it in this test.
        ServerPlanStore first(options(owner, QStringLiteral("Plan")));
        QVERIFY2(first.open(), qPrintable(first.lastError()));
    }
    QString error;
    // Two planners, so that one can write while the other still holds an older copy, and one
    // viewer. All three get the same password, the one openAs supplies.
    QVERIFY2(addRoleLogins(owner, QStringLiteral(KORVELUND_ROLES_SQL),
                           {{"anna", "korvelund_planer"},
                            {"bernd", "korvelund_planer"},
                            {"lena", "korvelund_leser"}},
                           Password, &error),
             qPrintable(error));
}

// Anna fills a plan, then Lena tries each way of writing that the store offers here. The results
// show that the store refuses, and the server's log shows that it did so before sending anything.
// At the end Anna writes once more and Lena's store has to follow.
void TestServerAccess::aViewerReadsLiveAndNothingOfItsOwnReachesTheServer() {
    auto planner = openAs(QStringLiteral("anna"), QStringLiteral("Halle"));
    QVERIFY(planner->mayWrite());
    QVERIFY(planner->isNewPlan());
    ServerPlan seed;
    seed.table.setCell(0, 1, "Maschine 1|Welle");
    seed.table.setCell(5, 1, "255");
    // Has to come before the viewer opens: the viewer is expected to find a plan that is no longer
    // new and to read this row from it.
    QCOMPARE(planner->fillEmptyPlan(seed).outcome, ServerWriteResult::Outcome::Written);

    auto viewer = openAs(QStringLiteral("lena"), QStringLiteral("Halle"));
    // Checked first, so that the refusals below come from missing rights and not from a missing
    // connection.
    QVERIFY(viewer->isOnline());
    QVERIFY(!viewer->hasWriteRights());
    QVERIFY(!viewer->mayWrite());
    QVERIFY(!viewer->isNewPlan());
    QCOMPARE(viewer->table().cell(0, 1), QByteArray("Maschine 1|Welle"));
    // Kept to compare with the server's version after the refused attempts.
    const qint64 version = viewer->version();

    PlanTable edit = viewer->table();
    edit.setCell(0, 2, "Büro|Darf nicht");
    const ServerWriteResult refused = viewer->writeTable(edit);
    QCOMPARE(refused.outcome, ServerWriteResult::Outcome::Refused);
    QVERIFY2(refused.message.contains(QStringLiteral("keine Schreibrechte")),
             qPrintable(refused.message));
    QCOMPARE(viewer->writeDayWidth(20).outcome, ServerWriteResult::Outcome::Refused);
    QCOMPARE(viewer->fillEmptyPlan(seed).outcome, ServerWriteResult::Outcome::Refused);
    // This call returns a number and not a ServerWriteResult, so here the refusal shows as 0.
    QCOMPARE(viewer->rollStartDate(QDate::currentDate().addYears(1)), 0);
    // The edit was made on a copy of the table. The cell is still empty in the store, so a refused
    // write leaves no trace in what the viewer sees either.
    QCOMPARE(viewer->table().cell(0, 2), QByteArray());

    // Nothing the viewer did reached the server as a change, nor was refused there.
    const QString log = m_server.serverLog();
    // Proves that the log does record Lena's statements. Without this, the zeros in the next two
    // checks would also hold for an empty log.
    QVERIFY(logLines(log, QStringLiteral("lena"), QStringLiteral("statement:")) > 0);
    QCOMPARE(changingStatements(log, QStringLiteral("lena")), 0);
    QCOMPARE(logLines(log, QStringLiteral("lena"), QStringLiteral("ERROR")), 0);
    // The counterpart for the pattern: Anna's writes are recognised as changes, so Lena's zero is
    // not the result of a pattern that matches nothing.
    QVERIFY(changingStatements(log, QStringLiteral("anna")) > 0);
    // A newly opened store reads the version from the server, not from what the two open stores
    // remember.
    QCOMPARE(openAs(QStringLiteral("anna"), QStringLiteral("Halle"))->version(), version);

    // It still follows the plan live.
    QSignalSpy changed(viewer.get(), &ServerPlanStore::planChanged);
    // Starts from the planner's own current table, so row 3 is the one row that differs.
    PlanTable plannerEdit = planner->table();
    plannerEdit.setCell(0, 3, "Lager|Inventur");
    QCOMPARE(planner->writeTable(plannerEdit).outcome, ServerWriteResult::Outcome::Written);
    // The wait keeps the event loop running, which the viewer's store needs to hear of the change.
    // One write must give exactly one signal.
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 1000);
    QCOMPARE(viewer->table().cell(0, 3), QByteArray("Lager|Inventur"));
}

// A viewer cannot create a plan, so opening an unknown name has to end in a failure of its own
// kind. The log shows that the server had nothing to refuse, and the owner's count shows that no
// plan of that name came into being.
void TestServerAccess::aViewerOpensNoPlanThatDoesNotExist() {
    auto viewer = openAs(QStringLiteral("lena"), QStringLiteral("Gibt es nicht"));
    QVERIFY(!viewer->isOnline());
    QCOMPARE(viewer->lastFailure(), ServerFailure::NoSuchPlan);
    QVERIFY(!viewer->lastFailureHeals());
    QVERIFY2(viewer->lastError().contains(QStringLiteral("„Gibt es nicht“")),
             qPrintable(viewer->lastError()));
    QCOMPARE(logLines(m_server.serverLog(), QStringLiteral("lena"), QStringLiteral("ERROR")), 0);
    QCOMPARE(queryNumber(m_server.connection(QStringLiteral("werkstatt")),
                         QStringLiteral("SELECT count(*) FROM korvelund.plans WHERE name = "
                                        "'Gibt es nicht'")),
             0);
}

void TestServerAccess::aViewerDoesNotSetUpAnEmptyDatabase() {
    QVERIFY(m_server.createDatabase(QStringLiteral("leer")));
    // Built by hand because openAs connects to "werkstatt", which is already set up. In "leer" no
    // owner has opened a store, so the schema is missing.
    ServerPlanStore viewer(
        options(m_server.connection(QStringLiteral("leer"), QStringLiteral("lena")),
                QStringLiteral("Plan")));
    viewer.setPassword(Password);
    // PostgreSQL 15 lets nobody but the owner create in a new database.
    QVERIFY(!viewer.open());
    QCOMPARE(viewer.lastFailure(), ServerFailure::SchemaNeedsOwner);
    QVERIFY2(viewer.lastError().contains(QStringLiteral("Eigentümer")),
             qPrintable(viewer.lastError()));
    const QString log = m_server.serverLog();
    QCOMPARE(changingStatements(log, QStringLiteral("lena")), 0);
    QCOMPARE(logLines(log, QStringLiteral("lena"), QStringLiteral("ERROR")), 0);
}

// Both stores open the plan before Anna writes, which leaves Bernd with an older copy for his own
// write. The second half goes around the store with plain SQL, so there the server's permissions
// alone have to hold.
void TestServerAccess::plannersWriteButCannotTouchTheHistory() {
    auto anna = openAs(QStringLiteral("anna"), QStringLiteral("Werkbank"));
    auto bernd = openAs(QStringLiteral("bernd"), QStringLiteral("Werkbank"));
    QVERIFY(anna->mayWrite());
    QVERIFY(bernd->mayWrite());
    PlanTable edit = anna->table();
    edit.setCell(0, 4, "Montage|Rahmen");
    QCOMPARE(anna->writeTable(edit).outcome, ServerWriteResult::Outcome::Written);
    // Bernd has not heard of Anna's row yet: the width, a plan-wide step, goes
    // onto the plan as it is now.
    QVERIFY(bernd->writeDayWidth(17).saved());
    // Read without waiting for a notification: the write of the width itself has to bring Anna's
    // row into Bernd's table.
    QCOMPARE(bernd->table().cell(0, 4), QByteArray("Montage|Rahmen"));

    const QString asBernd =
        m_server.connection(QStringLiteral("werkstatt"), QStringLiteral("bernd"));
    QString error;
    QVERIFY(!executeSql(asBernd, QStringLiteral("DELETE FROM korvelund.plan_changes"), &error,
                        Password));
    QVERIFY2(error.contains(QStringLiteral("permission denied")), qPrintable(error));
    QVERIFY(!executeSql(asBernd, QStringLiteral("UPDATE korvelund.plan_change_rows SET label = ''"),
                        &error, Password));
    // The current rows are closed to direct SQL as well, although planners may change the plan:
    // their writes go through the schema's functions.
    QVERIFY(
        !executeSql(asBernd, QStringLiteral("DELETE FROM korvelund.plan_rows"), &error, Password));
    // One change for Anna's row and one for Bernd's width. Opening the plan adds none, and the
    // refused statements removed none. The owner's connection does the counting.
    QCOMPARE(queryNumber(m_server.connection(QStringLiteral("werkstatt")),
                         QStringLiteral("SELECT count(*) FROM korvelund.plan_changes c JOIN "
                                        "korvelund.plans p ON p.id = c.plan_id WHERE p.name = "
                                        "'Werkbank'")),
             2);
}

void TestServerAccess::aWrongPasswordIsNamedAndNotTriedAgain() {
    const QString failed = QStringLiteral("password authentication failed");
    // The log is shared by all slots, so the test compares with the count before its own attempt
    // and not with zero.
    const int before = logLines(m_server.serverLog(), QStringLiteral("anna"), failed);

    ServerPlanStore store(
        options(m_server.connection(QStringLiteral("werkstatt"), QStringLiteral("anna")), "Plan"));
    QSignalSpy back(&store, &ServerPlanStore::reconnected);
    store.setPassword(QStringLiteral("falsch"));
    QVERIFY(!store.open());
    QCOMPARE(store.lastFailure(), ServerFailure::PasswordWrong);
    QCOMPARE(store.lastError(), QStringLiteral("Anmeldung abgelehnt: Passwort falsch"));
    QVERIFY(!store.lastFailureHeals());
    QCOMPARE(logLines(m_server.serverLog(), QStringLiteral("anna"), failed), before + 1);
    // Five reconnect intervals later the server has still heard one attempt.
    QTest::qWait(1000);
    // The count in the log is what shows that nothing was tried again. The signal alone would not,
    // because another attempt with the same wrong password would not reconnect either.
    QCOMPARE(logLines(m_server.serverLog(), QStringLiteral("anna"), failed), before + 1);
    QCOMPARE(back.count(), 0);

    // Without a password the server asks for one; with the right one it opens.
    store.setPassword(QString());
    QVERIFY(!store.open());
    QCOMPARE(store.lastFailure(), ServerFailure::PasswordRequired);
    // The same store opens after two failed attempts, so a failure does not use it up: a new
    // password and another open are enough.
    store.setPassword(Password);
    QVERIFY2(store.open(), qPrintable(store.lastError()));
    QVERIFY(store.mayWrite());
}

// Mixed spellings expect the key in lower case, since the refusal names the key itself and not
// what was typed.
void TestServerAccess::aSecretInTheConnectionIsRefusedUnsent_data() {
    QTest::addColumn<QString>("added"); // to bernd's connection; %1 is the password
    QTest::addColumn<QString>("key");   // named in the refusal

    QTest::newRow("password") << " password='%1'"
                              << "password";
    QTest::newRow("PASSWORD") << " PASSWORD='%1'"
                              << "password";
    QTest::newRow("sslpassword") << " sslpassword='%1'"
                                 << "sslpassword";
    QTest::newRow("SslPassword") << " SslPassword='%1'"
                                 << "sslpassword";
    QTest::newRow("oauth_client_secret") << " oauth_client_secret='%1'"
                                         << "oauth_client_secret";
}

// Every secret libpq knows, in any spelling, and a URI whatever the case of
// its scheme: refused before anything is sent, and the message does not
// repeat it (SERVER.INI: tst_sharedplanwindow).
void TestServerAccess::aSecretInTheConnectionIsRefusedUnsent() {
    QFETCH(QString, added);
    QFETCH(QString, key);
    // arg applies to the added part alone, before the two are joined, so a percent sign in the
    // server's connection would not be read as a place marker.
    const QString connection =
        m_server.connection(QStringLiteral("werkstatt"), QStringLiteral("bernd")) +
        added.arg(Password);
    // The URI carries the password twice, once in the user part and once under the key. Both
    // values go in with one arg call, which replaces in a single pass, so the %20 of the encoded
    // blank is not taken for a place marker.
    for (const QString& tried :
         {connection, QStringLiteral("POSTGRESQL://bernd:%1@localhost/werkstatt?%2=%1")
                          .arg(QString::fromLatin1(QUrl::toPercentEncoding(Password)), key)}) {
        ServerPlanStore store(options(tried, QStringLiteral("Plan")));
        QVERIFY(!store.open());
        QCOMPARE(store.lastFailure(), ServerFailure::PasswordInConnection);
        QVERIFY(!store.lastFailureHeals());
        // The part after the blank reads the same in plain and in encoded form, so one search
        // covers both connections.
        QVERIFY2(!store.lastError().contains(QStringLiteral("geheim7")),
                 qPrintable(store.lastError()));
        // With more than one secret in the connection the message may name either one, so both
        // wordings are accepted.
        QVERIFY2(store.lastError().contains(QStringLiteral("„password=…“")) ||
                     store.lastError().contains(key),
                 qPrintable(store.lastError()));
    }
}

// The first row is the one that must connect; the others each break one condition: the authority,
// the host name or the encryption. The certificate names are placeholders that ssl() replaces with
// full paths.
void TestServerAccess::ssl_data() {
    QTest::addColumn<QString>("settings"); // added to the TCP connection
    QTest::addColumn<ServerFailure>("failure");
    QTest::addColumn<QString>("message");

    QTest::newRow("verify-full, our authority")
        << "sslmode=verify-full sslrootcert=ca.crt" << ServerFailure::None << "";
    QTest::newRow("verify-full, another authority")
        << "sslmode=verify-full sslrootcert=other.crt" << ServerFailure::SslRefused
        << "SSL abgelehnt: Das Zertifikat des Servers ist nicht von der Stelle unterschrieben";
    QTest::newRow("another name") << "host=127.0.0.1 sslmode=verify-full sslrootcert=ca.crt"
                                  << ServerFailure::SslRefused
                                  << "SSL abgelehnt: Das Zertifikat des Servers gilt nicht";
    QTest::newRow("without SSL") << "sslmode=disable" << ServerFailure::SslRefused
                                 << "SSL abgelehnt: Der Server lässt nur verschlüsselte";
}

void TestServerAccess::ssl() {
    QFETCH(QString, settings);
    QFETCH(ServerFailure, failure);
    QFETCH(QString, message);

    // One cluster with its certificates for all rows.
    static std::unique_ptr<TestPostgres> sslServer;
    // Static like the server, because ssl() runs once per row and the certificate files must still
    // be there for the later ones.
    static QTemporaryDir certificates;
    if (!sslServer) {
        QVERIFY(certificates.isValid());
        const QString folder = certificates.path();
        QVERIFY(makeAuthority(folder, QStringLiteral("ca")));
        QVERIFY(makeAuthority(folder, QStringLiteral("other")));
        QVERIFY(makeServerCertificate(folder, QStringLiteral("ca")));
        TestPostgres::Settings tcp;
        tcp.tcp = true;
        tcp.sslCertFile = certificates.filePath(QStringLiteral("server.crt"));
        tcp.sslKeyFile = certificates.filePath(QStringLiteral("server.key"));
        auto server = std::make_unique<TestPostgres>();
        QString whyNot;
        QVERIFY2(server->start(&whyNot, tcp), qPrintable(whyNot));
        // Handed over only after a successful start. If a step above fails, the pointer stays
        // empty and the next row sets everything up again.
        sslServer = std::move(server);
        connect(qApp, &QCoreApplication::aboutToQuit, [] { sslServer.reset(); });
    }
    QString connection = sslServer->tcpConnection() + u' ' + settings;
    // libpq would look for a bare file name in the working directory, so the full path goes in.
    connection.replace(QStringLiteral("ca.crt"), certificates.filePath(QStringLiteral("ca.crt")));
    connection.replace(QStringLiteral("other.crt"),
                       certificates.filePath(QStringLiteral("other.crt")));
    // The row "another name" brings its own host. Without hostaddr that host gives both the
    // address to reach and the name compared with the certificate.
    if (settings.startsWith(QStringLiteral("host=")))
        connection.remove(QRegularExpression(QStringLiteral("hostaddr=\\S+")));

    ServerOptions sslOptions = options(connection, QStringLiteral("Plan"));
    ServerPlanStore store(sslOptions);
    QSignalSpy back(&store, &ServerPlanStore::reconnected);
    const bool opened = store.open();
    QCOMPARE(store.lastFailure(), failure);
    QCOMPARE(opened, failure == ServerFailure::None);
    if (opened) {
        QVERIFY(store.mayWrite());
        // Asked over a connection of its own with the same settings: the server itself confirms
        // that they lead to an encrypted session.
        QCOMPARE(queryValue(connection, QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = "
                                                       "pg_backend_pid()"))
                     .toBool(),
                 true);
        return;
    }
    QVERIFY2(store.lastError().startsWith(message), qPrintable(store.lastError()));
    QVERIFY(!store.lastFailureHeals());
    // Longer than two reconnect intervals of 200 ms, so a store that kept trying would have had
    // its chance.
    QTest::qWait(500);
    QCOMPARE(back.count(), 0);
}

QTEST_GUILESS_MAIN(TestServerAccess)
#include "tst_serveraccess.moc"
