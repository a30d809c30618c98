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
#include "sparesave.h"
#include "systemerrortext.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <functional>
#include <linux/capability.h>
#include <optional>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Used for the dates in labels and settings and for numbers in expected messages, where it groups
// digits the German way: 7310 becomes "7.310".
const QLocale German(QLocale::German, QLocale::Germany);

// The expected messages take their reasons from the same function the tests include from the
// program's headers, so they hold no system wording of their own. The wording then has to agree
// between this process and its children, which initTestCase and runProcess arrange through the
// locale.
QString systemText(int error) {
    return systemErrorText(error);
}

// What a thing in a folder is, as far as the test needs to tell it changed.
struct Entry {
    // Empty when nothing could be found at the path, so a default Entry stands for a missing thing
    // and differs from every existing one.
    QString kind; // "file", "dir", "link", "fifo", "other"
    QByteArray bytes;
    QString linkTarget;
    unsigned mode = 0;
    bool operator==(const Entry&) const = default;
};

// Describes the thing itself and never what it leads to: lstat does not follow a link, and bytes
// are read from regular files only. Opening a FIFO here could block the test, and reading through
// a link to /dev/zero would not end.
Entry entryAt(const QString& path) {
    Entry entry;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return entry;
    // The mask keeps the permission bits together with set-user-ID, set-group-ID and sticky, and
    // drops the file type, which `kind` holds.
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
    // The folder itself too: it may be a file.
    QMap<QString, Entry> entries{{QStringLiteral("."), entryAt(folder)}};
    // QDir::System is what makes the iterator list FIFOs and links whose target is missing;
    // without it the cases built on them would look like empty places. Links to folders are not
    // followed, so the walk stays below `folder`. If `folder` is itself a file, the iterator finds
    // nothing and the "." entry alone is compared.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(folder).relativeFilePath(path), entryAt(path));
    }
    return entries;
}

// Compares in both directions: the first loop finds what is gone or changed, the second what is
// new. An empty list means that names, kinds, permissions, link targets and contents agree. Times
// are not compared, so a mere touch goes unnoticed.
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
    // Every line ends in a line feed, so splitting 49 lines gives 50 parts, the last of them
    // empty. A missing final line break or an extra line fails here.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() != 50 || !lines.last().isEmpty())
        return false;
    // The first line sets the count the others must match. 730 cells have 729 tabs between them; a
    // plan of 800 columns has 799 in each line and passes as well.
    const qsizetype tabs = lines.first().count('\t');
    for (qsizetype i = 0; i < 49; ++i) {
        if (!lines[i].endsWith('\r') || lines[i].count('\t') != tabs || tabs < 729)
            return false;
    }
    return true;
}

// Blank lines between paragraphs go first, or they would leave two spaces. "a\n\nb\n– c" becomes
// "a b – c", the form in which the export is expected to print a message of several paragraphs.
QString oneLine(QString text) {
    return text.replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(u'\n', u' ');
}

// The messages a start shows, in order: "E " an error, "N " a notice.
using Messages = QStringList;

struct Folders {
    QString plan;    // the configuration folder
    QString outside; // a folder beside it, where links point
    // Each test chooses it by its distance from today: 40 days back makes a start roll by 39, one
    // day back leaves nothing to roll.
    QDate base;      // the plan's stored base date
};

// One kind of hostile folder and all that must happen with it. Texts may
// hold %F (the plan's folder), %O (the outside folder), %B (the copy kept
// aside), %D (the orders' base date), %R (the same after the roll).
struct HostileCase {
    QString name;
    // Builds the case in folders that already exist and returns false if a step failed.
    // startAndExport calls it a second time on emptied folders for most cases, so it must give the
    // same result from an empty start and may not rely on anything left over.
    std::function<bool(const Folders&)> make;
    // The start must report "readonly yes" and leave the plan's folder exactly as it was, with no
    // entry added, changed or gone.
    bool readOnly = false;
    // True expects the fact "rolled 39": the base date lies 40 days back and moves to yesterday.
    // False expects "rolled 0".
    bool rolls = true;
    Messages start;
    int exportExit = 0;
    QString exportLine;  // stderr without its line break; empty: nothing
    QString keptFile;    // NAME.bak-… holds what NAME held; empty: nothing is kept aside
    QStringList foreign; // entries of the folder that must never change
    // A bare file name that serves twice: the link of this name in the plan's folder must still be
    // a link after the start, and the file of this name in the outside folder must be the one
    // thing changed there.
    QString sharedPlan;  // a plan file outside that the start may write (a share)
    // The case depends on a file being refused for its permissions. It is skipped when root's
    // override could not be taken from the children.
    bool needsPermissionChecks = false;
    bool unusable = false; // the folder cannot be used: nothing is written, yet not read-only
};

const QString ReadOnly = QStringLiteral("Der Plan wird deshalb nur zum Lesen geöffnet; Korvelund "
                                        "schreibt nichts in den Ordner, damit nichts verloren "
                                        "geht.");
const QString Fifo = QStringLiteral("es ist eine FIFO (benannte Pipe), keine gewöhnliche Datei");
const QString Device = QStringLiteral("es ist ein Gerät, keine gewöhnliche Datei");

