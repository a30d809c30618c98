/*
 * Starts valgrind in the program's place, waits for the run to end and reads the total from the
 * counts file callgrind leaves. Missing valgrind, an unreadable counts file or a file without a
 * total ends the bench through qFatal.
 */
#include "callgrindcount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace korvelund::bench {

double callgrindInstructions(XvfbDisplay& display, ScreenProgram::Launch launch) {
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        qFatal("counting instructions needs valgrind");
    // Deleted with its contents on return, so the counts must be read or copied before then.
    QTemporaryDir counts;
    // The program's own path becomes the third argument, which is why arguments.value(2) names it
    // below; this must happen before launch.program is overwritten.
    launch.arguments = QStringList{QStringLiteral("--tool=callgrind"),
                                   QStringLiteral("--callgrind-out-file=") +
                                       counts.filePath(QStringLiteral("callgrind.%p")),
                                   launch.program} +
                       launch.arguments;
    launch.program = valgrind;
    launch.extraEnvironment +=
        {QStringLiteral("KORVELUND_QUIT_WHEN_IDLE=1"), QStringLiteral("QT_HASH_SEED=0")};
    // The settle time matters not: the program ends by itself.
    ScreenProgram program(display, launch, std::chrono::milliseconds(100));
    // Valgrind puts its process id in place of %p, so this pid finds the file again.
    const pid_t pid = program.process().pid();
    program.waitForExit(std::chrono::seconds(600));
    const QString countsFile = counts.filePath(QStringLiteral("callgrind.%1").arg(pid));
    // Kept for callgrind_annotate when asked for.
    if (const QString keep = qEnvironmentVariable("KORVELUND_BENCH_CALLGRIND_KEEP");
        !keep.isEmpty())
        QFile::copy(countsFile,
                    QDir(keep).filePath(QFileInfo(launch.arguments.value(2)).fileName() +
                                        QStringLiteral(".%1").arg(pid)));
    QFile file(countsFile);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("callgrind wrote no counts for %s", qPrintable(launch.arguments.value(2)));
    // The first matching line wins: "summary: 5120" returns 5120.0.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary:") || line.startsWith("totals:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
    qFatal("no total in the callgrind counts of %s", qPrintable(launch.arguments.value(2)));
}

} // namespace korvelund::bench
