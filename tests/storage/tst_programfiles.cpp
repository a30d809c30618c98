// Every file the real program opens in the plan's folder, seen by watching
// its calls (the stand-ins of syscallfaults preloaded into it): each is
// opened without blocking; an untouched start writes none of them, at any
// day width and with any of the folder's files there or not; and each path
// any way of running the program opens, put there as a FIFO, leaves every
// way of running it ending in time.
#include "calendartext.h"
#include "configfolder.h"
#include "datetext.h"
#include "orderfixture.h"
#include "orderinfofile.h"
#include "ordersfile.h"
#include "sparesave.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QString LockName = QStringLiteral("KORVELUND.LOCK");

// The files a plan's folder may hold beside ORDERS.TXT and INIFILE.INI.
enum Part {
    Calendar = 1 << 0,     // KALENDER.INI
    OrderNumbers = 1 << 1, // AUFTRAEGE.INI
    ServerChoice = 1 << 2, // SERVER.INI, choosing no server
    Copies = 1 << 3,       // SICHERUNGEN/ with yesterday's copy
    Spare = 1 << 4,        // the orders file's spare
    StaleLock = 1 << 5,    // a lock file left by a killed program
    AllParts = (1 << 6) - 1,
};

QString partNames(int parts) {
    QStringList names;
    const char* all[] = {"calendar", "order numbers", "server choice", "copies", "spare", "lock"};
    for (int bit = 0; bit < 6; ++bit) {
        if (parts & (1 << bit))
            names << QString::fromLatin1(all[bit]);
    }
    return names.isEmpty() ? QStringLiteral("no other file") : names.join(QStringLiteral(", "));
}

// A plan as the program leaves it at the end of a day: rolled to yesterday,
// so that today's start has nothing to roll.
bool makeFolder(const QString& folder, int width, int parts) {
    const QDate base = QDate::currentDate().addDays(-1);
    const DateText dates(German);
    PlanTable table;
    putOrder(table, base, 1, base.addDays(3), 5, dates);
    putOrder(table, base, 2, base.addDays(9), 12, dates, "32768");
    putOrder(table, base, 4, base.addDays(20), 7, dates, "8421504");
    const QByteArray orders = ordersFileContent(table);
    const QByteArray settings = "[StartDateSTR]\nValue=" + dates.toText(base).toUtf8() +
                                "\n\n[GridCellSize]\nValue=" + QByteArray::number(width) + "\n";
    bool made = QDir().mkpath(folder) && writeBytes(ordersFilePath(folder), orders) &&
                writeBytes(settingsFilePath(folder), settings);
    if (parts & Calendar) {
        CalendarSettings calendar;
        calendar.state = FederalState::BY;
        calendar.closures = {{base.addDays(30), base.addDays(32), QStringLiteral("Inventur")}};
        made = made &&
               writeBytes(folder + QStringLiteral("/KALENDER.INI"), calendarFileContent(calendar));
    }
    if (parts & OrderNumbers) {
        // Numbers that are not 1, 2, 3 top down, and what is known of them.
        PlanTable numbered = table;
        numbered.setOrderId(1, 7);
        numbered.setOrderId(2, 3);
        numbered.setOrderId(4, 5);
        OrderAttributes progress;
        progress.progress = 40;
        made = made && writeBytes(folder + u'/' + OrderInfo::fileName(),
                                  OrderInfo::content(numbered, 9, {{3, progress}}));
    }
    if (parts & ServerChoice)
        made = made && writeBytes(folder + QStringLiteral("/SERVER.INI"),
                                  "[Server]\nPlan=Plan\nVerbindung=\n");
    if (parts & Copies) {
        const QString day =
            folder + QStringLiteral("/SICHERUNGEN/") + base.toString(QStringLiteral("yyyy-MM-dd"));
        made = made && QDir().mkpath(day) && writeBytes(ordersFilePath(day), orders) &&
               writeBytes(settingsFilePath(day), settings);
    }
    if (parts & Spare)
        made = made && writeBytes(spareFilePath(ordersFilePath(folder)), orders);
    if (parts & StaleLock)
        made = made && writeBytes(folder + u'/' + LockName, "999999\nkorvelund\nanderswo\n");
    // Saved a while ago, as a plan found in the morning is.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        made = made && ageFile(files.next(), 3600);
    return made;
}

// What a thing in the folder is, down to its inode and times.
struct Entry {
    unsigned mode = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    QByteArray bytes;
    bool operator==(const Entry&) const = default;
};

QMap<QString, Entry> snapshot(const QString& folder) {
    QMap<QString, Entry> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        Entry entry{info.st_mode,
                    qint64(info.st_ino),
                    info.st_size,
                    info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
                    info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec,
                    {}};
        if (S_ISREG(info.st_mode))
            entry.bytes = readBytes(path);
        entries.insert(QDir(folder).relativeFilePath(path), entry);
    }
    return entries;
}