// The three texts are filled in by one arg call, so a percent sign inside a reason is not taken
// for a place to fill. %F is not a numbered place and stays until the test expands it with the
// real folder.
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
// The same findings with one of two endings. The start saves what it could read and names the copy
// through %B; the export writes nothing, so it says that the file stays as it is. Hence
// damagedCase passes false for the start and true for the export.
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
// `stored` is true for a start that may write. A read-only start and the export work out the same
// date but leave the file alone, and the sentence ends accordingly.
QString baseDateFound(bool stored) {
    return QStringLiteral("Das Startdatum des Plans in %F/INIFILE.INI fehlte, war unlesbar oder "
                          "passte nicht zu den Daten der Aufträge; es wurde aus den Aufträgen zu "
                          "%D bestimmt") +
           (stored ? QStringLiteral(" und gespeichert.")
                   : QStringLiteral("; die Datei bleibt unverändert."));
}
// The line on stderr when the export still makes its picture, exit code 0. Several messages are
// joined into one line, in the order given.
QString warning(const QStringList& messages) {
    return QStringLiteral("korvelund: Warnung: ") + oneLine(messages.join(u' '));
}
// The line when the orders cannot be used at all: the export ends with code 2 and makes no
// picture.
QString notReadable(const QStringList& messages) {
    return QStringLiteral("korvelund: Der Plan in %F ist nicht lesbar: ") +
           oneLine(messages.join(u' '));
}
// The prefixes are those of the probe's output. startIn leaves them on the messages, so an error
// shown as a notice fails the comparison although its text is right.
QString e(const QString& text) {
    return QStringLiteral("E ") + text;
}
QString n(const QString& text) {
    return QStringLiteral("N ") + text;
}

// The plan every case starts from: three orders, the base date 40 days
// back, so that a start rolls.
PlanTable basePlan(QDate base) {
    // The dates lie 50 days and more after the base, well beyond the 39 days a start rolls, so
    // rolling moves the orders without pushing one out of the plan.
    PlanTable table;
    const DateText dates(German);
    putOrder(table, base, 1, base.addDays(50), 5, dates);
    putOrder(table, base, 2, base.addDays(60), 10, dates);
    putOrder(table, base, 3, base.addDays(70), 20, dates);
    return table;
}

// The second section is there so that the file looks like a settings file with more than the date
// in it. The date is written in the same German form as the labels of the orders.
QByteArray settingsFor(QDate base) {
    return "[StartDateSTR]\nValue=" + DateText(German).toText(base).toUtf8() +
           "\n\n[GridCellSize]\nValue=8\n";
}

bool writePlan(const Folders& f, const QByteArray& orders) {
    return writeBytes(ordersFilePath(f.plan), orders) &&
           writeBytes(settingsFilePath(f.plan), settingsFor(f.base));
}

// Depends on the base date alone, so a test can call it again later to learn what a file must
// hold.
QByteArray planBytes(const Folders& f) {
    return ordersFileContent(basePlan(f.base));
}

const QByteArray Passwd = "root:x:0:0:root:/root:/bin/bash\n"
                          "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n";

// Without further changes the case expects an ordinary start: no messages, not read-only, a roll
// by 39 days, no copy kept aside, and an export that ends with 0 and prints nothing.
HostileCase hostileCase(const QString& name, std::function<bool(const Folders&)> make) {
    HostileCase made;
    made.name = name;
    made.make = std::move(make);
    return made;
}

