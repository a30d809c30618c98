// SERVER.INI read as the plan's files are: what QSettings wrote comes back
// exactly, whatever the connection string holds; a FIFO, a device, a folder,
// a link to somebody else's file or garbage in its place is named and
// leaves the choice unset, without blocking.
#include "connectionstring.h"
#include "serverchoice.h"
#include "systemerrortext.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace korvelund;

// Puts a file or something else at serverChoicePath in a temporary folder and checks what
// readServerChoice makes of it. Every row gets a folder of its own, so rows share no state. The
// first pair of slots expects values written by QSettings to come back, the second expects an
// unset choice whose problem text gives the path and the reason. Qt Test calls each test slot once
// per row of the _data slot named after it.
class TestServerChoice : public QObject {
    Q_OBJECT

private slots:
    void writtenByQSettingsReadsBack_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("plan");
        QTest::newRow("plain") << QStringLiteral("host=db dbname=plan user=anna")
                               << QStringLiteral("Plan");
        // A bare semicolon would start a comment and a bare comma would split the value into a
        // list, so QSettings puts such values in double quotes.
        QTest::newRow("quoted by QSettings")
            << QStringLiteral("host=db port=5432 dbname='a b'; x,y")
            << QStringLiteral("Halle 2, Süd");
        // The blank at the front of the plan name survives in the file only because of quoting;
        // readServerChoice then trims it, so " führend" is expected as "führend".
        QTest::newRow("escapes") << QStringLiteral("host=db \"q\" \\ \t end ")
                                 << QStringLiteral(" führend");
        // QSettings writes \x01 as a hex escape of no fixed length, so the digit 1 after it must
        // not be taken for part of it. The C++ literal is split for the same reason. A leading @
        // marks typed values in QSettings and is therefore written doubled.
        QTest::newRow("control bytes and digits after them")
            << QStringLiteral("host=db\x01") + QStringLiteral("1b\x7f") << QStringLiteral("@Halle");
        QTest::newRow("URI") << QStringLiteral(
                                    "postgresql://anna@db.example:5433/plan?sslmode=require")
                             << QStringLiteral("Plan Ä");
    }
    void writtenByQSettingsReadsBack() {
        QFETCH(QString, connection);
        QFETCH(QString, plan);
        QTemporaryDir dir;
        {
            // The destructor at the end of this block writes the file; without the block the raw
            // read below could come too early.
            QSettings file(serverChoicePath(dir.path()), QSettings::IniFormat);
            file.setValue(QStringLiteral("Server/Verbindung"), connection);
            file.setValue(QStringLiteral("Server/Plan"), plan);
        }
        // As QSettings itself reads the file back, the way the program read it before.
        const QSettings reference(serverChoicePath(dir.path()), QSettings::IniFormat);
        const QString storedConnection =
            reference.value(QStringLiteral("Server/Verbindung")).toString();
        const QString storedPlan = reference.value(QStringLiteral("Server/Plan")).toString();
        // If QSettings did not return its own values, the test would stop here, before the reader
        // is judged.
        QCOMPARE(storedConnection, connection);
        QCOMPARE(storedPlan, plan);
        QFile file(serverChoicePath(dir.path()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            // Only the first '=' ends the key; later ones, as in host=db, belong to the value. A
            // line without '=' gives -1 + 1 = 0 and stays whole, which does no harm because
            // neither prefix below matches it.
            const QString value = text.mid(text.indexOf(u'=') + 1).trimmed();
            if (text.startsWith(QStringLiteral("Verbindung=")))
                QCOMPARE(unescapedIniValue(value), connection);
            else if (text.startsWith(QStringLiteral("Plan=")))
                QCOMPARE(unescapedIniValue(value), plan);
        }

        const ServerChoice read = readServerChoice(dir.path());
        QCOMPARE(read.problem, QString());
        // The connection is expected without its secrets, not as stored.
        QCOMPARE(read.connection, withoutSecrets(storedConnection));
        QCOMPARE(read.planName, storedPlan.trimmed());
    }

    void notAChoice_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("FIFO") << QStringLiteral("fifo")
                              << QStringLiteral("es ist eine FIFO (benannte Pipe), keine "
                                                "gewöhnliche Datei");
        QTest::newRow("device") << QStringLiteral("device")
                                << QStringLiteral("es ist ein Gerät, keine gewöhnliche Datei");
        QTest::newRow("folder") << QStringLiteral("folder") << systemErrorText(EISDIR);
        // %1 takes the path of the link's target, known only once the temporary folder exists.
        QTest::newRow("link to a system file")
            << QStringLiteral("passwd")
            << QStringLiteral("(ein Verweis auf %1) enthält keine "
                              "Serverwahl von Korvelund");
        QTest::newRow("garbage") << QStringLiteral("garbage")
                                 << QStringLiteral("enthält keine Serverwahl von Korvelund");
        QTest::newRow("too large")
            << QStringLiteral("large") << QStringLiteral("sie ist größer als 65536 Bytes");
    }
    void notAChoice() {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = serverChoicePath(dir.path());
        const QString passwd = dir.filePath(QStringLiteral("passwd"));
        // True only if the file opened and took every byte; the QFile is closed on return, so the
        // content is on disk before it is read.
        const auto write = [](const QString& to, const QByteArray& bytes) {
            QFile file(to);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        // A plain open of a FIFO waits for a writer, which never comes here, and /dev/zero never
        // ends, so a careless reader would hang. The garbage needs its explicit length 5 because
        // it begins with a NUL. The last case starts with a valid Verbindung entry and passes the
        // limit of 65536 with 70000 filler bytes, so its size is what must rule it out.
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == u"folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == u"passwd")
            QVERIFY(write(passwd, "root:x:0:0:root:/root:/bin/bash\n") &&
                    QFile::link(passwd, path));
        else if (kind == u"garbage")
            QVERIFY(write(path, QByteArray("\x00\xff\x01[[", 5)));
        else
            QVERIFY(write(path, "[Server]\nVerbindung=host=db\n; " + QByteArray(70000, 'x')));
        const ServerChoice read = readServerChoice(dir.path());
        QVERIFY(!read.isSet());
        // Rows without %1 pass through arg() unchanged, apart from a warning Qt logs.
        QVERIFY2(read.problem.contains(told.arg(passwd)), qPrintable(read.problem));
        QVERIFY2(read.problem.contains(path), qPrintable(read.problem));
    }
};

QTEST_GUILESS_MAIN(TestServerChoice)
#include "tst_serverchoice.moc"
