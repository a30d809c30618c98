// The program started as a process, through main() to its idle window
// (offscreen, quitting once idle): on the local plan of a new folder and on a
// plan of a throw-away PostgreSQL cluster. The in-process window tests build
// the window themselves; these take the program's own way there.
#include "serverplanstore.h"
#include "testpostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

struct Run {
    int exitCode = -1; // -1: it did not end by itself within a minute
    QString err;
};

// The window, German, quitting once it is shown, started and painted.
Run runWindow(const QStringList& arguments, const QString& configHome) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
    environment.insert(QStringLiteral("KORVELUND_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KORVELUND_BINARY), arguments);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QString describe(const Run& run) {
    return QStringLiteral("exit %1, stderr: %2").arg(run.exitCode).arg(run.err);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    QString folder(const QString& name) const {
        const QString path = m_home.filePath(name);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    // A first start in an empty folder saves the sample orders and ends
    // normally once idle.
    void localPlanWindow() {
        const QString plan = folder(QStringLiteral("local"));
        const Run run = runWindow({QStringLiteral("--config-dir"), plan}, m_home.path());
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        const QByteArray orders = readAll(plan + QStringLiteral("/ORDERS.TXT"));
        QVERIFY2(orders.contains("Maschine 1|Schlumpfrümpfe ("), orders.constData());
    }

    // --server and --plan: the first start writes the sample plan onto the
    // server, and the choice is remembered in the folder.
    void serverPlanWindow() {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            QSKIP("Qt's PostgreSQL driver is missing (libqt6sql6-psql)");
        TestPostgres postgres;
        QString whyNot;
        if (!postgres.start(&whyNot))
            QSKIP(qPrintable(whyNot));
        const QString plan = folder(QStringLiteral("shared"));
        const Run run =
            runWindow({QStringLiteral("--server"), postgres.connection(), QStringLiteral("--plan"),
                       QStringLiteral("Halle"), QStringLiteral("--config-dir"), plan},
                      m_home.path());
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));

        ServerOptions options;
        options.connection = postgres.connection();
        options.planName = QStringLiteral("Halle");
        ServerPlanStore server(options);
        QVERIFY2(server.open(), qPrintable(server.lastError()));
        QVERIFY(server.plan().version > 0);
        QVERIFY(server.plan().table.cell(0, 1).contains("Schlumpfrümpfe"));
        QVERIFY(QFileInfo::exists(plan + QStringLiteral("/SERVER.INI")));
        // The window saved to the server, not into the folder's files.
        QVERIFY(!QFileInfo::exists(plan + QStringLiteral("/ORDERS.TXT")));
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
