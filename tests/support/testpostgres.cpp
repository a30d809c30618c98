/*
 * Runs a throw-away PostgreSQL cluster in a temporary folder by calling the server's own command
 * line tools. start() finds the tools, makes the folder, runs initdb, writes the configuration and
 * starts the server; startStandby() copies a running primary instead of the first setup. run()
 * carries out the tool calls, as the user postgres when the tests run as root. The folder, the TCP
 * port and the running flag are shared by the methods, so one of the two starts must come before
 * the calls that use the cluster.
 */
#include "testpostgres.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QVersionNumber>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvelund::test {

namespace {

constexpr int Port = 5432; // only names the socket file in our own folder

// The newest /usr/lib/postgresql/N/bin holding initdb and pg_ctl.
QString findBinDir() {
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QString best;
    QVersionNumber bestVersion;
    for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = root.filePath(entry + QStringLiteral("/bin"));
        const QVersionNumber version = QVersionNumber::fromString(entry);
        // Versions compare by number, so 16 beats 9.6, which would come last by name. An entry
        // that does not start with a number gives a null version, which is not greater than the
        // initial one, and is passed over.
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) &&
            QFileInfo::exists(bin + QStringLiteral("/pg_ctl")) && version > bestVersion) {
            best = bin;
            bestVersion = version;
        }
    }
    return best;
}

// A port on 127.0.0.1 that nothing listens on now (the system picks it).
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free one, and getsockname() reads back which it was. Closing
    // the socket frees it for the server; 0 is returned when a step fails.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

} // namespace

TestPostgres::~TestPostgres() {
    // The server has to stop before m_dir is destroyed and takes the data folder with it.
    if (m_running)
        kill();
}

bool TestPostgres::run(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    // Error texts land in `output` too, where the callers take them into their reason for failing.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server's user may not enter the folder the tests run in.
    process.setWorkingDirectory(m_dir->path());
    // The "--" ends runuser's own options, so that "-D" and the like reach the PostgreSQL tool.
    if (m_asPostgresUser)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), m_binDir + u'/' + program} +
                          arguments);
    else
        process.start(m_binDir + u'/' + program, arguments);
    const bool finished = process.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    // The exit code means something only after a normal exit, so a crash and a timeout are ruled
    // out as well.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TestPostgres::start(QString* whyNot, const Settings& settings) {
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
    // PostgreSQL's initdb and server refuse to run as root. The temporary folder is open to its
    // owner only, so it has to change hands before initdb runs in it as postgres.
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
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-A"),
              QStringLiteral("trust"), QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("--no-sync"), QStringLiteral("-E"), QStringLiteral("UTF8")},
             &output)) {
        *whyNot = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    // This belongs between initdb and the start: initdb wants an empty data folder and makes the
    // two configuration files, and the server reads them as it starts.
    if (!configure(settings, whyNot))
        return false;
    if (!startServer()) {
        *whyNot = QStringLiteral("the server did not start: ") + output;
        return false;
    }
    return true;
}