QList<HostileCase> hostileCases() {
    QList<HostileCase> cases;
    // Captures nothing, so it can be copied into the cases. The functions stored in a case run
    // after hostileCases has returned; whatever they need from here must be captured by value.
    const auto plain = [](const Folders& f) { return writePlan(f, planBytes(f)); };

    // The files as the program and its earlier versions wrote them.
    cases << hostileCase(QStringLiteral("plan as written"), plain);
    cases << hostileCase(QStringLiteral("an empty line after row 49"),
                         [](const Folders& f) { return writePlan(f, planBytes(f) + "\r\n"); });
    // More columns than the usual 730 are no damage: no message is expected, and asWritten asks
    // for 729 tabs or more.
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
    // The cases below copy this one and replace name, set-up and texts. They inherit the read-only
    // start without a roll, the export's code 2 and ORDERS.TXT as an entry that must not change,
    // so a change here reaches all of them.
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
    // A folder has no text of its own like the FIFO and the device: the reason expected is the
    // system's for EISDIR.
    folder.start = {e(unreadableOrders(systemText(EISDIR)) + QStringLiteral("\n\n") + ReadOnly)};
    folder.exportLine = notReadable({unreadableOrders(systemText(EISDIR))});
    cases << folder;

    // A share that is not there: no file appears in its place, no samples.
    HostileCase nothing = fifo;
    nothing.name = QStringLiteral("ORDERS.TXT a link to nothing");
    nothing.make = [](const Folders& f) {
        // The folder "fehlt" is not created, so the link leads nowhere. Because the outside folder
        // is compared before and after, a program that saved through the link and created its
        // target would be caught.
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
        // An empty permission set takes all access bits from a file that holds a perfectly good
        // plan. What is tested is that the refusal counts, not the contents.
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
        // The text stands in a file of the outside folder, not in the system's own one. A save
        // that followed the link would show up as a change outside.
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
        // 55 lines with proper line ends but no tabs. It is longer than a plan too, yet the
        // message expected is that it is no plan, not that it has lines too many; the case "55
        // lines" below has the tabs and gets the other answer.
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
    // No messages are expected and the roll takes place, so the saved plan must appear in the
    // outside folder while the link in the plan's folder stays a link.
    share.sharedPlan = QStringLiteral("ORDERS.TXT");
    cases << share;

    // A damaged plan: kept aside, told in one message, what could be read goes on.
    const auto damagedCase = [&](const QString& name,
                                 std::function<QByteArray(const Folders&)> bytes,
                                 const QStringList& problems) {
        // `bytes` is captured by value because the case outlives this call. It gets the folders
        // when the case is made, so the damage can be worked into a plan for the right base date.
        HostileCase damage =
            hostileCase(name, [bytes](const Folders& f) { return writePlan(f, bytes(f)); });
        damage.start = {e(damaged(problems, false))};
        damage.exportLine = warning({damaged(problems, true)});
        damage.keptFile = QStringLiteral("ORDERS.TXT");
        return damage;
    };
    cases << damagedCase(
        QStringLiteral("4 KB of NUL bytes"), [](const Folders&) { return QByteArray(4096, '\0'); },
        {QStringLiteral("Die Datei enthält keinen Text, nur Leerzeilen oder Nullbytes.")});
    cases << damagedCase(QStringLiteral("a row of 10 cells"),
                         [](const Folders& f) {
                             QByteArrayList lines = planBytes(f).split('\n');
                             // Cutting the row to ten cells also cuts off the carriage return at
                             // its end, which is put back so that the row is short but its line
                             // end is right. Otherwise the line end would be a second problem to
                             // report.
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
    // The rows and cells are all there, so the line ends are the one thing to report. After the
    // start the file must pass asWritten, which asks for CR LF.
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
            // Cell 0 holds the label and stays. The last three day cells move to the front, so
            // every other day cell moves three to the right: what stood in cell 61 stands in cell
            // 64, while the label keeps its dates.
            std::rotate(cells.begin() + 1, cells.end() - 3, cells.end());
            table.setRowCells(2, cells);
            return writePlan(f, ordersFileContent(table));
        });
    // %L is the label of row 2 as basePlan writes it, filled in when the test runs. No copy is
    // kept aside and the start is not read-only: the file can be read in full, it is merely odd.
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
    // Two messages in this order: the error about the file, then the notice about the base date,
    // which has to come from the orders now. As the start is read-only, the notice says the file
    // stays unchanged.
    iniFifo.start = {e(unreadableSettings(Fifo) + QStringLiteral("\n\n") + ReadOnly),
                     n(baseDateFound(false))};
    // Unlike an unreadable ORDERS.TXT, unreadable settings do not stop the export: the orders are
    // there and the base date can be found from them, so it warns and makes the picture. The cases
    // copied from this one inherit that.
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
    // The roll stores a new base date, so the settings file in the outside folder must change and
    // the link to it must survive, as for the orders file on a share.
    iniShare.sharedPlan = QStringLiteral("INIFILE.INI");
    cases << iniShare;

    // Settings the window opens; the export shows the same plan.
    const auto repairedSettings = [&](const QString& name, const QByteArray& settings) {
        // The start finds the base date from the orders and stores it, the export finds the same
        // one and leaves the file alone, so their texts differ at the end. No copy is kept aside
        // for broken settings.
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
    // The length is given because the text holds NUL bytes, at the first of which a plain literal
    // would end: two leading bytes and 14 characters of two bytes make 30.
    cases << repairedSettings(QStringLiteral("INIFILE.INI in UTF-16"),
                              QByteArray("\xff\xfe[\0S\0t\0a\0r\0t\0D\0a\0t\0e\0S\0T\0R\0]\0", 30));
    // A date that can be read but does not fit the orders is treated like a missing one and
    // replaced.
    cases << repairedSettings(QStringLiteral("INIFILE.INI far in the future"),
                              "[StartDateSTR]\nValue=01.01.2090\n");
    cases << repairedSettings(QStringLiteral("INIFILE.INI without sections"), "Value=8\n");

    // The files beside the plan: what is no regular file, or is somebody
    // else's, is named and left as it is; the plan opens and rolls.
    const QByteArray garbage("\x01\xff[[=\n\n==\0", 10);
    // Lays a good plan first and then puts the odd file beside it, so all that is told comes from
    // that file. The roll still takes place, and `file` is marked as foreign: its kind, contents,
    // link target and permissions must come through the start unchanged.
    const auto besideCase = [&](const QString& name, const QString& file,
                                std::function<bool(const QString& path, const Folders&)> put) {
        HostileCase beside = hostileCase(name, [file, put, plain](const Folders& f) {
            return plain(f) && put(f.plan + u'/' + file, f);
        });
        beside.foreign = {file};
        return beside;
    };
    const auto asFifo = [](const QString& path, const Folders&) { return makeFifo(path); };
    const auto asDevice = [](const QString& path, const Folders&) {
        return QFile::link(QStringLiteral("/dev/zero"), path);
    };
    const auto asPasswd = [](const QString& path, const Folders& f) {
        return writeBytes(f.outside + QStringLiteral("/passwd"), Passwd) &&
               QFile::link(f.outside + QStringLiteral("/passwd"), path);
    };
    const auto asGarbage = [garbage](const QString& path, const Folders&) {
        return writeBytes(path, garbage);
    };
    const QString toPasswd = QStringLiteral("(ein Verweis auf %O/passwd)");

    const auto server = [](const QString& why) {
        return why + QStringLiteral(" Der gemeinsame Plan wird deshalb nicht geöffnet, sondern der "
                                    "Plan dieses PCs.");
    };
    const QString serverIni = QStringLiteral("SERVER.INI");
    const QList<std::tuple<QString, std::function<bool(const QString&, const Folders&)>, QString>>
        serverKinds{
            {QStringLiteral("a FIFO"), asFifo,
             unreadable(QStringLiteral("Die Serverwahl"), serverIni, Fifo)},
            {QStringLiteral("a link to an endless device"), asDevice,
             unreadable(QStringLiteral("Die Serverwahl"), serverIni, Device)},
            {QStringLiteral("a link to a system file"), asPasswd,
             QStringLiteral("Die Datei %F/SERVER.INI ") + toPasswd +
                 QStringLiteral(" enthält keine Serverwahl von Korvelund.")},
            {QStringLiteral("garbage"), asGarbage,
             QStringLiteral("Die Datei %F/SERVER.INI enthält keine Serverwahl von Korvelund.")},
        };
    // The same text is expected from the start and the export. Neither treats a bad server choice
    // as fatal: both go on with the plan in this folder.
    for (const auto& [kind, put, why] : serverKinds) {
        HostileCase choice = besideCase(QStringLiteral("SERVER.INI ") + kind, serverIni, put);
        choice.start = {e(server(why))};
        choice.exportLine = warning({server(why)});
        cases << choice;
    }

    const QString numbersIni = QStringLiteral("AUFTRAEGE.INI");
    const auto numbersUnreadable = [&](const QString& reason) {
        return unreadable(QStringLiteral("Die Datei der Auftragsnummern"), numbersIni, reason) +
               QStringLiteral(" Die Aufträge bekommen neue Nummern; was der Plan sonst über sie "
                              "weiß, fehlt in dieser Sitzung.");
    };
    const QString numbersForeign = QStringLiteral("Die Datei %F/AUFTRAEGE.INI ") + toPasswd +
                                   QStringLiteral(" enthält keine Auftragsnummern von Korvelund. "
                                                  "Die Aufträge bekommen neue Nummern; die Datei "
                                                  "bleibt unverändert.");
    const QList<std::tuple<QString, std::function<bool(const QString&, const Folders&)>, QString>>
        numbersKinds{
            {QStringLiteral("a FIFO"), asFifo, numbersUnreadable(Fifo)},
            {QStringLiteral("a link to an endless device"), asDevice, numbersUnreadable(Device)},
            {QStringLiteral("a link to a system file"), asPasswd, numbersForeign},
        };
    for (const auto& [kind, put, why] : numbersKinds) {
        HostileCase numbers = besideCase(QStringLiteral("AUFTRAEGE.INI ") + kind, numbersIni, put);
        numbers.start = {e(why)};
        numbers.exportLine = warning({why});
        cases << numbers;
    }
    HostileCase numbersGarbage =
        besideCase(QStringLiteral("AUFTRAEGE.INI garbage"), numbersIni, asGarbage);
    const QString numbersDamaged =
        QStringLiteral("Die Datei %F/AUFTRAEGE.INI war nicht ganz lesbar; was nicht gelesen werden "
                       "konnte, fehlt den Aufträgen.");
    const QString numbersProblems = QStringLiteral("\n\nDie Datei ist kein UTF-8-Text.");
    numbersGarbage.start = {n(numbersDamaged +
                              QStringLiteral(" Die Datei ist unverändert unter "
                                             "%F/%B aufbewahrt.") +
                              numbersProblems)};
    numbersGarbage.exportLine = warning({numbersDamaged + numbersProblems});
    // Readable but damaged numbers are copied aside before the file is written anew. The export
    // neither copies nor writes, so its line leaves out the sentence about the copy and keeps the
    // problem.
    numbersGarbage.keptFile = numbersIni;
    numbersGarbage.foreign.clear(); // the next save writes the numbers anew
    cases << numbersGarbage;

    const QString calendarIni = QStringLiteral("KALENDER.INI");
    const QString calendarShows = QStringLiteral("\n\nDer Kalender zeigt bis dahin nur die "
                                                 "bundesweiten Feiertage und keine Betriebsruhe.");
    const auto calendarUnreadable = [&](const QString& reason) {
        return QStringLiteral("Die Kalenderdatei %F/KALENDER.INI konnte nicht gelesen werden: ") +
               reason + u'.' + calendarShows;
    };
    const QString notCopied = QStringLiteral("\n\nEine Kopie der Datei konnte nicht angelegt "
                                             "werden; sie wird deshalb nicht überschrieben.");
    const QString leftAsItIs = QStringLiteral("\n\nDie Datei bleibt unverändert.");
    const QList<std::tuple<QString, std::function<bool(const QString&, const Folders&)>, QString>>
        calendarKinds{
            {QStringLiteral("a FIFO"), asFifo, calendarUnreadable(Fifo)},
            {QStringLiteral("a link to an endless device"), asDevice, calendarUnreadable(Device)},
        };
    for (const auto& [kind, put, why] : calendarKinds) {
        HostileCase calendar = besideCase(QStringLiteral("KALENDER.INI ") + kind, calendarIni, put);
        // A FIFO or device cannot be copied aside, so the start says that it will not overwrite
        // the file. The export would not write in any case and says simply that the file stays as
        // it is.
        calendar.start = {e(why + notCopied)};
        calendar.exportLine = warning({why + leftAsItIs});
        cases << calendar;
    }
    HostileCase calendarPasswd =
        besideCase(QStringLiteral("KALENDER.INI a link to a system file"), calendarIni, asPasswd);
    const QString calendarForeign =
        QStringLiteral("Die Datei %F/KALENDER.INI ") + toPasswd +
        QStringLiteral(" enthält keinen Kalender von Korvelund.\n\nDer Kalender zeigt bis dahin "
                       "nur die bundesweiten Feiertage und keine Betriebsruhe; die Datei bleibt "
                       "unverändert.");
    calendarPasswd.start = {e(calendarForeign)};
    calendarPasswd.exportLine = warning({calendarForeign});
    cases << calendarPasswd;
    const auto calendarDamaged = [&](const QString& kind, const QByteArray& bytes,
                                     const QString& problem) {
        HostileCase calendar = besideCase(
            QStringLiteral("KALENDER.INI ") + kind, calendarIni,
            [bytes](const QString& path, const Folders&) { return writeBytes(path, bytes); });
        const QString read =
            QStringLiteral("Die Kalenderdatei %F/KALENDER.INI wurde nicht vollständig "
                           "gelesen.\n\n") +
            problem;
        calendar.start = {e(read + QStringLiteral("\n\nEine unveränderte Kopie der Datei liegt "
                                                  "unter:\n%F/%B"))};
        calendar.exportLine = warning({read + leftAsItIs});
        // The entry stays in `foreign`, which besideCase set, so both are checked: the copy holds
        // the bytes, and the file itself is still unchanged after the start. The damaged numbers
        // above differ, as a start may replace that file.
        calendar.keptFile = calendarIni;
        return calendar;
    };
    cases << calendarDamaged(QStringLiteral("of NUL bytes"), QByteArray(4096, '\0'),
                             QStringLiteral("Die Datei enthält Null-Bytes."));
    cases << calendarDamaged(QStringLiteral("garbage"), garbage,
                             QStringLiteral("Die Datei ist kein UTF-8-Text."));

    // The folder a file: it cannot be used, and each says why.
    HostileCase folderFile =
        hostileCase(QStringLiteral("the plan's folder a file"), [](const Folders& f) {
            return QDir(f.plan).removeRecursively() && writeBytes(f.plan, "kein Ordner");
        });
    const QString inTheWay = QStringLiteral("Der Ordner %F kann nicht benutzt werden: ") +
                             systemText(ENOTDIR) + QStringLiteral(" (%F ist eine Datei)");
    // Not marked read-only, because the probe is expected to say "readonly no" here. `unusable` is
    // what asks for an unchanged folder and leaves out the check of a saved orders file.
    folderFile.rolls = false;
    folderFile.unusable = true;
    folderFile.start = {
        e(inTheWay + QStringLiteral("\n\nDer Plan wird angezeigt, aber Änderungen werden nicht "
                                    "gespeichert, bis der Ordner wieder beschreibbar ist. Die "
                                    "Dateien im Ordner bleiben unverändert."))};
    folderFile.exportExit = 2;
    folderFile.exportLine = QStringLiteral("korvelund: ") + inTheWay + u'.';
    cases << folderFile;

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
    // Unlike a FIFO in place of the plan, this one does not make the start read-only: it is left
    // where it is, nothing is told, and the plan is saved.
    lockFifo.foreign = {QStringLiteral("KORVELUND.LOCK")};
    cases << lockFifo;

    HostileCase journalFifo = fifo;
    journalFifo.name = QStringLiteral("ROLL.JOURNAL a FIFO");
    journalFifo.make = [](const Folders& f) {
        // The orders and settings beside it are good. The journal that cannot be read is alone
        // enough to make the start read-only and keep it from rolling.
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
            // startAndExport allows ".korvelund-" in no name after a start but the spare's, so the
            // start has to remove this leftover. It must also take nothing from it: the orders
            // stay those of ORDERS.TXT.
            return writePlan(f, planBytes(f)) &&
                   writeBytes(f.plan + QStringLiteral("/ORDERS.TXT.korvelund-999999-aB3dE6"),
                              "half");
        });
    cases << temporaries;
    return cases;
}

struct Run {
    bool finished = false;
    // Stays -1 if the process did not start, did not end in time or crashed, so a comparison with
    // an expected code fails in each of these.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runProcess(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The children must not depend on the session the test runs in: no display to find, no
    // platform plugin chosen from outside. LANGUAGE goes because it can decide the language of
    // system messages in spite of the locale.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    // The system's texts as this test expects them.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    // The limit applies to the start of the process and again to its run. A process that hangs, on
    // a FIFO for instance, is killed and waited for, and `finished` stays false: the test fails
    // with its own message instead of hanging too.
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

// What a start told (errors "E ", notices "N ", in order), what its state
// line said, and what it did.
struct Start {
    bool finished = false;
    int exitCode = -1;
    QStringList told;
    QStringList state;
    QStringList facts;
};

// `today` is handed to the probe, so the days to roll follow from the caller's date and not from
// the child's clock. `untouched` adds the switch --untouched, used by the tests in which the start
// is to leave the plan alone.
Start startIn(const QString& folder, QDate today, bool untouched = false) {
    QStringList arguments{folder, today.toString(Qt::ISODate)};
    if (untouched)
        arguments << QStringLiteral("--untouched");
    const Run run = runProcess(QStringLiteral(STARTUP_PROBE), arguments, 20000);
    Start start;
    start.finished = run.finished;
    start.exitCode = run.exitCode;
    // The probe prints one item per line and writes a line break inside a message as a backslash
    // and an n, which is turned back here. Messages keep their prefix to match e() and n(), state
    // lines lose theirs, and any other line is a fact such as "rolled 39".
    for (const QByteArray& line : run.out.split('\n')) {
        const QString text =
            QString::fromUtf8(line).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        if (text.startsWith(QStringLiteral("E ")) || text.startsWith(QStringLiteral("N ")))
            start.told << text;
        else if (text.startsWith(QStringLiteral("S ")))
            start.state << text.sliced(2);
        else if (!text.isEmpty())
            start.facts << text;
    }
    return start;
}

// The blocks the folder's files take on the disk, in bytes.
qint64 allocatedBytes(const QString& folder) {
    // st_blocks counts units of 512 bytes whatever the block size of the file system. Holes take
    // no blocks, so a 2 GB file with a plan at its start adds only a few kilobytes. A second name
    // of the same file would be counted again.
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat info {};
        if (::lstat(QFile::encodeName(it.next()).constData(), &info) == 0)
            bytes += qint64(info.st_blocks) * 512;
    }
    return bytes;
}

} // namespace

