// Logging in to a shared plan, against a real PostgreSQL server started for
// these tests: the password the server asks for (asked, kept, a refused one
// forgotten, never retried by itself), and what the window's state line says
// when the server cannot be used.
#include "mainwindow.h"
#include "passwordfile.h"
#include "passwordstore.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "serverpassword.h"
#include "serverplanstore.h"
#include "sharedplan.h"
#include "sqlhelpers.h"
#include "testpostgres.h"
#include "windowfixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// What the server accepts for anna once initTestCase has run; "falsch" and "veraltet" below are
// the refused ones.
const QString Password = QStringLiteral("Werk geheim7");

// A window on `store`, sized, not shown yet.
std::unique_ptr<MainWindow> windowOn(PlanStore& store, UserMessages& messages) {
    auto window = std::make_unique<MainWindow>(store, messages);
    window->resize(1024, 700);
    return window;
}

} // namespace

// Runs logins of the role anna against one PostgreSQL server that serves the whole class.
// initTestCase starts it, creates the plan and gives anna her password; init then empties the
// password file before each test and each data row, and cleanup brings a stopped server back, so
// no test depends on the one before. The tests open a ServerPlanStore with annasOptions and check
// the store, the questions asked and the password file, or the state line of a window built on
// top.
class TestServerLogin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void aPasswordIsAskedForTakenAndKept();
    void aRefusedKeptPasswordIsForgottenAndNotRetried();
    void theStateLineGivesTheRealReason_data();
    void theStateLineGivesTheRealReason();
    void aRememberedServerThatFailsOpensTheLocalPlan();

private:
    // Without an argument offlineFolder stays empty, so a failed login has no copy of the plan to
    // fall back on.
    ServerOptions annasOptions(const QString& copyFolder = {}) const;

    TestPostgres m_postgres;
    // Lives as long as the class and holds the pgpass file, which is why init has to remove that
    // file.
    QTemporaryDir m_home;
    std::unique_ptr<PasswordStore> m_passwords;
};

void TestServerLogin::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QString whyNot;
    // Skipping in initTestCase skips every test of the class, so a machine without a usable server
    // reports no failure.
    if (!startForQtDriver(m_postgres, &whyNot))
        QSKIP(qPrintable(whyNot));
    // The owner sets the schema and the plan up; then the roles of the README.
    {
        // The block closes the owner's store before the logins are added.
        ServerOptions options;
        options.connection = m_postgres.connection();
        options.planName = QStringLiteral("Anmeldung");
        ServerPlanStore owner(options);
        QVERIFY2(owner.open(), qPrintable(owner.lastError()));
    }
    QString error;
    // Pairs the login anna with the role korvelund_planer; the check of mayWrite() further down
    // relies on the rights that role gives.
    QVERIFY2(addRoleLogins(m_postgres.connection(), QStringLiteral(KORVELUND_ROLES_SQL),
                           {{"anna", "korvelund_planer"}}, Password, &error),
             qPrintable(error));
}

void TestServerLogin::init() {
    // libpq and the password store read the same password file; no keyring.
    qputenv("PGPASSFILE", m_home.filePath(QStringLiteral("pgpass")).toLocal8Bit());
    // A password kept by an earlier test would let anna in unasked and upset the counts of
    // questions.
    QFile::remove(m_home.filePath(QStringLiteral("pgpass")));
    m_passwords = std::make_unique<PasswordStore>();
    m_passwords->setPasswordFile(m_home.filePath(QStringLiteral("pgpass")));
    m_passwords->setKeyringEnabled(false);
}

void TestServerLogin::cleanup() {
    qunsetenv("PGPASSFILE");
    // The "server stopped" row kills the server; the next row or test needs it running again.
    if (!m_postgres.isRunning())
        QVERIFY(m_postgres.restart());
}

ServerOptions TestServerLogin::annasOptions(const QString& copyFolder) const {
    ServerOptions options;
    options.connection = m_postgres.connection(QStringLiteral("postgres"), QStringLiteral("anna"));
    options.planName = QStringLiteral("Anmeldung");
    options.offlineFolder = copyFolder;
    // Short on purpose: a wait of 800 ms leaves room for about eight attempts, should any be made.
    options.reconnectIntervalMs = 100;
    return options;
}