bool TestPostgres::configure(const Settings& settings, QString* whyNot) {
    const QString data = m_dir->filePath(QStringLiteral("data"));
    // The first line that fits a connection decides, so postgres gets in without a password and
    // other users need theirs. The replication line lets startStandby() copy this cluster. The
    // text replaces initdb's file, whose "trust" would otherwise hold for all local users.
    QByteArray hba = "local all postgres trust\n"
                     "local replication postgres trust\n"
                     "local all all scram-sha-256\n";
    QByteArray conf = "log_line_prefix = '%u: '\n"
                      "log_statement = 'mod'\n"
                      "lc_messages = 'C'\n"
                      "password_encryption = 'scram-sha-256'\n"
                      // In the cluster's own folder, not /dev/shm: a cluster a test
                      // kills leaves its segments behind, and they fill a small
                      // /dev/shm for whatever runs next.
                      "dynamic_shared_memory_type = mmap\n";
    if (settings.maxConnections > 0)
        conf += "max_connections = " + QByteArray::number(settings.maxConnections) + '\n';
    // When a setting occurs twice in postgresql.conf the last one counts, so this overrides the
    // 'mod' above.
    if (settings.logEveryStatement)
        conf += "log_statement = 'all'\n";
    if (settings.tcp) {
        m_tcpPort = freePort();
        conf += "listen_addresses = '127.0.0.1'\n";
        const bool ssl = !settings.sslCertFile.isEmpty() && !settings.sslKeyFile.isEmpty();
        // A hostssl line fits encrypted connections only, so with a certificate a plain TCP
        // connection finds no line and is refused.
        const QByteArray kind = ssl ? "hostssl" : "host";
        hba += kind + " all postgres 127.0.0.1/32 trust\n" + kind +
               " all all 127.0.0.1/32 scram-sha-256\n";
        if (ssl) {
            // The server reads its key only when no one else may.
            const QString cert = data + QStringLiteral("/server.crt");
            const QString key = data + QStringLiteral("/server.key");
            if (!QFile::copy(settings.sslCertFile, cert) ||
                !QFile::copy(settings.sslKeyFile, key)) {
                *whyNot = QStringLiteral("cannot copy the certificate into the cluster");
                return false;
            }
            // QFile::copy() takes over the permissions of the source, so a key that others may
            // read has to be narrowed here.
            QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
            // The copies belong to root at this point, and the server, running as postgres, could
            // not open a key that only its owner may read.
            if (m_asPostgresUser) {
                const passwd* user = getpwnam("postgres");
                for (const QString& path : {cert, key}) {
                    if (!user || chown(QFile::encodeName(path).constData(), user->pw_uid,
                                       user->pw_gid) != 0) {
                        *whyNot = QStringLiteral("cannot hand the certificate to 'postgres'");
                        return false;
                    }
                }
            }
            conf += "ssl = on\nssl_cert_file = 'server.crt'\nssl_key_file = 'server.key'\n";
        }
    }
    // Both files exist since initdb, so writing to them keeps their owner. The settings are
    // appended and so win over what initdb wrote; the access rules are replaced whole.
    if (!appendBytes(data + QStringLiteral("/postgresql.conf"), conf) ||
        !writeBytes(data + QStringLiteral("/pg_hba.conf"), hba)) {
        *whyNot = QStringLiteral("cannot configure the cluster");
        return false;
    }
    return true;
}

// Options on the command line override postgresql.conf. While m_tcpPort is 0, the empty
// listen_addresses therefore also overrides a TCP address in a file copied from a primary. Turning
// off fsync and full_page_writes saves time and risks data only when the whole system crashes;
// after kill() the server can still recover.
bool TestPostgres::startServer() {
    // No TCP port at all: the socket in our folder is the only way in.
    // No TCP port unless asked: then the socket in our folder is the only way in.
    const QString options =
        QStringLiteral("%1 -k %2 -p %3 -c fsync=off -c full_page_writes=off")
            .arg(m_tcpPort ? QString() : QStringLiteral("-c listen_addresses=''"))
            .arg(m_dir->path())
            .arg(m_tcpPort ? m_tcpPort : Port);
    // With -w, pg_ctl returns once the server accepts connections or the wait fails, so no caller
    // has to poll.
    m_running = run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")),
                     QStringLiteral("-l"), m_dir->filePath(QStringLiteral("server.log")),
                     QStringLiteral("-w"), QStringLiteral("-o"), options, QStringLiteral("start")});
    return m_running;
}

// The primary must be running. Its tools and user are taken over, since a physical copy runs only
// under the same major version. Both may use the same port number, as their socket files lie in
// different folders.
bool TestPostgres::startStandby(const TestPostgres& primary, QString* whyNot) {
    m_binDir = primary.m_binDir;
    m_asPostgresUser = primary.m_asPostgresUser;
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/korvpg-XXXXXX"));
    if (!m_dir->isValid()) {
        *whyNot = QStringLiteral("no temporary folder");
        return false;
    }
    if (m_asPostgresUser) {
        const passwd* user = getpwnam("postgres");
        if (!user ||
            chown(QFile::encodeName(m_dir->path()).constData(), user->pw_uid, user->pw_gid) != 0) {
            *whyNot = QStringLiteral("cannot hand the temporary folder to 'postgres'");
            return false;
        }
    }
    // "-c fast" makes the primary write its checkpoint at once; otherwise the copy could wait
    // minutes for a spread one.
    QString output;
    // -R: the copy starts as a standby that streams from the primary.
    if (!run(QStringLiteral("pg_basebackup"),
             {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-h"),
              primary.folder(), QStringLiteral("-p"), QString::number(primary.socketPort()),
              QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-R"),
              QStringLiteral("-X"), QStringLiteral("stream"), QStringLiteral("-c"),
              QStringLiteral("fast"), QStringLiteral("--no-sync")},
             &output)) {
        *whyNot = QStringLiteral("pg_basebackup failed: ") + output;
        return false;
    }
    if (!startServer()) {
        *whyNot = QStringLiteral("the standby did not start: ") + serverLog();
        return false;
    }
    return true;
}