class TestHostileFolders : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the data functions, and it has to come first: hostileCases already
    // builds system texts into its expectations there, so the locale must be set by then.
    void initTestCase();
    void startAndExport_data();
    void startAndExport();
    void damagedFileKeptOnceOverStarts_data();
    void damagedFileKeptOnceOverStarts();
    void sparseTwoGigabytePlan();
    void backupsFolderUnusable_data();
    void backupsFolderUnusable();

private:
    // Becomes false if root could not drop one of the capabilities. startAndExport then skips the
    // cases that need a file to be refused.
    bool m_permissionChecks = true;
};

void TestHostileFolders::initTestCase() {
    // The children see the system's texts in the C locale; so does the test.
    std::setlocale(LC_ALL, "C.UTF-8");
    // Root passes every permission check. The processes this test starts
    // meet the permission faults as a user does: the capabilities that
    // bypass them are dropped from what they can ever have.
    if (::geteuid() == 0) {
        // Dropping from the bounding set takes effect when a child is executed; this process keeps
        // the capabilities it has. So the test can still read a file without permissions for its
        // snapshots while the program it starts is refused.
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
                m_permissionChecks = false;
        }
    }
}

void TestHostileFolders::startAndExport_data() {
    // The row holds an index, and the test builds the list again to find its case. That works
    // because hostileCases gives the same cases in the same order on every call.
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
    // Read before the start, which may write the file anew; the copy kept aside is compared with
    // these bytes further down.
    const QByteArray keptBefore =
        hostile.keptFile.isEmpty() ? QByteArray() : entryAt(f.plan + u'/' + hostile.keptFile).bytes;
    const auto inFolder = snapshot(f.plan);
    const auto outside = snapshot(f.outside);

    const Start start = startIn(f.plan, today);
    QVERIFY2(start.finished, "the start-up did not end within 20 s");
    QCOMPARE(start.exitCode, 0);
    // The day's copy, taken before the first save, is nothing to tell.
    QCOMPARE(start.state, QStringList());

    // What was told, exactly.
    const DateText dates(German);
    const QStringList copies = QDir(f.plan).entryList({QStringLiteral("*.bak-*")}, QDir::Files);
    // Exactly one copy for a damaged file and none in any other case, so a needless copy fails as
    // much as a missing one. Its name is found here and filled into the expected messages as %B.
    QCOMPARE(copies.size(), hostile.keptFile.isEmpty() ? 0 : 1);
    if (!hostile.keptFile.isEmpty())
        QVERIFY2(copies.first().startsWith(hostile.keptFile + QStringLiteral(".bak-")),
                 qPrintable(copies.first()));
    const QDate rolledBase = today.addDays(-1);
    // Fills in what is known only now: folders, dates, the copy's name and the label of row 2. The
    // label comes last. Without a copy, %B becomes empty. The export's line is expanded by the
    // same function.
    const auto expand = [&](QString text) {
        return text.replace(QStringLiteral("%F"), f.plan)
            .replace(QStringLiteral("%O"), f.outside)
            .replace(QStringLiteral("%B"), copies.value(0))
            .replace(QStringLiteral("%D"), dates.toText(f.base))
            .replace(QStringLiteral("%R"), dates.toText(rolledBase))
            .replace(QStringLiteral("%L"), QString::fromUtf8(basePlan(f.base).cell(0, 2)));
    };
    const QStringList& told = start.told;
    const QStringList& facts = start.facts;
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
    // The one permitted change outside is the file behind the link. If the save had replaced the
    // link with a file of its own, the outside file would be unchanged and the link gone; both are
    // checked.
    if (!hostile.sharedPlan.isEmpty()) {
        QCOMPARE(changedOutside, QStringList{hostile.sharedPlan + QStringLiteral(" changed")});
        QVERIFY(QFileInfo(f.plan + u'/' + hostile.sharedPlan).isSymLink());
        changedOutside.clear();
    }
    QCOMPARE(changedOutside, QStringList());
    // Nothing foreign in the folder was touched; a read-only start wrote nothing.
    const auto after = snapshot(f.plan);
    // A name missing from `after` yields a default Entry, which has no kind, so a foreign file
    // that was removed fails here too.
    for (const QString& name : hostile.foreign)
        QVERIFY2(after.value(name) == inFolder.value(name), qPrintable(name));
    // Covers new entries as well as changed ones: a lock, a copy or a temporary left behind by a
    // start that must not write would be found.
    if (hostile.readOnly || hostile.unusable)
        QCOMPARE(differences(inFolder, after), QStringList());
    // The spare is a file the program keeps beside the orders on purpose, and the test takes its
    // name from the program's own function. Any other name with ".korvelund-" in it is a temporary
    // that should be gone.
    const QString spare = QFileInfo(spareFilePath(ordersFilePath(f.plan))).fileName();
    for (const QString& name : after.keys())
        QVERIFY2(name == spare || !name.contains(QStringLiteral(".korvelund-")),
                 qPrintable(name)); // no temporaries
    if (!hostile.keptFile.isEmpty())
        QCOMPARE(readBytes(f.plan + u'/' + copies.first()), keptBefore);
    if (!hostile.readOnly && !hostile.unusable)
        QVERIFY2(asWritten(readBytes(ordersFilePath(f.plan))),
                 "the orders file is not as the program writes it");

    // The export of the same folder (as the start left it) shows what the
    // window shows, ends in time and changes nothing.
    QTemporaryDir exportDir;
    const auto beforeExport = snapshot(f.plan);
    const QString picture = exportDir.filePath(QStringLiteral("plan.png"));
    // A start that may write has rolled, saved and perhaps kept a copy, so the case is made again
    // from nothing, the outside folder included, as a plan on a share was saved there. A read-only
    // or unusable folder was just shown to be unchanged and is used as it is.
    if (!hostile.readOnly && !hostile.unusable) {
        // Export the folder as the case made it, not as the start repaired it.
        QVERIFY(QDir(f.plan).removeRecursively());
        QVERIFY(QDir(f.outside).removeRecursively());
        QVERIFY(QDir().mkpath(f.plan));
        QVERIFY(QDir().mkpath(f.outside));
        QVERIFY(hostile.make(f));
    }
    // Taken after the folder was made again, so that the comparison at the end shows what the
    // export did and not what the start did before it.
    const auto exported = snapshot(f.plan);
    const auto outsideExported = snapshot(f.outside);
    Q_UNUSED(beforeExport);
    const Run exportRun = runProcess(
        QStringLiteral(KORVELUND_BINARY),
        {QStringLiteral("--export"), picture, QStringLiteral("--config-dir"), f.plan}, 60000);
    QVERIFY2(exportRun.finished, "the export did not end within 60 s");
    QCOMPARE(exportRun.exitCode, hostile.exportExit);
    const QString exportErr = QString::fromUtf8(exportRun.err);
    // The whole of stderr must be the one expected line and its line break, or nothing at all. Any
    // further warning, from a library for instance, fails the test.
    QCOMPARE(exportErr,
             hostile.exportLine.isEmpty() ? QString() : expand(hostile.exportLine) + u'\n');
    // A picture must exist exactly when the export reports success: a failed one may not leave a
    // file behind.
    QCOMPARE(QFileInfo::exists(picture), hostile.exportExit == 0);
    QCOMPARE(differences(exported, snapshot(f.plan)), QStringList());
    QCOMPARE(differences(outsideExported, snapshot(f.outside)), QStringList());
}