void TestServerLogin::aPasswordIsAskedForTakenAndKept() {
    QStringList asked;
    // Handed out one per question, in order: the first is refused, the second accepted. A third
    // question would find the list empty.
    QStringList answers{QStringLiteral("falsch"), Password};
    const PasswordAsking asking{*m_passwords, [&](const ServerLogin& login, const QString& why) {
                                    asked.append(login.user + u':' + why);
                                    return std::optional<QString>(answers.takeFirst());
                                }};
    RecordingMessages messages;
    QTemporaryDir folder;
    ServerPlanStore server(annasOptions());
    // Expected course: the server wants a password, "falsch" is refused, the question comes again
    // with that reason, and Password opens the plan.
    QVERIFY(openServerPlan(server, messages, &asking));
    QVERIFY(server.isOnline());
    QVERIFY(server.mayWrite());
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[0].startsWith(QStringLiteral("anna:Der Server verlangt ein Passwort")),
             qPrintable(asked[0]));
    QCOMPARE(asked[1], QStringLiteral("anna:Anmeldung abgelehnt: Passwort falsch"));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.errors.join(u'\n')));

    // Kept for the user, readable by the user only; the next start asks nothing.
    const PasswordFile file(m_home.filePath(QStringLiteral("pgpass")));
    // Looks the password up by the login taken from the connection, so an entry kept under another
    // login would not be found.
    QCOMPARE(file.read(serverLoginOf(server.options().connection)), std::optional(Password));
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // One bit for group or others is enough to fail. libpq on Unix ignores a password file that
    // others can access, so a looser mode would make the kept password useless to it.
    QCOMPARE(QFile::permissions(file.path()) & others, QFileDevice::Permissions());
    QVERIFY(QFile::permissions(file.path()) & QFile::ReadOwner);
    int askedAgain = 0;
    // Uses the same password store but has no answer to give, so the second start can succeed only
    // with what was kept.
    const PasswordAsking again{*m_passwords, [&](const ServerLogin&, const QString&) {
                                   ++askedAgain;
                                   return std::optional<QString>();
                               }};
    ServerPlanStore next(annasOptions());
    QVERIFY(openServerPlan(next, messages, &again));
    QVERIFY(next.isOnline());
    QCOMPARE(askedAgain, 0);
}

void TestServerLogin::aRefusedKeptPasswordIsForgottenAndNotRetried() {
    const ServerLogin login = serverLoginOf(annasOptions().connection);
    const PasswordFile file(m_home.filePath(QStringLiteral("pgpass")));
    // write() returns an error text, empty on success. The outdated password has to be in place
    // before the server is opened.
    QVERIFY(file.write(login, QStringLiteral("veraltet")).isEmpty());
    QStringList asked;
    const PasswordAsking asking{*m_passwords, [&](const ServerLogin&, const QString& why) {
                                    asked.append(why);
                                    return std::optional<QString>(); // the user cancels
                                }};
    RecordingMessages messages;
    QTemporaryDir folder;
    ServerPlanStore server(annasOptions());
    QVERIFY(!openServerPlan(server, messages, &asking));
    // The only question already says the password is wrong, not that one is required: the kept
    // password was tried first, and cancelling ended the login.
    QCOMPARE(asked, QStringList{QStringLiteral("Anmeldung abgelehnt: Passwort falsch")});
    QCOMPARE(server.lastFailure(), ServerFailure::PasswordWrong);
    QVERIFY(!server.lastFailureHeals());
    // The refused password is not offered again.
    QCOMPARE(file.read(login), std::nullopt);

    // Nothing tries again by itself: the server hears no further attempt.
    const auto attempts = [this] {
        // Counted in the server's own log, so an attempt the client does not report would still
        // show.
        return m_postgres.serverLog().count(QStringLiteral("password authentication failed"));
    };
    // Taken after the refused login, which has already left its own entries in the log; only
    // growth from here on counts.
    const qsizetype before = attempts();
    // qWait keeps the event loop running, so a reconnect timer would get its chance to fire.
    QTest::qWait(800);
    QCOMPARE(attempts(), before);
    QVERIFY(!server.isOnline());
}

void TestServerLogin::theStateLineGivesTheRealReason_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("stopServer");
    QTest::addColumn<QString>("reason");
    // Whether the failure is expected to pass by itself; it decides which of two phrases the state
    // line holds and whether the button for another server is hidden.
    QTest::addColumn<bool>("heals");
    QTest::newRow("wrong password")
        << QStringLiteral("falsch") << false
        << QStringLiteral("Anmeldung abgelehnt: Passwort falsch") << false;
    QTest::newRow("no password") << QString() << false
                                 << QStringLiteral("Der Server verlangt ein Passwort") << false;
    // The password is right here, so the reason can only come from the server being down.
    QTest::newRow("server stopped")
        << Password << true << QStringLiteral("Der Server ist nicht erreichbar") << true;
}

