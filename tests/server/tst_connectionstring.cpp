// Reading a connection string (no secret survives in any of its forms, nor
// in any message) and reading libpq's failures into their German reasons: no
// server needed.
#include "connectionstring.h"
#include "serverfailure.h"

#include <QTest>

using namespace korvelund;

class TestConnectionString : public QObject {
    Q_OBJECT

private slots:
    void thePasswordNeverSurvives_data();
    void thePasswordNeverSurvives();
    void noMessageRepeatsASecret_data();
    void noMessageRepeatsASecret();
    void valuesAreReadAsLibpqReadsThem_data();
    void valuesAreReadAsLibpqReadsThem();
    void whatIsWrittenIsReadBackTheSame();
    void failuresAreReadIntoTheirReasons_data();
    void failuresAreReadIntoTheirReasons();
};

void TestConnectionString::thePasswordNeverSurvives_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("kept");

    QTest::newRow("plain") << "host=server password=geheim7 dbname=korvelund"
                           << "geheim7"
                           << "host=server dbname=korvelund";
    QTest::newRow("escaped blank") << "host=server password=Werk\\ geheim7 user=werkstatt"
                                   << "geheim7"
                                   << "host=server user=werkstatt";
    QTest::newRow("quoted with blank") << "password='a b' host=server"
                                       << "a b"
                                       << "host=server";
    QTest::newRow("quoted with quote") << "host=server password='it\\'s me' user=u"
                                       << "s me"
                                       << "host=server user=u";
    QTest::newRow("blanks around =") << "host=server password = geheim7"
                                     << "geheim7"
                                     << "host=server";
    QTest::newRow("other spelling") << "host=server PASSWORD=geheim7"
                                    << "geheim7"
                                    << "host=server";
    QTest::newRow("unterminated quote") << "host=server password='geheim7 user=u"
                                        << "geheim7"
                                        << "host=server";
    QTest::newRow("uri") << "postgresql://werkstatt:geheim7@server:5433/korvelund"
                         << "geheim7"
                         << "user=werkstatt host=server port=5433 dbname=korvelund";
    QTest::newRow("uri, escaped")
        << "postgres://werkstatt:ge%40heim7@server/korvelund?sslmode=require"
        << "heim7"
        << "user=werkstatt host=server dbname=korvelund sslmode=require";
    QTest::newRow("uri, raw @ in the password") << "postgresql://u:ge@heim7@server/db"
                                                << "heim7"
                                                << "user=u host=server dbname=db";
    QTest::newRow("uri, password parameter") << "postgresql://server/db?user=u&password=geheim7"
                                             << "geheim7"
                                             << "host=server dbname=db user=u";
    QTest::newRow("a blank in the password, not escaped")
        << "host=server password=Werk geheim7 user=u"
        << "geheim7"
        << "host=server";
    // libpq's other secrets, and every spelling of scheme and keys.
    QTest::newRow("sslpassword") << "host=server sslpassword=Schluessel9 sslkey=/k.key"
                                 << "Schluessel9"
                                 << "host=server sslkey=/k.key";
    QTest::newRow("sslpassword, other spelling") << "host=server SslPassword='a b c'"
                                                 << "a b c"
                                                 << "host=server";
    QTest::newRow("oauth client secret") << "host=server oauth_client_secret=xyz123"
                                         << "xyz123"
                                         << "host=server";
    QTest::newRow("uri in capitals") << "POSTGRESQL://anna:secret@server/korvelund"
                                     << "secret"
                                     << "user=anna host=server dbname=korvelund";
    QTest::newRow("uri, mixed case") << "PostgreS://anna:secret@server/korvelund"
                                     << "secret"
                                     << "user=anna host=server dbname=korvelund";
    QTest::newRow("uri, sslpassword parameter")
        << "postgresql://server/db?SSLPASSWORD=secret&sslmode=require"
        << "secret"
        << "host=server dbname=db sslmode=require";
    QTest::newRow("uri, parameter key escaped") << "postgresql://server/db?pass%77ord=secret"
                                                << "secret"
                                                << "host=server dbname=db";
}