// A damaged file that no start replaces (nothing is edited, nothing rolls)
// is kept aside once: each later start names the copy that is there.
void TestHostileFolders::damagedFileKeptOnceOverStarts_data() {
    QTest::addColumn<int>("index");
    const QList<HostileCase> cases = hostileCases();
    for (int index = 0; index < cases.size(); ++index) {
        // Rows keep the index of the full list, so the test can look up its case in the same way
        // as startAndExport.
        if (!cases[index].keptFile.isEmpty())
            QTest::newRow(qPrintable(cases[index].name)) << index;
    }
}

void TestHostileFolders::damagedFileKeptOnceOverStarts() {
    QFETCH(int, index);
    const HostileCase hostile = hostileCases().at(index);
    QTemporaryDir root;
    const QDate today = QDate::currentDate();
    // With the base date at yesterday there is nothing to roll, so the start has no reason of its
    // own to save the damaged file away.
    const Folders f{root.filePath(QStringLiteral("plan")), root.filePath(QStringLiteral("outside")),
                    today.addDays(-1)};
    QVERIFY(QDir().mkpath(f.plan) && QDir().mkpath(f.outside));
    QVERIFY(hostile.make(f));
    const QByteArray damaged = readBytes(f.plan + u'/' + hostile.keptFile);
    QStringList firstTold;
    bool repaired = false; // a start wrote the file anew (the order numbers do)
    for (int run = 0; run < 3; ++run) {
        const Start start = startIn(f.plan, today, true);
        QVERIFY(start.finished && start.exitCode == 0);
        if (run == 0) {
            QVERIFY(!start.told.isEmpty());
            firstTold = start.told;
        } else if (start.told.isEmpty()) {
            repaired = true;
        } else {
            QCOMPARE(start.told, firstTold);
        }
        const QStringList copies = QDir(f.plan).entryList({QStringLiteral("*.bak-*")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QVERIFY2(firstTold.join(u'\n').contains(f.plan + u'/' + copies.first()),
                 qPrintable(firstTold.join(u'\n')));
        QCOMPARE(readBytes(f.plan + u'/' + copies.first()), damaged);
    }
    // Ties the two together: the file may differ from the damaged bytes only if a later start was
    // silent, and must differ then. Silence over an unchanged damaged file fails, and so does a
    // repeated message about a file already replaced.
    QCOMPARE(readBytes(f.plan + u'/' + hostile.keptFile) != damaged, repaired);
}

// A plan followed by a hole up to 2 GB: far too large to be a plan. It is
// renamed aside whole, so the folder takes no more room on the disk; what
// was read takes its name; later starts find a plan and keep nothing more.
// The export reads its start only and writes nothing.
void TestHostileFolders::sparseTwoGigabytePlan() {
    QTemporaryDir root;
    const QDate today = QDate::currentDate();
    const Folders f{root.filePath(QStringLiteral("plan")), root.filePath(QStringLiteral("outside")),
                    today.addDays(-1)};
    QVERIFY(QDir().mkpath(f.plan));
    QVERIFY(writePlan(f, planBytes(f)));
    // One byte more than a signed 32-bit number can hold, so a size kept in an int would overflow.
    // The LL makes the product itself 64 bits wide.
    constexpr qint64 Size = 2LL * 1024 * 1024 * 1024;
    QVERIFY(QFile::resize(ordersFilePath(f.plan), Size));
    struct stat sparse {};
    QCOMPARE(::stat(QFile::encodeName(ordersFilePath(f.plan)).constData(), &sparse), 0);
    // Measured before anything runs, as the base for the later comparisons. If the hole took real
    // blocks, the test could not tell a renamed file from a copied one, so it stops here.
    const qint64 allocated = allocatedBytes(f.plan);
    QVERIFY2(allocated < 1024 * 1024, "the file system has no holes");

    // The export first, on the folder as it is.
    QTemporaryDir exportDir;
    const QString picture = exportDir.filePath(QStringLiteral("plan.png"));
    // Has to come before the first start, which renames the large file and puts a plan of normal
    // size in its place.
    const Run exported = runProcess(
        QStringLiteral(KORVELUND_BINARY),
        {QStringLiteral("--export"), picture, QStringLiteral("--config-dir"), f.plan}, 60000);
    QVERIFY(exported.finished);
    QCOMPARE(exported.exitCode, 0);
    QVERIFY2(
        QString::fromUtf8(exported.err).contains(QStringLiteral("größer als 67.108.864 Bytes")),
        exported.err.constData());
    QVERIFY(QFileInfo::exists(picture));
    QCOMPARE(allocatedBytes(f.plan), allocated);

    const Start first = startIn(f.plan, today, true);
    QVERIFY(first.finished && first.exitCode == 0);
    const QStringList copies = QDir(f.plan).entryList({QStringLiteral("*.bak-*")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString kept = f.plan + u'/' + copies.first();
    QCOMPARE(first.told.size(), 1);
    QVERIFY2(first.told.first().startsWith(
                 QStringLiteral("E Die Auftragsdatei %1 ist nicht so, wie Korvelund sie schreibt:")
                     .arg(ordersFilePath(f.plan))) &&
                 first.told.first().contains(QStringLiteral("größer als 67.108.864 Bytes")) &&
                 first.told.first().endsWith(
                     QStringLiteral("Die Datei selbst, zu groß für eine Kopie, liegt unverändert "
                                    "unter:\n%1")
                         .arg(kept)),
             qPrintable(first.told.first()));
    // The very file, moved: its inode and size, no byte written.
    struct stat moved {};
    QCOMPARE(::stat(QFile::encodeName(kept).constData(), &moved), 0);
    // Same inode and same size: the file was renamed. A copy would have a new inode, even one that
    // kept the holes.
    QCOMPARE(moved.st_ino, sparse.st_ino);
    QCOMPARE(qint64(moved.st_size), Size);
    // Leaves 256 KB for what the start writes. 49 rows of about 731 bytes come to some 36 KB, so
    // the new plan and the small files beside it fit, and a real copy of 2 GB would not.
    QVERIFY2(allocatedBytes(f.plan) < allocated + 256 * 1024,
             qPrintable(QString::number(allocatedBytes(f.plan) - allocated)));
    // The hole reads as NUL bytes after the last row. None of them may reach the new file: it must
    // equal the plan as it was before it was enlarged.
    QCOMPARE(readBytes(ordersFilePath(f.plan)), planBytes(f));

    for (int run = 0; run < 2; ++run) {
        const Start again = startIn(f.plan, today, true);
        QVERIFY(again.finished && again.exitCode == 0);
        QCOMPARE(again.told, QStringList());
    }
    QCOMPARE(QDir(f.plan).entryList({QStringLiteral("*.bak-*")}, QDir::Files).size(), 1);
}

// SICHERUNGEN a file, a link, or on a full disk: the day's copy cannot be
// made. The state line says so with the system's reason, no message box;
// the save goes on; the day's first state is kept beside the plan, with no
// space taken; no empty day folder is left.
void TestHostileFolders::backupsFolderUnusable_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // %S: SICHERUNGEN, %O: the outside folder
    QTest::newRow("a file") << QStringLiteral("file")
                            << QStringLiteral("%S ist kein Ordner (%1); dorthin wird keine "
                                              "Sicherung geschrieben.")
                                   .arg(systemText(ENOTDIR));
    // The start must not write through this link: the outside folder is compared at the end, and a
    // day folder or copy in it would fail the test.
    QTest::newRow("a link") << QStringLiteral("link")
                            << QStringLiteral("%S ist ein Verweis auf %O, kein eigener Ordner; "
                                              "dorthin wird keine Sicherung geschrieben.");
    QTest::newRow("a full disk") << QStringLiteral("full") << systemText(ENOSPC);
}

void TestHostileFolders::backupsFolderUnusable() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir root;
    const QDate today = QDate::currentDate();
    const Folders f{root.filePath(QStringLiteral("plan")), root.filePath(QStringLiteral("outside")),
                    today.addDays(-40)};
    QVERIFY(QDir().mkpath(f.plan) && QDir().mkpath(f.outside));
    QVERIFY(writePlan(f, planBytes(f)));
    const QString backups = f.plan + QStringLiteral("/SICHERUNGEN");
    // Optional because only the full disk has something to unmount. It is declared after `root`
    // and so destroyed before it, also when a check fails and returns early: the mount is gone by
    // the time the temporary folder is deleted.
    std::optional<QScopeGuard<std::function<void()>>> unmount;
    if (kind == u"file") {
        QVERIFY(writeBytes(backups, "kein Ordner"));
    } else if (kind == u"link") {
        QVERIFY(QFile::link(f.outside, backups));
    } else {
        if (::geteuid() != 0)
            QSKIP("Mounting a tiny file system needs root.");
        QVERIFY(QDir().mkpath(backups));
        // 64 KB, so a few blocks fill it. The mount hides nothing, as the folder was just made and
        // is empty.
        if (::mount("tmpfs", QFile::encodeName(backups).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("No tmpfs could be mounted.");
        // Set up right after the mount and before the next check can return. MNT_DETACH takes the
        // mount out of the tree at once, even if something in it is still open.
        unmount.emplace(std::function<void()>(
            [backups] { ::umount2(QFile::encodeName(backups).constData(), MNT_DETACH); }));
        QFile filler(backups + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // The flush matters: QFile buffers what it is given, so a write may be accepted although
        // the disk is full. The loop ends at the first block the file system refuses.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // With a link, the things to watch are in the folder it leads to; otherwise they are in
    // SICHERUNGEN itself, be it a file or the full disk.
    const auto backupsBefore = snapshot(kind == u"link" ? f.outside : backups);
    // The start rolls (no copy is taken for that) and saves: the day's first
    // state is the rolled plan.
    PlanTable rolled = basePlan(f.base);
    // 40 days back to one day back is 39 days. The copy beside the plan is compared with this
    // table further down, not with the plan as it was first written.
    shiftDayCells(rolled, 39);
    const Start start = startIn(f.plan, today);
    QVERIFY(start.finished && start.exitCode == 0);
    // The reason belongs in the state line alone, so the list of messages must stay empty while
    // the state holds exactly one line.
    QCOMPARE(start.told, QStringList());
    QVERIFY2(start.facts.contains(QStringLiteral("rolled 39")), qPrintable(start.facts.join(u' ')));
    const QString dayStart =
        ordersFilePath(f.plan) + QStringLiteral(".sicherung-") + today.toString(Qt::ISODate);
    const QString expandedReason = QString(reason)
                                       .replace(QStringLiteral("%S"), backups)
                                       .replace(QStringLiteral("%O"), f.outside);
    QCOMPARE(start.state.size(), 1);
    QVERIFY2(start.state.first().startsWith(
                 QStringLiteral("Die Sicherung des Tages wurde nicht angelegt: ")) &&
                 start.state.first().contains(expandedReason) &&
                 start.state.first().contains(
                     QStringLiteral("Der Stand vom Tagesbeginn liegt bis dahin unter %1;")
                         .arg(dayStart)),
             qPrintable(start.state.first()));
    QCOMPARE(readBytes(dayStart), ordersFileContent(rolled));
    // A second name of the file the save replaced: no space taken, and the
    // save went on.
    struct stat kept {};
    struct stat saved {};
    QCOMPARE(::stat(QFile::encodeName(dayStart).constData(), &kept), 0);
    QCOMPARE(::stat(QFile::encodeName(ordersFilePath(f.plan)).constData(), &saved), 0);
    // Different inodes show that the save put a new file in place of the old one and did not write
    // into it; writing into it would have changed the kept state along with it. The link count of
    // 2 shows that the kept state was linked, not copied.
    QVERIFY(kept.st_ino != saved.st_ino);
    QCOMPARE(kept.st_nlink, nlink_t(2)); // the other one is the orders file's spare
    // Nothing half made where the copies go.
    QCOMPARE(differences(backupsBefore, snapshot(kind == u"link" ? f.outside : backups)),
             QStringList());
}

QTEST_GUILESS_MAIN(TestHostileFolders)
#include "tst_hostilefolders.moc"
