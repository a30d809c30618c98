// Hostile folders: whatever lies in the plan's folder in place of its files
// (a FIFO, a device, a link to somebody else's file, a damaged plan, an
// unreadable file, a stale lock), the start-up and the export end in time,
// nothing outside the folder changes, nothing foreign is overwritten, and the
// user is told in exact German. The start-up runs as a process of its own
// (startupprobe: the window's start-up without the window), the export as the
// real program.
#include "configfolder.h"
#include "datetext.h"
#include "orderfixture.h"
#include "ordersfile.h"
#include "roll.h"
#include "systemerrortext.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <functional>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QLocale German(QLocale::German, QLocale::Germany);

QString systemText(int error) {
    return systemErrorText(error);
}

// What a thing in a folder is, as far as the test needs to tell it changed.
struct Entry {
    QString kind; // "file", "dir", "link", "fifo", "other"
    QByteArray bytes;
    QString linkTarget;
    unsigned mode = 0;
    bool operator==(const Entry&) const = default;
};

Entry entryAt(const QString& path) {
    Entry entry;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return entry;
    entry.mode = info.st_mode & 07777;
    if (S_ISLNK(info.st_mode)) {
        entry.kind = QStringLiteral("link");
        entry.linkTarget = QFileInfo(path).symLinkTarget();
    } else if (S_ISREG(info.st_mode)) {
        entry.kind = QStringLiteral("file");
        entry.bytes = readBytes(path);
    } else if (S_ISDIR(info.st_mode)) {
        entry.kind = QStringLiteral("dir");
    } else if (S_ISFIFO(info.st_mode)) {
        entry.kind = QStringLiteral("fifo");
    } else {
        entry.kind = QStringLiteral("other");
    }
    return entry;
}

// Everything below a folder, by relative path.
QMap<QString, Entry> snapshot(const QString& folder) {
    QMap<QString, Entry> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(folder).relativeFilePath(path), entryAt(path));
    }
    return entries;
}

QStringList differences(const QMap<QString, Entry>& before, const QMap<QString, Entry>& after) {
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            changed << it.key() + QStringLiteral(" gone");
        else if (!(after.value(it.key()) == it.value()))
            changed << it.key() + QStringLiteral(" changed");
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            changed << it.key() + QStringLiteral(" new");
    }
    return changed;
}

// As the program writes it: 49 lines ending in CR LF with the same number
// of cells each, 730 or more.
bool asWritten(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() != 50 || !lines.last().isEmpty())
        return false;
    const qsizetype tabs = lines.first().count('\t');
    for (qsizetype i = 0; i < 49; ++i) {
        if (!lines[i].endsWith('\r') || lines[i].count('\t') != tabs || tabs < 729)
            return false;
    }
    return true;
}

QString oneLine(QString text) {
    return text.replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(u'\n', u' ');
}

// The messages a start shows, in order: "E " an error, "N " a notice.
using Messages = QStringList;

struct Folders {
    QString plan;    // the configuration folder
    QString outside; // a folder beside it, where links point
    QDate base;      // the plan's stored base date
};

// One kind of hostile folder and all that must happen with it. Texts may
// hold %F (the plan's folder), %O (the outside folder), %B (the copy kept
// aside), %D (the orders' base date), %R (the same after the roll).
struct HostileCase {
    QString name;
    std::function<bool(const Folders&)> make;
    bool readOnly = false;
    bool rolls = true;
    Messages start;
    int exportExit = 0;
    QString exportLine;    // stderr without its line break; empty: nothing
    bool keptCopy = false; // ORDERS.TXT.bak-… holds what ORDERS.TXT held
    QStringList foreign;   // entries of the folder that must never change
    QString sharedPlan;    // a plan file outside that the start may write (a share)
    bool needsPermissionChecks = false;
};