void TestConnectionString::thePasswordNeverSurvives() {
    QFETCH(QString, connection);
    QFETCH(QString, secret);
    QFETCH(QString, kept);

    const ConnectionString parsed = ConnectionString::parse(connection);
    QVERIFY(parsed.hasSecret());
    const QStringList secrets = parsed.secrets();
    QVERIFY2(std::any_of(secrets.cbegin(), secrets.cend(),
                         [&](const QString& found) { return found.contains(secret); }),
             qPrintable(secrets.join(u'|')));
    const QString stored = withoutSecrets(connection);
    QVERIFY2(!stored.contains(secret), qPrintable(stored));
    QCOMPARE(stored, kept);
    QVERIFY(!ConnectionString::parse(stored).hasSecret());
}

void TestConnectionString::noMessageRepeatsASecret_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("message");

    // Messages as libpq or a parser might word them, quoting what it read.
    QTest::newRow("the whole uri quoted")
        << "POSTGRESQL://anna:s3cr3t@server/korvelund"
        << "missing \"=\" after \"POSTGRESQL://anna:s3cr3t@server/korvelund\" in connection "
           "info string";
    QTest::newRow("a uri whose password is short")
        << "postgresql://anna:ab@server/db"
        << "could not parse \"postgresql://anna:ab@server/db\"";
    QTest::newRow("a secret's blank not escaped") << "host=server Password=Werk geheim7"
                                                  << "nach „geheim7“ fehlt ein „=“";
    QTest::newRow("sslpassword echoed") << "host=server sslpassword=xyz"
                                        << "invalid value: sslpassword=xyz sslmode=foo";
    QTest::newRow("a secret of another string")
        << "host=server"
        << "connection to server failed: host=h password='x y z' user=u";
}

// Whatever a message quotes (the secret itself, anything that looks like
// one), it comes out without it.
void TestConnectionString::noMessageRepeatsASecret() {
    QFETCH(QString, connection);
    QFETCH(QString, message);
    const QString shown = hideSecrets(message, connection);
    for (const QString& secret :
         {QStringLiteral("s3cr3t"), QStringLiteral("geheim7"), QStringLiteral("xyz"),
          QStringLiteral("x y z"), QStringLiteral(":ab@")})
        QVERIFY2(!shown.contains(secret), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("•••")), qPrintable(shown));
}

void TestConnectionString::valuesAreReadAsLibpqReadsThem_data() {
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "host=server dbname=korvelund"
                           << "dbname"
                           << "korvelund";
    QTest::newRow("quoted") << "application_name='Halle 2'"
                            << "application_name"
                            << "Halle 2";
    QTest::newRow("backslash in quotes") << "dbname='a\\\\b'"
                                         << "dbname"
                                         << "a\\b";
    QTest::newRow("last one wins") << "user=a user=b"
                                   << "user"
                                   << "b";
    QTest::newRow("uri host list") << "postgresql://h1:1,h2:2/db"
                                   << "host"
                                   << "h1,h2";
    QTest::newRow("uri port list") << "postgresql://h1:1,h2:2/db"
                                   << "port"
                                   << "1,2";
    QTest::newRow("uri ipv6") << "postgresql://[::1]:5433/db"
                              << "host"
                              << "::1";
    QTest::newRow("uri percent") << "postgresql://server/Halle%202"
                                 << "dbname"
                                 << "Halle 2";
}

void TestConnectionString::valuesAreReadAsLibpqReadsThem() {
    QFETCH(QString, connection);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const ConnectionString parsed = ConnectionString::parse(connection);
    QCOMPARE(parsed.error(), QString());
    QCOMPARE(parsed.value(key), value);
    QVERIFY(!parsed.hasSecret());
}

void TestConnectionString::whatIsWrittenIsReadBackTheSame() {
    const QString connection = QStringLiteral(
        "host=server application_name='Halle \\'2\\'' sslrootcert='/a b/c\\\\d.crt'");
    const ConnectionString first = ConnectionString::parse(connection);
    const ConnectionString second = ConnectionString::parse(first.toStringWithoutSecrets());
    QCOMPARE(second.pairs(), first.pairs());
    QCOMPARE(second.value(QStringLiteral("application_name")), QStringLiteral("Halle '2'"));
    QCOMPARE(second.value(QStringLiteral("sslrootcert")), QStringLiteral("/a b/c\\d.crt"));
    QVERIFY(!ConnectionString::parse(QStringLiteral("host=a user")).error().isEmpty());
}

