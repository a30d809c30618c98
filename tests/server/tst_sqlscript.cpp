// The tests' SQL files run as psql runs them: one statement after the
// other, and the first that fails is told, with its number and line, not
// passed over.
#include "sqlhelpers.h"
#include "testpostgres.h"

#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

// Tests two helpers: scriptStatements(), which splits a script's text, and executeSqlFile(), which
// runs a file on a real PostgreSQL server. The splitting rows compare plain texts and line
// numbers. The running rows go through writeScript(), which puts each script into a temporary
// folder, and then count what reached the table. Qt Test calls initTestCase() before the other
// slots wherever it is declared, so a skip there skips the whole class. The running rows share one
// database and are kept apart by m_scripts, which numbers both the files and the tables.
class TestSqlScript : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsAtSemicolonsOutsideQuotesAndComments_data();
    void splitsAtSemicolonsOutsideQuotesAndComments();
    void initTestCase();
    void aFailingStatementIsTold_data();
    void aFailingStatementIsTold();

private:
    QString writeScript(const QString& text);

    TestPostgres m_server;
    QTemporaryDir m_dir;
    int m_scripts = 0;
};

void TestSqlScript::splitsAtSemicolonsOutsideQuotesAndComments_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QList<int>>("lines");
    // The closing semicolon and the line break between statements belong to neither text, and the
    // last semicolon opens no empty third statement.
    QTest::newRow("two lines") << "SELECT 1;\nSELECT 2;" << QStringList{"SELECT 1", "SELECT 2"}
                               << QList<int>{1, 2};
    QTest::newRow("no semicolon at the end")
        << "SELECT 1;\n\nSELECT 2" << QStringList{"SELECT 1", "SELECT 2"} << QList<int>{1, 3};
    // The doubled quote in it''s; keeps the string open, so the semicolon after it does not split.
    QTest::newRow("a semicolon in a string")
        << "SELECT 'a;b', 'it''s;';SELECT 3;" << QStringList{"SELECT 'a;b', 'it''s;'", "SELECT 3"}
        << QList<int>{1, 1};
    // In SQL this reads E'\t\';x'. The backslash keeps the quote from closing the string;
    // otherwise the split would come before the x.
    QTest::newRow("an escaped quote in an E string")
        << "SELECT E'\\t\\';x';SELECT 4;" << QStringList{"SELECT E'\\t\\';x'", "SELECT 4"}
        << QList<int>{1, 1};
    QTest::newRow("a quoted name")
        << "SELECT 1 AS \"a;b\";SELECT 5;" << QStringList{"SELECT 1 AS \"a;b\"", "SELECT 5"}
        << QList<int>{1, 1};
    // A dollar-quoted body ends at its own tag only, so the $$ inside $body$ is plain text.
    QTest::newRow("function bodies")
        << "CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END $$ LANGUAGE plpgsql;\n"
           "DO $body$ BEGIN PERFORM 1; PERFORM '$$'; END $body$;"
        << QStringList{"CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END $$ LANGUAGE "
                       "plpgsql",
                       "DO $body$ BEGIN PERFORM 1; PERFORM '$$'; END $body$"}
        << QList<int>{1, 2};
    QTest::newRow("comments")
        << "-- one; two\nSELECT 1; /* three;\nfour */ SELECT 2;\n-- only a comment;\n;"
        << QStringList{"-- one; two\nSELECT 1", "/* three;\nfour */ SELECT 2"} << QList<int>{2, 3};
}

// Each statement whole, none split inside a quote or a comment, none made
// of nothing, each with the line its code starts on.
void TestSqlScript::splitsAtSemicolonsOutsideQuotesAndComments() {
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QFETCH(QList<int>, lines);
    QStringList texts;
    QList<int> starts;
    for (const ScriptStatement& statement : scriptStatements(script)) {
        texts << statement.text;
        starts << statement.line;
    }
    QCOMPARE(texts, statements);
    QCOMPARE(starts, lines);
}

void TestSqlScript::initTestCase() {
    QVERIFY(m_dir.isValid());
    QString whyNot;
    if (!startForQtDriver(m_server, &whyNot))
        QSKIP(qPrintable(whyNot));
    // aFailingStatementIsTold() connects to this database by the same name.
    QVERIFY(m_server.createDatabase(QStringLiteral("skripte")));
}

QString TestSqlScript::writeScript(const QString& text) {
    const QString path = m_dir.filePath(QStringLiteral("skript%1.sql").arg(++m_scripts));
    QFile file(path);
    // An empty path tells the caller that opening or writing failed. On return the QFile is
    // destroyed, which flushes and closes it before anyone reads the script.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return {};
    return path;
}

void TestSqlScript::aFailingStatementIsTold_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("failing"); // 0: none
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("rowsWritten");
    QTest::newRow("all of them run") << "CREATE TABLE %1 (n integer);\n"
                                        "INSERT INTO %1 VALUES (1);\nINSERT INTO %1 VALUES (2);"
                                     << 0 << 0 << 2;
    // No statement creates the _fehlt table, so the third fails. Had the fourth still run, the
    // count would be 2 and not 1.
    QTest::newRow("a later one fails")
        << "CREATE TABLE %1 (n integer);\nINSERT INTO %1 VALUES (1);\n"
           "INSERT INTO %1_fehlt VALUES (2);\nINSERT INTO %1 VALUES (3);"
        << 3 << 3 << 1;
    // The blank line sets the statement's number (3) apart from its line (4), so mixing up the two
    // would show.
    QTest::newRow("the last one fails") << "CREATE TABLE %1 (n integer);\n"
                                           "INSERT INTO %1 VALUES (1);\n\n"
                                           "INSERT INTO %1 VALUES ('keine Zahl');"
                                        << 3 << 4 << 1;
}

// A failing statement makes the file fail, names itself, and the ones after
// it do not run; those before it ran, as in psql.
void TestSqlScript::aFailingStatementIsTold() {
    QFETCH(QString, script);
    QFETCH(int, failing);
    QFETCH(int, line);
    QFETCH(int, rowsWritten);
    // Taken before writeScript() raises the counter, so table and file get the same number: t1
    // goes with skript1.sql. A new table for each row keeps CREATE TABLE from clashing with an
    // earlier row's.
    const QString table = QStringLiteral("t%1").arg(m_scripts + 1);
    const QString path = writeScript(script.arg(table));
    QVERIFY(!path.isEmpty());
    const QString connection = m_server.connection(QStringLiteral("skripte"));
    QString error;
    const bool ran = executeSqlFile(connection, path, &error);
    QCOMPARE(ran, failing == 0);
    if (failing != 0)
        QVERIFY2(error.contains(QStringLiteral("statement %1 (line %2)").arg(failing).arg(line)),
                 qPrintable(error));
    // Counted for failing scripts as well: the rows inserted before the failure must still be
    // there.
    QCOMPARE(queryNumber(connection, QStringLiteral("SELECT count(*) FROM %1").arg(table)),
             qint64(rowsWritten));
}

QTEST_GUILESS_MAIN(TestSqlScript)
#include "tst_sqlscript.moc"
