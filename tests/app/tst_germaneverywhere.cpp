// German whatever the locale: run under LANG=C.UTF-8 and LANG=en_US.UTF-8
// (two CTest entries), the window, Qt's dialogs over it, the names of months
// and weekdays, the system's error texts and the command line show no
// English word.
#include "datetext.h"
#include "germantexts.h"
#include "systemerrortext.h"
#include "windowfixture.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>

#include <cerrno>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Words of Qt's and the system's English that have German words of their own
// in the program and in Qt's German texts (not "Name", "Details", "Alt", "April",
// "Jan", which German shares).
const QRegularExpression English(QStringLiteral(
    "\\b(Cancel|Open|Save|Close|Print|Printer|Preview|Page|Pages|File|Files|Folder|Directory|"
    "Look|Type|Size|Modified|Back|Forward|Parent|Create|New|View|Options|Usage|Arguments|"
    "Missing|Unknown|Unexpected|value|after|Yes|No|Apply|Reset|Help|Undo|Redo|Cut|Copy|Paste|"
    "Delete|Select|All|Ctrl|Shift|Del|Left|Right|Up|Down|Space|"
    "January|February|March|June|July|October|December|"
    "Mar|May|Jun|Jul|Sep|Oct|Dec|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday|"
    "Mon|Tue|Wed|Thu|Fri|Sat|Sun|Today|such|denied|space|left|device|Read-only|busy|"
    "directory|permitted|Warning|Error|Question|Show|Hide)\\b"));

// Each English word found, with the text it stands in.
QStringList englishIn(const QStringList& texts) {
    // The message quotes the original text, but the search runs on a copy stripped of option
    // names, so a failed check names the label or output to look for.
    QStringList found;
    for (const QString& text : texts) {
        // Option names are no words: --import-files, -h.
        QString words = text;
        // A hyphen is a word boundary to the pattern, so without this step the end of an unquoted
        // "--some-directory" would count as English. The blank in front goes too: "plan --export
        // x" is searched as "plan x".
        words.remove(QRegularExpression(QStringLiteral("(^|\\s)--?[a-z][a-z-]*")));
        // Only the first hit is taken, so a text with several English words gives one entry. Upper
        // and lower case count: "Size" is found, "size" is not.
        const QRegularExpressionMatch match = English.match(words);
        if (match.hasMatch())
            found << QStringLiteral("%1 in „%2“").arg(match.captured(1), text);
    }
    return found;
}

// What a widget and everything in it shows or says.
QStringList textsOf(const QWidget& top) {
    // findChildren returns descendants only, so the top widget's own title and tool tip are put in
    // by hand.
    QStringList texts{top.windowTitle(), top.toolTip()};
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    for (const QWidget* widget : std::as_const(widgets)) {
        texts << widget->toolTip() << widget->whatsThis() << widget->accessibleName()
              << widget->windowTitle();
        if (auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts << edit->text() << edit->placeholderText();
        // A combo box shows one item at a time; going through all items also reaches those a user
        // sees only after opening the list.
        if (auto* box = qobject_cast<const QComboBox*>(widget))
            for (int item = 0; item < box->count(); ++item)
                texts << box->itemText(item);
        // The model is tested inside the loop condition, before columnCount(), so a tree view
        // without a model adds nothing instead of dereferencing null.
        if (auto* tree = qobject_cast<const QTreeView*>(widget))
            for (int column = 0; tree->model() && column < tree->model()->columnCount(); ++column)
                texts << tree->model()->headerData(column, Qt::Horizontal).toString();
    }
    // NativeText is what makes the shortcut check meaningful: it gives the translated key names,
    // such as "Strg+Z", while the portable form would read "Ctrl+Z" in every language.
    for (const QAction* action : top.findChildren<QAction*>())
        texts << action->text() << action->toolTip()
              << action->shortcut().toString(QKeySequence::NativeText);
    // Many widgets leave most of these properties empty; dropping the empty strings keeps the
    // joined failure messages readable.
    texts.removeAll(QString());
    return texts;
}

} // namespace

// The tests share one window and one application. initTestCase installs the translations and
// starts the window before the others run, and the translations stay installed, which
// missingQtTextsAreTold depends on. The usual pattern is to gather texts, check that a known
// German one is among them, and then require englishIn to find nothing.
class TestGermanEverywhere : public QObject {
    Q_OBJECT