void TestConnectionString::failuresAreReadIntoTheirReasons_data() {
    QTest::addColumn<QString>("libpq");
    QTest::addColumn<ServerFailure>("failure");
    QTest::addColumn<QString>("start");

    QTest::newRow("wrong password")
        << "connection to server at \"db\" (10.0.0.2), port 5432 "
           "failed: FATAL:  password authentication failed for "
           "user \"werkstatt\""
        << ServerFailure::PasswordWrong << "Anmeldung abgelehnt: Passwort falsch";
    QTest::newRow("wrong password, German server")
        << "Verbindung zum Server auf »db« (10.0.0.2), Port 5432 fehlgeschlagen: FATAL:  "
           "Passwort-Authentifizierung für Benutzer »werkstatt« fehlgeschlagen"
        << ServerFailure::PasswordWrong << "Anmeldung abgelehnt: Passwort falsch";
    QTest::newRow("no password") << "connection to server on socket \"/tmp/.s.PGSQL.5432\" "
                                    "failed: fe_sendauth: no password supplied"
                                 << ServerFailure::PasswordRequired << "Der Server verlangt";
    QTest::newRow("untrusted certificate")
        << "connection to server at \"db\" (10.0.0.2), port 5432 failed: SSL error: "
           "certificate verify failed"
        << ServerFailure::SslRefused << "SSL abgelehnt: Das Zertifikat";
    QTest::newRow("name mismatch") << "server certificate for \"other\" does not match host "
                                      "name \"db\""
                                   << ServerFailure::SslRefused << "SSL abgelehnt: Das Zertifikat";
    QTest::newRow("no SSL on the server")
        << "server does not support SSL, but SSL was required" << ServerFailure::SslRefused
        << "SSL abgelehnt: Der Server bietet kein SSL";
    QTest::newRow("SSL required by the server")
        << "FATAL:  no pg_hba.conf entry for host \"10.0.0.3\", user \"u\", database \"d\", "
           "no encryption"
        << ServerFailure::SslRefused << "SSL abgelehnt: Der Server lässt nur";
    QTest::newRow("no hba line") << "FATAL:  no pg_hba.conf entry for host \"10.0.0.3\", user "
                                    "\"u\", database \"d\", SSL encryption"
                                 << ServerFailure::LoginRefused << "Anmeldung abgelehnt:";
    QTest::newRow("unknown role") << "FATAL:  role \"anna\" does not exist"
                                  << ServerFailure::LoginRefused << "Anmeldung abgelehnt:";
    QTest::newRow("bad option") << "invalid connection option \"hots\""
                                << ServerFailure::BadConnection << "Die Verbindungsangabe";
    QTest::newRow("refused") << "connection to server at \"db\" (10.0.0.2), port 5432 failed: "
                                "Connection refused\n\tIs the server running on that host?"
                             << ServerFailure::Unreachable << "Der Server ist nicht erreichbar";
    QTest::newRow("starting up") << "FATAL:  the database system is starting up"
                                 << ServerFailure::Unreachable << "Der Server ist nicht erreichbar";
    QTest::newRow("server died during SSL")
        << "SSL SYSCALL error: EOF detected" << ServerFailure::Unreachable
        << "Der Server ist nicht erreichbar";
}

void TestConnectionString::failuresAreReadIntoTheirReasons() {
    QFETCH(QString, libpq);
    QFETCH(ServerFailure, failure);
    QFETCH(QString, start);

    const ServerProblem problem = classifyConnectError(libpq);
    QCOMPARE(problem.failure, failure);
    QVERIFY2(problem.message.startsWith(start), qPrintable(problem.message));
    QCOMPARE(heals(problem.failure), failure == ServerFailure::Unreachable);
    // The reason is on one line, without libpq's lead-in.
    QVERIFY(!problem.message.contains(u'\n'));
    QVERIFY(!problem.message.contains(QStringLiteral("connection to server")));
}

QTEST_GUILESS_MAIN(TestConnectionString)
#include "tst_connectionstring.moc"