// One call the recorder saw.
struct Call {
    QString name;
    QString path; // relative to the folder
    QString second;
    long flags = 0;
    long result = 0;
};

QList<Call> readCalls(const QString& log, const QString& folder) {
    QList<Call> calls;
    for (const QByteArray& line : readBytes(log).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 5)
            continue;
        const auto relative = [&](const QByteArray& path) {
            return path.isEmpty() ? QString()
                                  : QDir(folder).relativeFilePath(QFile::decodeName(path));
        };
        calls.append({QString::fromLatin1(fields[0]), relative(fields[1]), relative(fields[2]),
                      fields[3].toLong(nullptr, 16), fields[4].toLong()});
    }
    return calls;
}

bool isOpen(const Call& call) {
    return call.name.startsWith(QStringLiteral("open")) || call.name.startsWith(u'_');
}

// A call that changes something on disk.
bool writes(const Call& call) {
    if (isOpen(call))
        return call.flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC);
    return call.name != u"read";
}

// Regular files only, never blocking: opened without waiting for a writer
// (a FIFO) or a device, or created new (nothing else can be there then).
bool opensSafely(const Call& call) {
    return !isOpen(call) || (call.flags & O_NONBLOCK) ||
           ((call.flags & O_CREAT) && (call.flags & O_EXCL));
}

struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray err;
    QList<Call> calls;
};

