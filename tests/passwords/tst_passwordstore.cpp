// A kept server password: libpq's password file written so that libpq reads
// it (checked by logging in to a throw-away PostgreSQL cluster with it), other
// lines left as they were, no link written through, and the file used when no
// keyring answers.
#include "passwordfile.h"
#include "passwordstore.h"
#include "sqlhelpers.h"
#include "testfiles.h"
#include "testpostgres.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

// The tests share one temporary folder but use a different file name in it, so lines written by
// one cannot turn up in another. The server is started once for the whole class because setting up
// a cluster is slow.
class TestPasswordStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void libpqLogsInWithWhatIsWritten_data();
    void libpqLogsInWithWhatIsWritten();
    void otherLinesStayByteForByte();
    void aLinkIsNotWrittenThrough();
    void withoutAKeyringThePasswordFileKeepsIt();

private:
    TestPostgres m_server;
    // Set once in initTestCase(). While false, the checks of the file itself still run and the
    // login part is skipped.
    bool m_serverUp = false;
    QTemporaryDir m_dir;
};

// A server that does not start gives a warning, not a failure, so the file tests also run on a
// machine without PostgreSQL.
void TestPasswordStore::initTestCase() {
    QVERIFY(m_dir.isValid());
    QString whyNot;
    m_serverUp = startForQtDriver(m_server, &whyNot);
    if (!m_serverUp)
        qWarning("no PostgreSQL for the login check: %s", qPrintable(whyNot));
}

void TestPasswordStore::libpqLogsInWithWhatIsWritten_data() {
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << QStringLiteral("geheim7");
    QTest::newRow("blank") << QStringLiteral("Werk geheim7");
    QTest::newRow("colon and backslash") << QStringLiteral("a:b\\c:\\");
    QTest::newRow("umlauts, quotes") << QStringLiteral("Grüße 'x' \"y\"");
}

void TestPasswordStore::libpqLogsInWithWhatIsWritten() {
    QFETCH(QString, password);
    // The row's name is part of the file name, so every row begins with a file that does not exist
    // yet.
    const QString path = m_dir.filePath(QStringLiteral("pgpass-%1").arg(QTest::currentDataTag()));
    const PasswordFile file(path);
    // libpq compares the host field with the host it was given, which for a socket connection is
    // the folder of the socket. Without a server any host name will do, as the entry is then just
    // written and read back.
    const ServerLogin login{m_serverUp ? m_server.folder() : QStringLiteral("localhost"),
                            QStringLiteral("5432"), QStringLiteral("postgres"),
                            QStringLiteral("werkstatt")};
    // An empty text means success; otherwise write() returns the error message.
    QCOMPARE(file.write(login, password), QString());
    // libpq ignores a password file that group or others may access, so the mode matters as much
    // as the content.
    QCOMPARE(modeOf(path), 0600u);
    QCOMPARE(file.read(login), std::optional<QString>(password));
    // A login that differs in the user alone finds nothing, and nothing is nullopt, not an empty
    // password.
    QCOMPARE(file.read(ServerLogin{login.host, login.port, login.database, QStringLiteral("x")}),
             std::nullopt);

    if (!m_serverUp)
        QSKIP("PostgreSQL is not installed: the file is not tried with libpq");
    // Roles belong to the whole cluster and stay after a row has finished, so each row needs its
    // own: werkstatt1, werkstatt2 and so on. A fixed name would make the second CREATE ROLE fail.
    static int role = 0;
    const QString user = QStringLiteral("werkstatt%1").arg(++role);
    // Inside an SQL literal a single quote is written twice: 'x' becomes ''x''. The two-argument
    // arg() below fills both places in one pass, so a percent sign in the password would not be
    // taken for a placeholder.
    QString quoted = password;
    quoted.replace(u'\'', QStringLiteral("''"));
    QString created;
    QVERIFY2(executeSql(m_server.connection(),
                        QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(user, quoted),
                        &created),
             qPrintable(created));
    const ServerLogin ours{m_server.folder(), QStringLiteral("5432"), QStringLiteral("postgres"),
                           user};
    // This adds a second entry to the same file, so libpq has to pick the line by its user.
    QCOMPARE(file.write(ours, password), QString());
    // libpq finds the password in the file by itself.
    qputenv("PGPASSFILE", QFile::encodeName(path));
    // Both results live outside the block because the connection object must be gone before they
    // are checked.
    bool opened = false;
    QString error;
    {
        // The block ends the life of db before removeDatabase(); Qt warns that a connection is
        // still in use when a QSqlDatabase for it exists at that moment.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("login"));
        db.setConnectOptions(m_server.connection(QStringLiteral("postgres"), user));
        opened = db.open();
        error = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("login"));
    qunsetenv("PGPASSFILE");
    // Checked last because a failing QVERIFY2 returns at once, which would leave PGPASSFILE set
    // and the connection registered for the next row.
    QVERIFY2(opened, qPrintable(error));
}