    WindowFixture m_fixture;

private slots:
    void initTestCase() {
        // The locale the test runs under, not the German one the fixture sets.
        QLocale::setDefault(QLocale::system());
        // Under a German system locale the tests could pass without proving anything, so the run
        // stops here and the message names the locale found.
        QVERIFY2(QLocale::system().language() != QLocale::German,
                 qPrintable(QLocale::system().name()));
        // An empty result means the German texts were loaded; otherwise the string is the notice
        // for the user, which serves here as the failure message.
        const QString missing = installGermanQtTexts(*qApp);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // The texts are installed before the window starts because widgets usually fetch their
        // translated strings while they are built. speakGerman comes after, as it needs the window
        // to exist.
        m_fixture.start();
        speakGerman(*m_fixture.window);
    }

    // The window with its menus, fields, shortcuts and a field's own menu.
    void theWindow() {
        QStringList texts = textsOf(*m_fixture.window);
        // Qt builds this menu on request and hands it to the caller, hence the unique_ptr. It did
        // not exist when textsOf went through the window, so its entries are added separately.
        std::unique_ptr<QMenu> fieldMenu(
            m_fixture.controls->edtOrderName->createStandardContextMenu());
        for (const QAction* action : fieldMenu->actions())
            texts << action->text() << action->shortcut().toString(QKeySequence::NativeText);
        // An empty list would pass the search for English words. These two texts, one from the
        // program's menu and one a translated key name, show that something was really collected.
        QVERIFY(texts.contains(QStringLiteral("Aus iCalendar importieren…")));
        QVERIFY(texts.contains(QStringLiteral("Strg+Z")));
        QVERIFY2(englishIn(texts).isEmpty(),
                 qPrintable(englishIn(texts).join(QStringLiteral("; "))));
    }

    // The date field's calendar pop-up, the plan's month captions and
    // weekday names.
    void monthsAndWeekdays() {
        // Qt returns a calendar only while the date field has its pop-up switched on, so the
        // pointer is checked before use.
        QCalendarWidget* calendar = m_fixture.controls->dtpOrderStart->calendarWidget();
        QVERIFY(calendar);
        QCOMPARE(calendar->locale().language(), QLocale::German);
        QStringList texts;
        for (int month = 1; month <= 12; ++month) {
            texts << calendar->locale().monthName(month, QLocale::LongFormat)
                  << calendar->locale().monthName(month, QLocale::ShortFormat)
                  << DateText::monthCaption(QDate(2027, month, 1));
        }
        // 1 March 2027 is a Monday, so the offsets 0 to 6 give Monday 1 to Sunday 7 March, each
        // weekday once.
        for (int day = 0; day < 7; ++day) {
            const QDate date(2027, 3, 1 + day);
            texts << DateText::weekdayName(date)
                  << DateText::weekdayName(date, QLocale::ShortFormat)
                  << calendar->locale().dayName(date.dayOfWeek(), QLocale::ShortFormat);
        }
        // Only monthCaption adds a year, so this text must come from it. "Mittwoch" likewise can
        // only come from the long form of weekdayName, for 3 March.
        QVERIFY(texts.contains(QStringLiteral("Dez. 2027")));
        QVERIFY(texts.contains(QStringLiteral("Mittwoch")));
        QVERIFY2(englishIn(texts).isEmpty(),
                 qPrintable(englishIn(texts).join(QStringLiteral("; "))));
    }