void TestServerLogin::theStateLineGivesTheRealReason() {
    QFETCH(QString, password);
    QFETCH(bool, stopServer);
    QFETCH(QString, reason);
    QFETCH(bool, heals);
    // A session that ended well left its copy of the plan.
    QTemporaryDir folder;
    const QString copyFolder = folder.filePath(QStringLiteral("kopie"));
    {
        ServerPlanStore earlier(annasOptions(copyFolder));
        earlier.setPassword(Password);
        // open() alone proves too little, since it also succeeds offline on a copy, as it does
        // further down. The block then ends this session before the server may be killed.
        QVERIFY2(earlier.open() && earlier.isOnline(), qPrintable(earlier.lastError()));
    }
    if (stopServer)
        QVERIFY(m_postgres.kill());

    RecordingMessages messages;
    ServerPlanStore server(annasOptions(copyFolder));
    // The "no password" row leaves the password unset instead of setting an empty one.
    if (!password.isEmpty())
        server.setPassword(password);
    // Called without a PasswordAsking, so nobody is asked for a password. It returns true although
    // the login fails, because the copy left by the earlier session can be shown; hence the
    // separate check of isOnline().
    QVERIFY(openServerPlan(server, messages));
    QVERIFY(!server.isOnline());
    PlanStore store(folder.filePath(QStringLiteral("korvelund")));
    SharedPlan shared(server, messages);
    // SharedPlan joins the server's plan to the local store first and to the window later, before
    // that is shown. The window is declared last, so it is destroyed before the objects it was
    // built on.
    store.setPersistence(&shared);
    const auto window = windowOn(store, messages);
    shared.attach(*window, folder.path());
    QVERIFY(showAndWaitForStartUp(*window));

    const QString state = serverStateLine(*window);
    QVERIFY2(state.contains(reason), qPrintable(state));
    // The copy's time is turned into local time and compared to the minute.
    QVERIFY2(state.contains(QStringLiteral("Kopie vom ") + server.copyTime().toLocalTime().toString(
                                                               QStringLiteral("dd.MM.yyyy HH:mm"))),
             qPrintable(state));
    // The two phrases exclude each other: for the stopped server the first must appear and the
    // second must not, for the password failures the reverse.
    QCOMPARE(state.contains(QStringLiteral("von selbst wiederhergestellt")), heals);
    QCOMPARE(state.contains(QStringLiteral("behebt sich nicht von selbst")), !heals);
    // What will not heal offers another server; what heals needs nothing.
    QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("btnOtherServer"))->isHidden(), heals);
    QVERIFY(window->windowTitle().contains(QStringLiteral("keine Verbindung, nur lesen")));
    // A state, not an error: no box.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.errors.join(u'\n')));
}

void TestServerLogin::aRememberedServerThatFailsOpensTheLocalPlan() {
    QTemporaryDir folder;
    RecordingMessages messages;
    ServerPlanStore server(annasOptions()); // no password, no copy
    // With neither a password nor a copy there is nothing to show, so opening fails here, unlike
    // in the test above.
    QVERIFY(!openServerPlan(server, messages));
    PlanStore store(folder.path());
    const auto window = windowOn(store, messages);
    // Called before the window is shown; the failed server is passed along, and its reason must
    // turn up in the state line.
    showLocalPlanInstead(*window, server, folder.path(), messages);
    QVERIFY(showAndWaitForStartUp(*window));
    const QString state = serverStateLine(*window);
    QVERIFY2(state.contains(QStringLiteral("„Anmeldung“ kann nicht geöffnet werden: Der Server "
                                           "verlangt ein Passwort")),
             qPrintable(state));
    QVERIFY2(state.contains(QStringLiteral("lokale Plan")), qPrintable(state));
    // The local plan can be edited; another server can be chosen.
    QVERIFY(window->findChild<QPushButton*>(QStringLiteral("btnNewOrder"))->isEnabled());
    auto* other = window->findChild<QPushButton*>(QStringLiteral("btnOtherServer"));
    QVERIFY(!other->isHidden());
    other->click();
    // Polls while events are processed, since the dialog need not exist yet when click() returns.
    QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("dlgSharedPlan")));
}

// Creates a full QApplication, which the windows and buttons of these tests need.
QTEST_MAIN(TestServerLogin)
#include "tst_serverlogin.moc"