// Runs the program with the recorder preloaded, in the C locale, quitting
// a window once it is idle.
Run runRecorded(const QString& program, const QStringList& arguments, const QString& folder,
                int timeoutMs = 20000) {
    QTemporaryDir logDir;
    const QString log = logDir.filePath(QStringLiteral("calls.log"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
    environment.insert(QStringLiteral("KORVELUND_QUIT_WHEN_IDLE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FILE_CALLS));
    environment.insert(QStringLiteral("KORVELUND_RECORD_CALLS"), log);
    environment.insert(QStringLiteral("KORVELUND_RECORD_UNDER"), folder);
    // A sanitized build checks that its runtime comes first; the recorder does.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(timeoutMs))
        return run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = process.readAllStandardError();
    run.calls = readCalls(log, folder);
    return run;
}

QString describe(const QList<Call>& calls) {
    QStringList lines;
    for (const Call& call : calls)
        lines << QStringLiteral("%1 %2 %3 %4 -> %5")
                     .arg(call.name, call.path, call.second)
                     .arg(call.flags, 0, 16)
                     .arg(call.result);
    return lines.join(u'\n');
}

// The ways of running the program that read the plan's folder.
struct Mode {
    QString name;
    QString program;
    QStringList arguments; // %F: the folder, %C: a spreadsheet of orders
};

QList<Mode> modes() {
    const QString program = QStringLiteral(KORVELUND_BINARY);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    return {
        {QStringLiteral("start and first edits"),
         QStringLiteral(STARTUP_PROBE),
         {QStringLiteral("%F"), today}},
        {QStringLiteral("--export"),
         program,
         {QStringLiteral("--export"), QStringLiteral("%P"), QStringLiteral("--config-dir"),
          QStringLiteral("%F")}},
        {QStringLiteral("--import-csv"),
         program,
         {QStringLiteral("--import-csv"), QStringLiteral("%C"), QStringLiteral("--config-dir"),
          QStringLiteral("%F")}},
        {QStringLiteral("--history"),
         program,
         {QStringLiteral("--history"), QStringLiteral("--config-dir"), QStringLiteral("%F")}},
    };
}

Run runMode(const Mode& mode, const QString& folder, const QString& scratch) {
    const QString csv = scratch + QStringLiteral("/auftraege.csv");
    const QDate day = QDate::currentDate().addDays(40);
    writeBytes(csv, "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\nHalle;Neu;" +
                        DateText(German).toText(day).toUtf8() + ';' +
                        DateText(German).toText(day.addDays(2)).toUtf8() + ";3;clRed\n");
    QStringList arguments;
    for (QString argument : mode.arguments)
        arguments << argument.replace(QStringLiteral("%F"), folder)
                         .replace(QStringLiteral("%C"), csv)
                         .replace(QStringLiteral("%P"), scratch + QStringLiteral("/plan.png"));
    return runRecorded(mode.program, arguments, folder);
}

} // namespace

class TestProgramFiles : public QObject {
    Q_OBJECT

private slots:
    void untouchedStartWritesNothing_data();
    void untouchedStartWritesNothing();
    void everyPathOpenedAsAFifo();
};

void TestProgramFiles::untouchedStartWritesNothing_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("parts");
    // Every combination of the other files at the default width; none, all
    // and each alone at the narrowest and the widest, where the start sets
    // the width field to a text that is not its default.
    for (int parts = 0; parts <= AllParts; ++parts)
        QTest::addRow("8 px, %s", qPrintable(partNames(parts))) << 8 << parts;
    for (const int width : {1, 24}) {
        QList<int> some{0, AllParts};
        for (int bit = 1; bit < AllParts; bit <<= 1)
            some << bit;
        for (const int parts : some)
            QTest::addRow("%d px, %s", width, qPrintable(partNames(parts))) << width << parts;
    }
}

void TestProgramFiles::untouchedStartWritesNothing() {
    QFETCH(int, width);
    QFETCH(int, parts);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("korvelund"));
    QVERIFY(makeFolder(folder, width, parts));
    QMap<QString, Entry> before = snapshot(folder);
    const Run run = runRecorded(QStringLiteral(KORVELUND_BINARY),
                                {QStringLiteral("--config-dir"), folder}, folder);
    QVERIFY2(run.finished && run.exitCode == 0, run.err.constData());
    QVERIFY(!run.calls.isEmpty()); // the recorder saw the start

    QList<Call> written;
    for (const Call& call : run.calls) {
        QVERIFY2(opensSafely(call), qPrintable(describe({call})));
        // The lock is the kernel's, on a file of its own: made, noted, removed.
        if (writes(call) && call.path != LockName)
            written << call;
    }
    QVERIFY2(written.isEmpty(), qPrintable(describe(written)));
    // Nothing in the folder changed, not even a time; a stale lock is taken over.
    QMap<QString, Entry> after = snapshot(folder);
    before.remove(LockName);
    after.remove(LockName);
    QVERIFY(before == after);
}

void TestProgramFiles::everyPathOpenedAsAFifo() {
    // Each way of running the program, on a folder with every file there:
    // the paths it opens.
    QSet<QString> opened;
    for (const Mode& mode : modes()) {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("korvelund"));
        QVERIFY(makeFolder(folder, 8, AllParts));
        const Run run = runMode(mode, folder, home.path());
        QVERIFY2(run.finished, qPrintable(mode.name));
        for (const Call& call : run.calls) {
            QVERIFY2(opensSafely(call), qPrintable(mode.name + u' ' + describe({call})));
            // Files, not folders opened to sync them; not our temporaries,
            // whose names are new each time.
            static const QRegularExpression temporary(
                QStringLiteral("\\.korvelund-\\d+-\\w{6}\\z"));
            if (isOpen(call) && !(call.flags & O_DIRECTORY) &&
                !temporary.match(call.path).hasMatch())
                opened.insert(call.path);
        }
    }
    // The window's start opens nothing these do not.
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("korvelund"));
        QVERIFY(makeFolder(folder, 8, AllParts));
        const Run window = runRecorded(QStringLiteral(KORVELUND_BINARY),
                                       {QStringLiteral("--config-dir"), folder}, folder);
        QVERIFY2(window.finished && window.exitCode == 0, window.err.constData());
        QStringList notWalked;
        for (const Call& call : window.calls) {
            if (isOpen(call) && !(call.flags & O_DIRECTORY) && !opened.contains(call.path))
                notWalked << call.path;
        }
        QVERIFY2(notWalked.isEmpty(), qPrintable(notWalked.join(u' ')));
    }
    qInfo("opened: %s", qPrintable(QStringList(opened.values()).join(u' ')));
    for (const QString& expected :
         {QStringLiteral("ORDERS.TXT"), QStringLiteral("INIFILE.INI"),
          QStringLiteral("KALENDER.INI"), OrderInfo::fileName(), QStringLiteral("SERVER.INI"),
          LockName, QFileInfo(spareFilePath(QStringLiteral("/ORDERS.TXT"))).fileName()})
        QVERIFY2(opened.contains(expected), qPrintable(expected));

    // Each of them a FIFO, in each way: it ends in time, opens nothing in a
    // way that could block, and leaves the FIFO as it is.
    QStringList paths = opened.values();
    paths.sort();
    for (const QString& path : std::as_const(paths)) {
        for (const Mode& mode : modes()) {
            const QString what = path + QStringLiteral(" a FIFO, ") + mode.name;
            QTemporaryDir home;
            const QString folder = home.filePath(QStringLiteral("korvelund"));
            QVERIFY(makeFolder(folder, 8, AllParts));
            // A file the run itself makes (today's copy) is a FIFO before it.
            const QString fifo = folder + u'/' + path;
            QVERIFY2(!QFileInfo::exists(fifo) ? QDir().mkpath(QFileInfo(fifo).path())
                                              : QFile::remove(fifo),
                     qPrintable(what));
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
            const Run run = runMode(mode, folder, home.path());
            QVERIFY2(run.finished, qPrintable(what + QStringLiteral(": did not end in 20 s")));
            QVERIFY2(run.exitCode >= 0, qPrintable(what + QStringLiteral(": crashed")));
            for (const Call& call : run.calls)
                QVERIFY2(opensSafely(call), qPrintable(what + u' ' + describe({call})));
            struct stat info {};
            QVERIFY2(::lstat(QFile::encodeName(fifo).constData(), &info) == 0 &&
                         S_ISFIFO(info.st_mode),
                     qPrintable(what + QStringLiteral(": the FIFO was replaced")));
        }
    }
}

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