void TestPasswordStore::otherLinesStayByteForByte() {
    const QString path = m_dir.filePath(QStringLiteral("pgpass-other"));
    // Four kinds of line: a comment ending in CR LF, a wildcard line with an escaped colon, the
    // entry to be replaced, and one that differs from it in the port alone.
    const QByteArray others = "# Werkstatt\r\n"
                              "*:*:*:admin:admin\\:pw\n"
                              "server:5432:korvelund:werkstatt:alt\n"
                              "server:5433:korvelund:werkstatt:anderer Port\n";
    QVERIFY(writeBytes(path, others));
    const PasswordFile file(path);
    const ServerLogin login{QStringLiteral("server"), QStringLiteral("5432"),
                            QStringLiteral("korvelund"), QStringLiteral("werkstatt")};
    QCOMPARE(file.read(login), std::optional<QString>(QStringLiteral("alt")));
    // A wildcard line matches as libpq matches it.
    QCOMPARE(file.read(ServerLogin{QStringLiteral("h"), QStringLiteral("1"), QStringLiteral("d"),
                                   QStringLiteral("admin")}),
             std::optional<QString>(QStringLiteral("admin:pw")));

    // The old entry goes and the new one is appended: "alt" stood third, "neu" now stands last,
    // after the line for port 5433. The CR LF of the comment must survive too.
    QCOMPARE(file.write(login, QStringLiteral("neu")), QString());
    QCOMPARE(readBytes(path), QByteArray("# Werkstatt\r\n"
                                         "*:*:*:admin:admin\\:pw\n"
                                         "server:5433:korvelund:werkstatt:anderer Port\n"
                                         "server:5432:korvelund:werkstatt:neu\n"));
    QCOMPARE(modeOf(path), 0600u);
    QCOMPARE(file.remove(login), QString());
    QCOMPARE(readBytes(path), QByteArray("# Werkstatt\r\n"
                                         "*:*:*:admin:admin\\:pw\n"
                                         "server:5433:korvelund:werkstatt:anderer Port\n"));
    // The remaining lines do not match: the wildcard line is for the user admin, the other one for
    // port 5433.
    QCOMPARE(file.read(login), std::nullopt);
}

void TestPasswordStore::aLinkIsNotWrittenThrough() {
    const QString target = m_dir.filePath(QStringLiteral("fremd.txt"));
    QVERIFY(writeBytes(target, "nicht anfassen\n"));
    const QString link = m_dir.filePath(QStringLiteral("pgpass-link"));
    QVERIFY(QFile::link(target, link));
    const QString error =
        PasswordFile(link).write(ServerLogin{QStringLiteral("h"), QStringLiteral("1"),
                                             QStringLiteral("d"), QStringLiteral("u")},
                                 QStringLiteral("pw"));
    // The refusal must name its reason; an error of another kind, such as a missing folder, would
    // not prove that the link was noticed.
    QVERIFY2(error.contains(QStringLiteral("keine gewöhnliche Datei")), qPrintable(error));
    QCOMPARE(readBytes(target), QByteArray("nicht anfassen\n"));
    // The link itself must also remain, not be replaced by a regular file of the same name.
    QVERIFY(QFileInfo(link).isSymLink());
}

void TestPasswordStore::withoutAKeyringThePasswordFileKeepsIt() {
    const QString path = m_dir.filePath(QStringLiteral("pgpass-store"));
    PasswordStore store;
    store.setPasswordFile(path);
    store.setKeyringEnabled(true); // there is none to answer in this test
    const ServerLogin login{QStringLiteral("server"), QStringLiteral("5432"),
                            QStringLiteral("korvelund"), QStringLiteral("anna")};
    // The starting values are the opposite of what is expected, so the checks below cannot pass
    // unless the callback has really set them.
    bool written = false;
    PasswordStore::Place place = PasswordStore::Place::Keyring;
    QString error = QStringLiteral("not called");
    store.write(login, QStringLiteral("Werk geheim7"),
                [&](const QString& e, PasswordStore::Place p) {
                    written = true;
                    error = e;
                    place = p;
                });
    // The answer may come through the event loop, which this macro keeps running for up to ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(written, 10000);
    QCOMPARE(error, QString());
    QCOMPARE(place, PasswordStore::Place::PasswordFile);
    QCOMPARE(modeOf(path), 0600u);

    // Two levels: the outer optional tells whether the callback has run, the inner one whether a
    // password was found. With a single level, "no answer yet" and "no password" would look the
    // same.
    std::optional<std::optional<QString>> read;
    store.read(login, [&](std::optional<QString> password) { read = password; });
    QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 10000);
    QCOMPARE(*read, std::optional<QString>(QStringLiteral("Werk geheim7")));

    bool removed = false;
    store.remove(login, [&](const QString& e) {
        removed = true;
        error = e;
    });
    QTRY_VERIFY_WITH_TIMEOUT(removed, 10000);
    QCOMPARE(error, QString());
    // Reads the file directly, without the store, to show that the entry is gone from the file
    // itself.
    QCOMPARE(store.passwordFile().read(login), std::nullopt);
}

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"