// Works on a running standby only; -w holds the call until the promotion is complete, after which
// the server takes writes.
bool TestPostgres::promote() {
    return run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-w"),
                QStringLiteral("promote")});
}

// An immediate stop skips the final checkpoint, so the next start goes through crash recovery. The
// data folder stays for restart().
bool TestPostgres::kill() {
    const bool stopped =
        run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    // After a failed stop the flag stays set, so the destructor tries once more.
    m_running = !stopped;
    return stopped;
}

// Stops nothing itself, so kill() comes first. Port and folder are unchanged, and earlier
// connection strings stay valid.
bool TestPostgres::restart() {
    return startServer();
}

// The server has one port number for both ways in, and it is part of the socket file's name; with
// TCP on, the socket is therefore found under the TCP port.
int TestPostgres::socketPort() const {
    return m_tcpPort ? m_tcpPort : Port;
}

// A host that starts with a slash is taken by libpq as the folder of the Unix socket.
QString TestPostgres::connection(const QString& database, const QString& user) const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(m_dir->path())
        .arg(socketPort())
        .arg(database, user);
}

// Needs a cluster started with `tcp`. The address in hostaddr saves the name lookup, while the
// name in host is what a certificate is checked against.
QString TestPostgres::tcpConnection(const QString& database, const QString& user) const {
    return QStringLiteral("host=localhost hostaddr=127.0.0.1 port=%1 dbname=%2 user=%3")
        .arg(m_tcpPort)
        .arg(database, user);
}

QString TestPostgres::serverLog() const {
    return QString::fromUtf8(readBytes(m_dir->filePath(QStringLiteral("server.log"))));
}

QString TestPostgres::folder() const {
    return m_dir ? m_dir->path() : QString();
}

// The sum covers processes alive at the moment of the call: when a backend exits, its time drops
// out, so a later total can be smaller. It is 0 when there is no cluster or no pid file.
qint64 TestPostgres::cpuNanoseconds() const {
    if (!m_dir)
        return 0;
    // The first line of this file is the postmaster's process id.
    QFile pidFile(m_dir->filePath(QStringLiteral("data/postmaster.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray postmaster = pidFile.readLine().trimmed();
    // Each process's time on a CPU to the nanosecond (schedstat), for the
    // postmaster and every process it started (backends, helpers).
    const auto onCpu = [](const QString& pid) {
        QFile file(QStringLiteral("/proc/%1/schedstat").arg(pid));
        // The first number in schedstat is the time spent on a CPU; a process that has just gone
        // counts as 0.
        return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toLongLong() : 0;
    };
    qint64 total = onCpu(QString::fromLatin1(postmaster));
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "PID (NAME) STATE PPID ...": the name may hold spaces and brackets.
        const QByteArray line = stat.readAll();
        // For "812 (postgres) S 640 ..." the cut after the last bracket leaves "S 640 ...", so
        // field 1 is the parent, 640. Backends and helpers are direct children of the postmaster,
        // so one level is enough.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1) == postmaster)
            total += onCpu(pid);
    }
    return total;
}

// Goes in through the socket as postgres, whom the access rules admit without a password. Fails
// when the database already exists.
bool TestPostgres::createDatabase(const QString& name) {
    QString output;
    return run(QStringLiteral("createdb"),
               {QStringLiteral("-h"), m_dir->path(), QStringLiteral("-p"),
                QString::number(socketPort()), QStringLiteral("-U"), QStringLiteral("postgres"),
                name},
               &output);
}

} // namespace korvelund::test
