// Qt's SQL and printing libraries, and the module of the program that uses
// them, are loaded only when one of its parts is used. Run as the real
// program: a start on the local plan loads neither; the export and a plan on
// a server load the module from beside the program; a program whose module
// is missing says so in German and ends.
#include "commandline.h"
#include "serverplanstore.h"
#include "sqlhelpers.h"
#include "testfiles.h"
#include "testpostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

struct Run {
    int exitCode = -1; // -1: it did not end by itself within a minute
    QString err;
    QStringList loaded; // the shared objects the dynamic linker loaded
};

QString moduleFile() {
    return QFileInfo(QStringLiteral(KORVELUND_MODULE)).fileName();
}

// The program, offscreen, German, quitting once its window is idle, with the
// dynamic linker telling every object it loads.
Run runProgram(const QString& program, const QStringList& arguments, const QString& configHome) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("KORVELUND_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    static const QRegularExpression loadedFile(QStringLiteral("file=(\\S+) \\[\\d+\\];"));
    QStringList said;
    for (const QString& line : err.split(u'\n')) {
        const QRegularExpressionMatch match = loadedFile.match(line);
        if (match.hasMatch())
            result.loaded << QFileInfo(match.captured(1)).fileName();
        else if (!line.contains(QStringLiteral("file=")) && !line.trimmed().isEmpty() &&
                 !QRegularExpression(QStringLiteral("^\\s*\\d+:")).match(line).hasMatch())
            said << line;
    }
    result.err = said.join(u'\n');
    return result;
}

bool loadedAny(const Run& run, const QString& name) {
    for (const QString& file : run.loaded)
        if (file.startsWith(name))
            return true;
    return false;
}

QString describe(const Run& run) {
    return QStringLiteral("exit %1, stderr: %2; loaded: %3")
        .arg(run.exitCode)
        .arg(run.err, run.loaded.join(u' '));
}

const QByteArray OneOrder = "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n"
                            "Halle 1;Prüfstand;01.03.2027;;3;clRed\r\n";

} // namespace

class TestOnDemandModule : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    QString folder(const QString& name) const {
        const QString path = m_home.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        QVERIFY2(QFileInfo::exists(QStringLiteral(KORVELUND_MODULE)),
                 "the module is built beside the program");
    }

    // The window on the local plan: Qt's widgets, no SQL, no printing, no module.
    void localStartLoadsNeitherSqlNorPrinting() {
        const Run run = runProgram(
            QStringLiteral(KORVELUND_BINARY),
            {QStringLiteral("--config-dir"), folder(QStringLiteral("local"))}, m_home.path());
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        QVERIFY2(loadedAny(run, QStringLiteral("libQt6Widgets")), qPrintable(describe(run)));
        for (const QString& name :
             {QStringLiteral("libQt6Sql"), QStringLiteral("libQt6PrintSupport"),
              QStringLiteral("libqt6keychain"), moduleFile()})
            QVERIFY2(!loadedAny(run, name), qPrintable(name + u' ' + describe(run)));
        QVERIFY(QFileInfo::exists(folder(QStringLiteral("local")) + QStringLiteral("/ORDERS.TXT")));
    }

    // The command line's work loads the module beside the program, and the
    // module brings Qt's SQL library; the plan read back is the one written.
    void commandLineLoadsTheModule() {
        const QString plan = folder(QStringLiteral("cli"));
        const QString csv = m_home.filePath(QStringLiteral("in.csv"));
        QVERIFY(writeBytes(csv, OneOrder));
        const Run imported =
            runProgram(QStringLiteral(KORVELUND_BINARY),
                       {QStringLiteral("--import-csv"), csv, QStringLiteral("--config-dir"), plan},
                       m_home.path());
        QVERIFY2(imported.exitCode == 0, qPrintable(describe(imported)));
        QVERIFY2(loadedAny(imported, moduleFile()), qPrintable(describe(imported)));
        QVERIFY2(loadedAny(imported, QStringLiteral("libQt6Sql")), qPrintable(describe(imported)));

        const QString out = m_home.filePath(QStringLiteral("out.csv"));
        const Run exported = runProgram(
            QStringLiteral(KORVELUND_BINARY),
            {QStringLiteral("--export"), out, QStringLiteral("--config-dir"), plan}, m_home.path());
        QVERIFY2(exported.exitCode == 0, qPrintable(describe(exported)));
        QVERIFY(readBytes(out).contains("Halle 1;Prüfstand;01.03.2027;03.03.2027;3;"));
    }

    // A window on a server plan opens it through the module: the first start
    // writes the sample plan onto the server.
    void serverPlanOpensThroughTheModule() {
        TestPostgres postgres;
        QString whyNot;
        if (!startForQtDriver(postgres, &whyNot))
            QSKIP(qPrintable(whyNot));
        const Run run =
            runProgram(QStringLiteral(KORVELUND_BINARY),
                       {QStringLiteral("--server"), postgres.connection(), QStringLiteral("--plan"),
                        QStringLiteral("Halle"), QStringLiteral("--config-dir"),
                        folder(QStringLiteral("shared"))},
                       m_home.path());
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        QVERIFY2(loadedAny(run, moduleFile()), qPrintable(describe(run)));

        ServerOptions options;
        options.connection = postgres.connection();
        options.planName = QStringLiteral("Halle");
        ServerPlanStore server(options);
        QVERIFY2(server.open(), qPrintable(server.lastError()));
        QVERIFY(server.plan().version > 0);
        QVERIFY(!server.plan().table.cell(0, 1).isEmpty());
    }

    // Without its module the program says what is missing and ends; it
    // writes nothing.
    void missingModuleIsToldInGerman_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("export") << QStringList{QStringLiteral("--export"),
                                               m_home.filePath(QStringLiteral("nothing.pdf"))};
        QTest::newRow("import") << QStringList{QStringLiteral("--import-csv"),
                                               m_home.filePath(QStringLiteral("in.csv"))};
        QTest::newRow("history") << QStringList{QStringLiteral("--history")};
    }

    void missingModuleIsToldInGerman() {
        QFETCH(QStringList, arguments);
        QTemporaryDir alone;
        const QString program = alone.filePath(QStringLiteral("korvelund"));
        QVERIFY(QFile::copy(QStringLiteral(KORVELUND_BINARY), program));
        const QString plan = folder(QStringLiteral("untouched"));
        QVERIFY(writeBytes(plan + QStringLiteral("/ORDERS.TXT"), "\r\n"));
        QVERIFY(writeBytes(m_home.filePath(QStringLiteral("in.csv")), OneOrder));
        const Run run =
            runProgram(program, arguments << QStringLiteral("--config-dir") << plan, m_home.path());
        QVERIFY2(run.exitCode == ExitMissingPart, qPrintable(describe(run)));
        QVERIFY2(run.err.contains(QStringLiteral("Der Programmteil für Server, Drucken und "
                                                 "Verlauf (%1) fehlt")
                                      .arg(moduleFile())),
                 qPrintable(describe(run)));
        QVERIFY(!loadedAny(run, QStringLiteral("libQt6Sql")));
        QVERIFY(!QFileInfo::exists(m_home.filePath(QStringLiteral("nothing.pdf"))));
        QCOMPARE(readBytes(plan + QStringLiteral("/ORDERS.TXT")), QByteArray("\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestOnDemandModule)
#include "tst_ondemandmodule.moc"