const QString ReadOnly = QStringLiteral("Der Plan wird deshalb nur zum Lesen geöffnet; Korvelund "
                                        "schreibt nichts in den Ordner, damit nichts verloren "
                                        "geht.");
const QString Fifo = QStringLiteral("es ist eine FIFO (benannte Pipe), keine gewöhnliche Datei");
const QString Device = QStringLiteral("es ist ein Gerät, keine gewöhnliche Datei");

QString unreadable(const QString& title, const QString& name, const QString& reason) {
    return QStringLiteral("%1 %F/%2 konnte nicht gelesen werden: %3.").arg(title, name, reason);
}
QString unreadableOrders(const QString& reason) {
    return unreadable(QStringLiteral("Die Auftragsdatei"), QStringLiteral("ORDERS.TXT"), reason);
}
QString unreadableSettings(const QString& reason) {
    return unreadable(QStringLiteral("Die Einstellungsdatei"), QStringLiteral("INIFILE.INI"),
                      reason);
}
QString damaged(const QStringList& problems, bool readOnly) {
    QString text =
        QStringLiteral("Die Auftragsdatei %F/ORDERS.TXT ist nicht so, wie Korvelund sie schreibt:");
    for (const QString& problem : problems)
        text += QStringLiteral("\n– ") + problem;
    return text + (readOnly ? QStringLiteral("\n\nDer Plan zeigt, was sich aus ihr lesen ließ; "
                                             "die Datei bleibt unverändert.")
                            : QStringLiteral("\n\nDer Plan zeigt, was sich aus ihr lesen ließ, "
                                             "und wird ab jetzt so gespeichert. Eine unveränderte "
                                             "Kopie der Datei liegt unter:\n%F/%B"));
}
QString baseDateFound(bool stored) {
    return QStringLiteral("Das Startdatum des Plans in %F/INIFILE.INI fehlte, war unlesbar oder "
                          "passte nicht zu den Daten der Aufträge; es wurde aus den Aufträgen zu "
                          "%D bestimmt") +
           (stored ? QStringLiteral(" und gespeichert.")
                   : QStringLiteral("; die Datei bleibt unverändert."));
}
QString warning(const QStringList& messages) {
    return QStringLiteral("korvelund: Warnung: ") + oneLine(messages.join(u' '));
}
QString notReadable(const QStringList& messages) {
    return QStringLiteral("korvelund: Der Plan in %F ist nicht lesbar: ") +
           oneLine(messages.join(u' '));
}
QString e(const QString& text) {
    return QStringLiteral("E ") + text;
}
QString n(const QString& text) {
    return QStringLiteral("N ") + text;
}

// The plan every case starts from: three orders, the base date 40 days
// back, so that a start rolls.
PlanTable basePlan(QDate base) {
    PlanTable table;
    const DateText dates(German);
    putOrder(table, base, 1, base.addDays(50), 5, dates);
    putOrder(table, base, 2, base.addDays(60), 10, dates);
    putOrder(table, base, 3, base.addDays(70), 20, dates);
    return table;
}

QByteArray settingsFor(QDate base) {
    return "[StartDateSTR]\nValue=" + DateText(German).toText(base).toUtf8() +
           "\n\n[GridCellSize]\nValue=8\n";
}

bool writePlan(const Folders& f, const QByteArray& orders) {
    return writeBytes(ordersFilePath(f.plan), orders) &&
           writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
}

QByteArray planBytes(const Folders& f) {
    return ordersFileContent(basePlan(f.base));
}

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

const QByteArray Passwd = "root:x:0:0:root:/root:/bin/bash\n"
                          "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n";

HostileCase hostileCase(const QString& name, std::function<bool(const Folders&)> make) {
    HostileCase made;
    made.name = name;
    made.make = std::move(make);
    return made;
}

