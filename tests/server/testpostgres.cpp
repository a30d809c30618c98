/*
 * Runs a throw-away PostgreSQL server in a temporary folder for the tests. start() finds the
 * programs, creates the folder and the cluster and leaves the launch to startServer(), which
 * restart() uses again on the same data. The commands go through run(), which relies on the
 * program folder, the temporary folder and the choice of user that start() has set, so start()
 * must come first. m_running records whether a server is left for the destructor to stop.
 */
#include "testpostgres.h"

#include <QDir>
#include <QProcess>
#include <QVersionNumber>
#include <pwd.h>
#include <unistd.h>

namespace korvelund::test {

namespace {

constexpr int Port = 5432; // only names the socket file in our own folder

// The newest /usr/lib/postgresql/N/bin holding initdb and pg_ctl.
QString findBinDir() {
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    // Versions are compared as numbers, so 16 beats 9.6, which a text comparison would get wrong.
    // A folder whose name is no number gives a null version, which is never greater than
    // bestVersion and so is passed over.
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = root.filePath(entry + QStringLiteral("/bin"));
        const QVersionNumber version = QVersionNumber::fromString(entry);
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
            QFileInfo::exists(bin + QStringLiteral("/pg_ctl")) && version > bestVersion) {
            best = bin;
            bestVersion = version;
        }
    }
    return best;
}

} // namespace

// The body runs before the members are destroyed, so the server has been told to stop before its
// folder is deleted.
TestPostgres::~TestPostgres() {
    if (m_running)
        kill();
}

bool TestPostgres::run(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server's user may not enter the folder the tests run in.
    process.setWorkingDirectory(m_dir->path());
    if (m_asPostgresUser)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), m_binDir + u'/' + program} +
                          arguments);
    else
        process.start(m_binDir + u'/' + program, arguments);
    // False after 60 seconds or if the program could not be started. Success also needs a normal
    // exit with code 0.
    const bool finished = process.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TestPostgres::start(QString* whyNot) {
    m_binDir = findBinDir();
    if (m_binDir.isEmpty()) {
        *whyNot = QStringLiteral("PostgreSQL is not installed (no initdb under "
                                 "/usr/lib/postgresql/*/bin); scripts/install-deps.sh installs it");
        return false;
    }
    // A short path: the socket's path must stay under about 100 bytes.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/korvpg-XXXXXX"));
    if (!m_dir->isValid()) {
        *whyNot = QStringLiteral("no temporary folder");
        return false;
    }
    // initdb and the server refuse to run as root, so run() then switches to the user postgres.
    // The temporary folder is open to its owner alone and must be handed over before the first
    // command.
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) {
            *whyNot = QStringLiteral("running as root, and there is no user 'postgres' to run "
                                     "the server as");
            return false;
        }
        m_asPostgresUser = true;
        if (chown(QFile::encodeName(m_dir->path()).constData(), user->pw_uid, user->pw_gid) != 0) {
            *whyNot = QStringLiteral("cannot hand the temporary folder to 'postgres'");
            return false;
        }
    }
    QString output;
    // The superuser is named postgres whoever runs the tests, which is the name connection() and
    // createDatabase() use.
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("--no-sync"), QStringLiteral("-E"), QStringLiteral("UTF8")},
             &output)) {
        *whyNot = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    if (!startServer()) {
        *whyNot = QStringLiteral("the server did not start: ") + output;
        return false;
    }
    return true;
}

bool TestPostgres::startServer() {
    // No TCP port at all: the socket in our folder is the only way in.
    const QString options = QStringLiteral("-c listen_addresses='' -k %1 -p %2 -c fsync=off "
                                           "-c full_page_writes=off")
                                .arg(m_dir->path())
                                .arg(Port);
    // -w waits until the server accepts connections, so true means that a test can connect at
    // once. The options travel as one argument, which pg_ctl passes through a shell; there the two
    // quotes become an empty address list.
    m_running = run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")),
                     QStringLiteral("-l"), m_dir->filePath(QStringLiteral("server.log")),
                     QStringLiteral("-w"), QStringLiteral("-o"), options, QStringLiteral("start")});
    return m_running;
}

// An immediate stop skips the shutdown checkpoint, as in a crash, so the next start goes through
// recovery.
bool TestPostgres::kill() {
    const bool stopped =
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    // If stopping failed, the flag stays true and the destructor tries once more.
    m_running = !stopped;
    return stopped;
}

// The data folder is kept, so databases made before kill() are there again.
bool TestPostgres::restart() {
    return startServer();
}

QString TestPostgres::connection(const QString& database) const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=postgres")
        .arg(m_dir->path())
        .arg(Port)
        .arg(database);
}

bool TestPostgres::createDatabase(const QString& name) {
    QString output;
    // A host that begins with a slash is taken as the folder of the socket.
    return run(QStringLiteral("createdb"),
               {QStringLiteral("-h"), m_dir->path(), QStringLiteral("-p"), QString::number(Port),
                QStringLiteral("-U"), QStringLiteral("postgres"), name},
               &output);
}

} // namespace korvelund::test