    // Qt's own dialogs over the window: files, a question, the print preview.
    void qtsDialogs() {
        QFileDialog files(m_fixture.window.get(), QStringLiteral("Aufträge aus CSV importieren"));
        // A native dialog would have no Qt child widgets for textsOf to read. The dialogs here are
        // never shown; their texts are read from the constructed widgets.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptOpen);
        // Title and message hold no word to translate, so what this box contributes to the check
        // is its standard buttons.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Korvelund"), QStringLiteral("?"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No,
                        m_fixture.window.get());
        QPrintPreviewDialog preview(m_fixture.window.get());
        const QStringList texts = textsOf(files) + textsOf(box) + textsOf(preview);
        // Qt's own translation has to supply this word for "Cancel", so its presence proves that
        // the dialogs' texts were both gathered and translated.
        QVERIFY2(texts.contains(QStringLiteral("Abbrechen")), qPrintable(texts.join(u'|')));
        QVERIFY2(englishIn(texts).isEmpty(),
                 qPrintable(englishIn(texts).join(QStringLiteral("; "))));
    }

    // The system's reasons, and Qt's report of them.
    void systemErrors() {
        QStringList texts;
        for (int error : {ENOSPC, EACCES, EPERM, ENOENT, EROFS, ENOTDIR, EISDIR, EBUSY, ETXTBSY,
                          EDQUOT, EIO, EEXIST, ENAMETOOLONG})
            texts << systemErrorText(error);
        QTemporaryDir folder;
        // The parent folder "fehlt" was never created, so opening fails with ENOENT. The report
        // for the file must then be the same German text that the bare error number gives.
        QFile missing(folder.filePath(QStringLiteral("fehlt/ORDERS.TXT")));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(fileErrorText(missing), systemErrorText(ENOENT));
        QVERIFY2(englishIn(texts).isEmpty(),
                 qPrintable(englishIn(texts).join(QStringLiteral("; "))));
    }

    // Without Debian's translations the program says which package brings them.
    void missingQtTextsAreTold() {
        QTemporaryDir empty;
        // The second argument replaces the folder searched for translations. An empty one forces
        // the failure, and the notice must name both the package and that folder.
        const QString notice = installGermanQtTexts(*qApp, empty.path());
        QVERIFY2(notice.contains(QStringLiteral("sudo apt install qt6-translations-l10n")) &&
                     notice.contains(empty.path()),
                 qPrintable(notice));
        // The German texts loaded before stay.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("Suchen in:"));
    }

    // The program on the command line: its help, wrong calls, failures.
    void theCommandLine() {
        QTemporaryDir home;
        // Starts the real program and returns its standard output followed by its error output, so
        // help and complaints are searched alike. The rest of the environment is passed on, LANG
        // included, so the child runs under the same locale as the test.
        const auto run = [&home](const QStringList& arguments) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Without a display or a platform chosen by the environment, the calls must produce
            // their output as they would on a plain console.
            environment.remove(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
            // Settings are looked for in the temporary folder, which keeps the user's own
            // configuration out of the test.
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(KORVELUND_BINARY), arguments);
            process.waitForFinished(60000);
            return QString::fromUtf8(process.readAllStandardOutput() +
                                     process.readAllStandardError());
        };
        const QString csv = home.filePath(QStringLiteral("a.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "Gruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\nM1;Dreh;01.03.2027;;3;\r\n");
        // Closing writes out the buffered bytes before a child process reads the file. The last
        // call below also uses this file's path as if it were a folder.
        file.close();
        // A braced list is evaluated from left to right, so the calls run in this order and share
        // what earlier ones leave in the folder. The check on texts[10] counts from zero and means
        // the export into the missing folder "fehlt"; a call inserted before it shifts that index.
        QStringList texts{
            run({QStringLiteral("--help")}),
            run({QStringLiteral("--export")}),
            run({QStringLiteral("--export=")}),
            run({QStringLiteral("--help=1")}),
            run({QStringLiteral("--exprot"), QStringLiteral("x")}),
            run({QStringLiteral("plan.pdf")}),
            run({QStringLiteral("--export"), home.filePath(QStringLiteral("plan.pdf"))}),
            run({QStringLiteral("--import-csv"), home.filePath(QStringLiteral("fehlt.csv"))}),
            run({QStringLiteral("--import-ics"), home.path()}),
            run({QStringLiteral("--import-csv"), csv}),
            run({QStringLiteral("--export"), home.filePath(QStringLiteral("fehlt/plan.pdf"))}),
            run({QStringLiteral("--export"), home.filePath(QStringLiteral("a.csv/plan.ics"))}),
        };
        // The target lies below a.csv, which is a file and not a folder. Either reason is
        // accepted, "not a directory" or "no such file".
        QVERIFY2(texts.last().contains(systemErrorText(ENOTDIR)) ||
                     texts.last().contains(systemErrorText(ENOENT)),
                 qPrintable(texts.last()));
        QVERIFY2(texts[10].contains(systemErrorText(ENOENT)), qPrintable(texts[10]));
        QVERIFY2(englishIn(texts).isEmpty(),
                 qPrintable(englishIn(texts).join(QStringLiteral("; "))));
    }
};

// The macro creates the application object before the first test runs, so qApp is valid in
// initTestCase.
QTEST_MAIN(TestGermanEverywhere)
#include "tst_germaneverywhere.moc"