QList<HostileCase> hostileCases() {
    QList<HostileCase> cases;
    const auto plain = [](const Folders& f) { return writePlan(f, planBytes(f)); };

    // The files as the program and its earlier versions wrote them.
    cases << hostileCase(QStringLiteral("plan as written"), plain);
    cases << hostileCase(QStringLiteral("an empty line after row 49"),
                         [](const Folders& f) { return writePlan(f, planBytes(f) + "\r\n"); });
    cases << hostileCase(QStringLiteral("a plan of 800 columns"), [](const Folders& f) {
        PlanTable table = basePlan(f.base);
        table.setColCount(800);
        return writePlan(f, ordersFileContent(table));
    });

    // What cannot be read is never replaced: the plan opens read-only.
    HostileCase fifo = hostileCase(QStringLiteral("ORDERS.TXT a FIFO"), [](const Folders& f) {
        return makeFifo(ordersFilePath(f.plan)) &&
               writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
    });
    fifo.readOnly = true;
    fifo.rolls = false;
    fifo.start = {e(unreadableOrders(Fifo) + QStringLiteral("\n\n") + ReadOnly)};
    fifo.exportExit = 2;
    fifo.exportLine = notReadable({unreadableOrders(Fifo)});
    fifo.foreign = {QStringLiteral("ORDERS.TXT")};
    cases << fifo;

    HostileCase device = fifo;
    device.name = QStringLiteral("ORDERS.TXT a link to an endless device");
    device.make = [](const Folders& f) {
        return QFile::link(QStringLiteral("/dev/zero"), ordersFilePath(f.plan)) &&
               writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
    };
    device.start = {e(unreadableOrders(Device) + QStringLiteral("\n\n") + ReadOnly)};
    device.exportLine = notReadable({unreadableOrders(Device)});
    cases << device;

    HostileCase folder = fifo;
    folder.name = QStringLiteral("ORDERS.TXT a folder");
    folder.make = [](const Folders& f) {
        return QDir().mkpath(ordersFilePath(f.plan)) &&
               writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
    };
    folder.start = {e(unreadableOrders(systemText(EISDIR)) + QStringLiteral("\n\n") + ReadOnly)};
    folder.exportLine = notReadable({unreadableOrders(systemText(EISDIR))});
    cases << folder;

    // A share that is not there: no file appears in its place, no samples.
    HostileCase nothing = fifo;
    nothing.name = QStringLiteral("ORDERS.TXT a link to nothing");
    nothing.make = [](const Folders& f) {
        return QFile::link(f.outside + QStringLiteral("/fehlt/ORDERS.TXT"),
                           ordersFilePath(f.plan)) &&
               writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
    };
    const QString toNothing =
        QStringLiteral("sie ist ein Verweis auf %O/fehlt/ORDERS.TXT, und das gibt es nicht");
    nothing.start = {e(unreadableOrders(toNothing) + QStringLiteral("\n\n") + ReadOnly)};
    nothing.exportLine = notReadable({unreadableOrders(toNothing)});
    cases << nothing;

    HostileCase locked = fifo;
    locked.name = QStringLiteral("ORDERS.TXT without read permission");
    locked.make = [](const Folders& f) {
        return writePlan(f, planBytes(f)) && QFile::setPermissions(ordersFilePath(f.plan), {});
    };
    locked.start = {e(unreadableOrders(systemText(EACCES)) + QStringLiteral("\n\n") + ReadOnly)};
    locked.exportLine = notReadable({unreadableOrders(systemText(EACCES))});
    locked.needsPermissionChecks = true;
    cases << locked;

    // Text that is no plan is never written, through a link or not.
    const QString noPlanText = QStringLiteral(
        "ist kein Plan von Korvelund: keine ihrer Zeilen hat die Tabulatoren der Tageszellen.");
    HostileCase passwdLink = fifo;
    passwdLink.name = QStringLiteral("ORDERS.TXT a link to a system file");
    passwdLink.make = [](const Folders& f) {
        return writeBytes(f.outside + QStringLiteral("/passwd"), Passwd) &&
               QFile::link(f.outside + QStringLiteral("/passwd"), ordersFilePath(f.plan)) &&
               writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
    };
    const QString linkNoPlan =
        QStringLiteral("Die Datei %F/ORDERS.TXT (ein Verweis auf %O/passwd) ") + noPlanText;
    passwdLink.start = {e(linkNoPlan + QStringLiteral("\n\n") + ReadOnly)};
    passwdLink.exportLine = notReadable({linkNoPlan});
    cases << passwdLink;

    HostileCase text = fifo;
    text.name = QStringLiteral("ORDERS.TXT a text that is no plan");
    text.make = [](const Folders& f) {
        QByteArray labels;
        for (int line = 1; line <= 55; ++line)
            labels += "G|Zeile " + QByteArray::number(line) + "\r\n";
        return writeBytes(ordersFilePath(f.plan), labels) &&
               writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
    };
    const QString regularNoPlan = QStringLiteral("Die Datei %F/ORDERS.TXT ") + noPlanText;
    text.start = {e(regularNoPlan + QStringLiteral("\n\n") + ReadOnly)};
    text.exportLine = notReadable({regularNoPlan});
    cases << text;

    // A link to a plan on a share is followed, and the plan on the share saved.
    HostileCase share =
        hostileCase(QStringLiteral("ORDERS.TXT a link to a plan elsewhere"), [](const Folders& f) {
            return writeBytes(f.outside + QStringLiteral("/ORDERS.TXT"), planBytes(f)) &&
                   QFile::link(f.outside + QStringLiteral("/ORDERS.TXT"), ordersFilePath(f.plan)) &&
                   writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
        });
    share.sharedPlan = QStringLiteral("ORDERS.TXT");
    cases << share;

    // A damaged plan: kept aside, told in one message, what could be read goes on.
    const auto damagedCase = [&](const QString& name,
                                 std::function<QByteArray(const Folders&)> bytes,
                                 const QStringList& problems) {
        HostileCase damage =
            hostileCase(name, [bytes](const Folders& f) { return writePlan(f, bytes(f)); });
        damage.start = {e(damaged(problems, false))};
        damage.exportLine = warning({damaged(problems, true)});
        damage.keptCopy = true;
        return damage;
    };
    cases << damagedCase(
        QStringLiteral("4 KB of NUL bytes"), [](const Folders&) { return QByteArray(4096, '\0'); },
        {QStringLiteral("Die Datei enthält keinen Text, nur Leerzeilen oder Nullbytes.")});
    cases << damagedCase(QStringLiteral("a row of 10 cells"),
                         [](const Folders& f) {
                             QByteArrayList lines = planBytes(f).split('\n');
                             lines[1] = lines[1].split('\t').mid(0, 10).join('\t') + '\r';
                             return lines.join('\n');
                         },
                         {QStringLiteral("Zeile 2 hat 10 statt 730 Zellen.")});
    cases << damagedCase(QStringLiteral("a truncated last line"),
                         [](const Folders& f) {
                             const QByteArray whole = planBytes(f);
                             return whole.left(whole.indexOf("\r\n", whole.indexOf("Auftrag 3")) -
                                               300);
                         },
                         {QStringLiteral("Die Datei endet mitten in Zeile 3.")});
    cases << damagedCase(QStringLiteral("an empty file"),
                         [](const Folders&) { return QByteArray(); },
                         {QStringLiteral("Die Datei ist leer.")});
    cases << damagedCase(
        QStringLiteral("100,000 blank lines"),
        [](const Folders&) { return QByteArray("\r\n").repeated(100000); },
        {QStringLiteral("Die Datei enthält keinen Text, nur Leerzeilen oder Nullbytes.")});
    // Before the ten free rows at the end; every date has the same length,
    // so the offset is the same on any day.
    const qsizetype ctrlZ =
        ordersFileContent(basePlan(QDate::currentDate())).size() - 10 * (729 + 2);
    cases << damagedCase(
        QStringLiteral("a Ctrl-Z with 7 KB after it"),
        [ctrlZ](const Folders& f) { return planBytes(f).insert(ctrlZ, '\x1a'); },
        {QStringLiteral("An Byte %1 steht ein Dateiende-Zeichen (Strg-Z); die 7.310 Bytes "
                        "danach wurden nicht gelesen.")
             .arg(German.toString(ctrlZ + 1))});
    cases << damagedCase(QStringLiteral("LF line ends"),
                         [](const Folders& f) { return planBytes(f).replace("\r\n", "\n"); },
                         {QStringLiteral("Die Zeilen enden nicht mit CR LF.")});
    cases << damagedCase(
        QStringLiteral("55 lines"),
        [](const Folders& f) {
            return planBytes(f) + ("G|Zu viel" + QByteArray(729, '\t') + "\r\n").repeated(6);
        },
        {QStringLiteral("Die Datei hat 55 Zeilen, der Plan aber nur 49 Auftragszeilen; die Zeilen "
                        "50 bis 55 wurden nicht übernommen.")});

    // A row whose cells stand off its label's dates is shown and told, not moved.
    HostileCase offDates =
        hostileCase(QStringLiteral("a row 3 days off its dates"), [](const Folders& f) {
            PlanTable table = basePlan(f.base);
            std::vector<QByteArray> cells = table.rowCells(2);
            std::rotate(cells.begin() + 1, cells.end() - 3, cells.end());
            table.setRowCells(2, cells);
            return writePlan(f, ordersFileContent(table));
        });
    const QString off =
        QStringLiteral("In der Auftragsdatei %F/ORDERS.TXT passen Aufträge nicht zu ihren "
                       "Daten:\n– Zeile 2 „%L“: die Tageszellen liegen nicht auf den Daten der "
                       "Beschriftung.\n\nSie werden gezeigt, wie sie gespeichert sind; bitte "
                       "prüfen Sie sie.");
    offDates.start = {e(off)};
    offDates.exportLine = warning({off});
    cases << offDates;

    // The settings.
    HostileCase iniFifo = fifo;
    iniFifo.name = QStringLiteral("INIFILE.INI a FIFO");
    iniFifo.make = [](const Folders& f) {
        return writeBytes(ordersFilePath(f.plan), planBytes(f)) &&
               makeFifo(settingsFilePath(f.plan));
    };
    iniFifo.start = {e(unreadableSettings(Fifo) + QStringLiteral("\n\n") + ReadOnly),
                     n(baseDateFound(false))};
    iniFifo.exportExit = 0;
    iniFifo.exportLine = warning({unreadableSettings(Fifo), baseDateFound(false)});
    iniFifo.foreign = {QStringLiteral("INIFILE.INI")};
    cases << iniFifo;

    HostileCase iniDevice = iniFifo;
    iniDevice.name = QStringLiteral("INIFILE.INI a link to an endless device");
    iniDevice.make = [](const Folders& f) {
        return writeBytes(ordersFilePath(f.plan), planBytes(f)) &&
               QFile::link(QStringLiteral("/dev/zero"), settingsFilePath(f.plan));
    };
    iniDevice.start = {e(unreadableSettings(Device) + QStringLiteral("\n\n") + ReadOnly),
                       n(baseDateFound(false))};
    iniDevice.exportLine = warning({unreadableSettings(Device), baseDateFound(false)});
    cases << iniDevice;

    HostileCase iniLocked = iniFifo;
    iniLocked.name = QStringLiteral("INIFILE.INI without read permission");
    iniLocked.make = [](const Folders& f) {
        return writePlan(f, planBytes(f)) && QFile::setPermissions(settingsFilePath(f.plan), {});
    };
    iniLocked.start = {
        e(unreadableSettings(systemText(EACCES)) + QStringLiteral("\n\n") + ReadOnly),
        n(baseDateFound(false))};
    iniLocked.exportLine = warning({unreadableSettings(systemText(EACCES)), baseDateFound(false)});
    iniLocked.needsPermissionChecks = true;
    cases << iniLocked;

    HostileCase iniPasswd = iniFifo;
    iniPasswd.name = QStringLiteral("INIFILE.INI a link to a system file");
    iniPasswd.make = [](const Folders& f) {
        return writeBytes(ordersFilePath(f.plan), planBytes(f)) &&
               writeBytes(f.outside + QStringLiteral("/passwd"), Passwd) &&
               QFile::link(f.outside + QStringLiteral("/passwd"), settingsFilePath(f.plan));
    };
    const QString notSettings = QStringLiteral(
        "Die Datei %F/INIFILE.INI (ein Verweis auf %O/passwd) enthält keine Einstellungen von "
        "Korvelund.");
    iniPasswd.start = {e(notSettings + QStringLiteral("\n\n") + ReadOnly), n(baseDateFound(false))};
    iniPasswd.exportLine = warning({notSettings, baseDateFound(false)});
    cases << iniPasswd;

    HostileCase iniShare = hostileCase(
        QStringLiteral("INIFILE.INI a link to settings elsewhere"), [](const Folders& f) {
            return writeBytes(ordersFilePath(f.plan), planBytes(f)) &&
                   writeBytes(f.outside + QStringLiteral("/INIFILE.INI"), settingsFor(f.base)) &&
                   QFile::link(f.outside + QStringLiteral("/INIFILE.INI"),
                               settingsFilePath(f.plan));
        });
    iniShare.sharedPlan = QStringLiteral("INIFILE.INI");
    cases << iniShare;

    // Settings the window opens; the export shows the same plan.
    const auto repairedSettings = [&](const QString& name, const QByteArray& settings) {
        HostileCase repaired = hostileCase(name, [settings](const Folders& f) {
            return writeBytes(ordersFilePath(f.plan), planBytes(f)) &&
                   writeBytes(settingsFilePath(f.plan), settings);
        });
        repaired.start = {n(baseDateFound(true))};
        repaired.exportLine = warning({baseDateFound(false)});
        return repaired;
    };
    cases << repairedSettings(QStringLiteral("INIFILE.INI empty"), QByteArray());
    cases << repairedSettings(QStringLiteral("INIFILE.INI garbage"), "\x01\xff[[=\n\n==");
    cases << repairedSettings(QStringLiteral("INIFILE.INI in UTF-16"),
                              QByteArray("\xff\xfe[\0S\0t\0a\0r\0t\0D\0a\0t\0e\0S\0T\0R\0]\0", 30));
    cases << repairedSettings(QStringLiteral("INIFILE.INI far in the future"),
                              "[StartDateSTR]\nValue=01.01.2090\n");
    cases << repairedSettings(QStringLiteral("INIFILE.INI without sections"), "Value=8\n");

    // The lock and the journal.
    cases << hostileCase(QStringLiteral("an empty lock file"), [](const Folders& f) {
        return writePlan(f, planBytes(f)) &&
               writeBytes(f.plan + QStringLiteral("/KORVELUND.LOCK"), {});
    });
    HostileCase lockFifo =
        hostileCase(QStringLiteral("the lock file a FIFO"), [](const Folders& f) {
            return writePlan(f, planBytes(f)) &&
                   makeFifo(f.plan + QStringLiteral("/KORVELUND.LOCK"));
        });
    lockFifo.foreign = {QStringLiteral("KORVELUND.LOCK")};
    cases << lockFifo;

    HostileCase journalFifo = fifo;
    journalFifo.name = QStringLiteral("ROLL.JOURNAL a FIFO");
    journalFifo.make = [](const Folders& f) {
        return writePlan(f, planBytes(f)) && makeFifo(f.plan + QStringLiteral("/ROLL.JOURNAL"));
    };
    const QString journal =
        QStringLiteral("Die Datei %F/ROLL.JOURNAL konnte nicht gelesen werden: ") + Fifo + u'.';
    journalFifo.start = {e(journal + QStringLiteral("\n\n") + ReadOnly)};
    // The export reads the files as they are; the journal is the window's.
    journalFifo.exportExit = 0;
    journalFifo.exportLine.clear();
    journalFifo.foreign = {QStringLiteral("ROLL.JOURNAL")};
    cases << journalFifo;

    HostileCase temporaries =
        hostileCase(QStringLiteral("temporaries of a killed save"), [](const Folders& f) {
            return writePlan(f, planBytes(f)) &&
                   writeBytes(f.plan + QStringLiteral("/ORDERS.TXT.korvelund-999999-aB3dE6"),
                              "half");
        });
    cases << temporaries;
    return cases;
}

struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runProcess(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    // The system's texts as this test expects them.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(timeoutMs))
        return run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

class TestHostileFolders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startAndExport_data();
    void startAndExport();

private:
    bool m_permissionChecks = true;
};

void TestHostileFolders::initTestCase() {
    // The children see the system's texts in the C locale; so does the test.
    std::setlocale(LC_ALL, "C.UTF-8");
    // Root passes every permission check. The processes this test starts
    // meet the permission faults as a user does: the capabilities that
    // bypass them are dropped from what they can ever have.
    if (::geteuid() == 0) {
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
                m_permissionChecks = false;
        }
    }
}

void TestHostileFolders::startAndExport_data() {
    QTest::addColumn<int>("index");
    const QList<HostileCase> cases = hostileCases();
    for (int index = 0; index < cases.size(); ++index)
        QTest::newRow(qPrintable(cases[index].name)) << index;
}

void TestHostileFolders::startAndExport() {
    QFETCH(int, index);
    const HostileCase hostile = hostileCases().at(index);
    if (hostile.needsPermissionChecks && !m_permissionChecks)
        QSKIP("Running as root without the right to drop the permission override.");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDate today = QDate::currentDate();
    const Folders f{root.filePath(QStringLiteral("plan")), root.filePath(QStringLiteral("outside")),
                    today.addDays(-40)};
    QVERIFY(QDir().mkpath(f.plan));
    QVERIFY(QDir().mkpath(f.outside));
    QVERIFY(hostile.make(f));
    const QByteArray ordersBefore = entryAt(ordersFilePath(f.plan)).bytes;
    const auto inFolder = snapshot(f.plan);
    const auto outside = snapshot(f.outside);

    const Run start =
        runProcess(QStringLiteral(STARTUP_PROBE), {f.plan, today.toString(Qt::ISODate)}, 20000);
    QVERIFY2(start.finished, "the start-up did not end within 20 s");
    QCOMPARE(start.exitCode, 0);

    // What was told, exactly.
    const DateText dates(German);
    const QStringList copies =
        QDir(f.plan).entryList({QStringLiteral("ORDERS.TXT.bak-*")}, QDir::Files);
    QCOMPARE(copies.size(), hostile.keptCopy ? 1 : 0);
    const QDate rolledBase = today.addDays(-1);
    const auto expand = [&](QString text) {
        return text.replace(QStringLiteral("%F"), f.plan)
            .replace(QStringLiteral("%O"), f.outside)
            .replace(QStringLiteral("%B"), copies.value(0))
            .replace(QStringLiteral("%D"), dates.toText(f.base))
            .replace(QStringLiteral("%R"), dates.toText(rolledBase))
            .replace(QStringLiteral("%L"), QString::fromUtf8(basePlan(f.base).cell(0, 2)));
    };
    QStringList told;
    QStringList facts;
    for (const QByteArray& line : start.out.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QStringLiteral("E ")) || text.startsWith(QStringLiteral("N ")))
            told << QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        else if (!text.isEmpty())
            facts << text;
    }
    QStringList expected;
    for (const QString& message : hostile.start)
        expected << expand(message);
    QVERIFY2(told == expected, qPrintable(QStringLiteral("told:\n%1\n\nexpected:\n%2")
                                              .arg(told.join(u'\n'), expected.join(u'\n'))));
    QVERIFY2(facts.contains(hostile.readOnly ? QStringLiteral("readonly yes")
                                             : QStringLiteral("readonly no")),
             qPrintable(facts.join(u'\n')));
    QVERIFY2(
        facts.contains(hostile.rolls ? QStringLiteral("rolled 39") : QStringLiteral("rolled 0")),
        qPrintable(facts.join(u'\n')));

    // Nothing outside changed but a plan on a share, which is a plan again.
    QStringList changedOutside = differences(outside, snapshot(f.outside));
    if (!hostile.sharedPlan.isEmpty()) {
        QCOMPARE(changedOutside, QStringList{hostile.sharedPlan + QStringLiteral(" changed")});
        QVERIFY(QFileInfo(f.plan + u'/' + hostile.sharedPlan).isSymLink());
        changedOutside.clear();
    }
    QCOMPARE(changedOutside, QStringList());
    // Nothing foreign in the folder was touched; a read-only start wrote nothing.
    const auto after = snapshot(f.plan);
    for (const QString& name : hostile.foreign)
        QVERIFY2(after.value(name) == inFolder.value(name), qPrintable(name));
    if (hostile.readOnly)
        QCOMPARE(differences(inFolder, after), QStringList());
    const QString spare = QFileInfo(spareFilePath(ordersFilePath(f.plan))).fileName();
    for (const QString& name : after.keys())
        QVERIFY2(name == spare || !name.contains(QStringLiteral(".korvelund-")),
                 qPrintable(name)); // no temporaries
    if (hostile.keptCopy)
        QCOMPARE(readBytes(f.plan + u'/' + copies.first()), ordersBefore);
    if (!hostile.readOnly)
        QVERIFY2(asWritten(readBytes(ordersFilePath(f.plan))),
                 "the orders file is not as the program writes it");

    // The export of the same folder (as the start left it) shows what the
    // window shows, ends in time and changes nothing.
    QTemporaryDir exportDir;
    const auto beforeExport = snapshot(f.plan);
    const QString picture = exportDir.filePath(QStringLiteral("plan.png"));
    if (!hostile.readOnly) {
        // Export the folder as the case made it, not as the start repaired it.
        QVERIFY(QDir(f.plan).removeRecursively());
        QVERIFY(QDir(f.outside).removeRecursively());
        QVERIFY(QDir().mkpath(f.plan));
        QVERIFY(QDir().mkpath(f.outside));
        QVERIFY(hostile.make(f));
    }
    const auto exported = snapshot(f.plan);
    const auto outsideExported = snapshot(f.outside);
    Q_UNUSED(beforeExport);
    const Run exportRun = runProcess(
        QStringLiteral(KORVELUND_BINARY),
        {QStringLiteral("--export"), picture, QStringLiteral("--config-dir"), f.plan}, 60000);
    QVERIFY2(exportRun.finished, "the export did not end within 60 s");
    QCOMPARE(exportRun.exitCode, hostile.exportExit);
    const QString exportErr = QString::fromUtf8(exportRun.err);
    QCOMPARE(exportErr,
             hostile.exportLine.isEmpty() ? QString() : expand(hostile.exportLine) + u'\n');
    QCOMPARE(QFileInfo::exists(picture), hostile.exportExit == 0);
    QCOMPARE(differences(exported, snapshot(f.plan)), QStringList());
    QCOMPARE(differences(outsideExported, snapshot(f.outside)), QStringList());
}

QTEST_GUILESS_MAIN(TestHostileFolders)
#include "tst_hostilefolders.moc"
