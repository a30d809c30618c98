// The export and print commands as the window offers them, and the period a
// picture of the plan shows.
#include "calendarfile.h"
#include "exportactions.h"
#include "exportfixture.h"
#include "filedialoganswer.h"
#include "orderlabel.h"
#include "pdftools.h"
#include "planexport.h"
#include "planpersistence.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "writablestore.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// A plan kept elsewhere under a name of its own; nothing else is asked of it.
class NamedPersistence : public PlanPersistence {
public:
    // The name is the one thing a test varies here; the overrides below give empty results or
    // fixed answers, so nothing is read or written through this object.
    explicit NamedPersistence(QString name)
        : m_name(std::move(name)) {}
    SettingsRead readSettings() override { return {}; }
    bool hasOrders() const override { return true; }
    OrdersRead loadOrders(const PlanTable&) override { return {}; }
    Outcome save(const PlanDocument&, const PlanChanges&) override { return {}; }
    RollDone roll(const PlanDocument&, QDate) override { return {}; }
    bool isReadOnly() const override { return false; }
    bool keepsBaseDate() const override { return true; }
    QString planName() const override { return m_name; }
    CalendarStore& calendarStore() override { return m_calendar; }

private:
    QString m_name;
    // calendarStore() hands out a reference, so the object needs a calendar that lives as long as
    // it does.
    CalendarFile m_calendar{QString()};
};

// Answers each modal dialog that shows while `run` runs by its kind: the
// file dialog with `path`, the period dialog through `period`, the paper's
// or width's question as proposed, the print preview through `preview`.
struct DialogAnswers {
    // Where the file dialog's answer points. Runs that show no file dialog can leave it unset.
    QString path;
    // Must be set when the run shows "dlgPeriod", and `preview` when it shows the print preview:
    // calling an empty std::function throws. Each callback also has to close its dialog, or `run`
    // does not return.
    std::function<void(QDialog&)> period;
    std::function<void(QPrintPreviewDialog&)> preview;
    QStringList seen; // the object names or kinds of the dialogs, in order

    // `open` blocks while a modal dialog is up, but the dialog's own event loop keeps delivering
    // timer ticks, and it is from there that the answers come. The timer lives only as long as
    // this call, so a dialog shown after `open` has returned gets no answer.
    void run(const std::function<void()>& open) {
        QTimer poll;
        poll.setInterval(20);
        QWidget* last = nullptr;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            // A tick can fall between two dialogs, when none is modal, or find the dialog that
            // already had its answer; both are passed over.
            if (!shown || shown == last)
                return;
            // Noted before the answer is given, so a dialog still showing at a later tick is
            // neither answered nor entered in `seen` a second time.
            last = shown;
            if (auto* files = qobject_cast<QFileDialog*>(shown)) {
                seen << QStringLiteral("file");
                answerFileDialog(*files, path);
            } else if (shown->objectName() == u"dlgPeriod") {
                seen << shown->objectName();
                // The dialog is recognised by its object name alone, so the cast relies on that
                // name belonging to a QDialog.
                period(*static_cast<QDialog*>(shown));
            } else if (auto* question = qobject_cast<QInputDialog*>(shown)) {
                seen << QStringLiteral("question");
                // Accepting without touching the input takes whatever value the question proposes.
                question->accept();
            } else if (auto* print = qobject_cast<QPrintPreviewDialog*>(shown)) {
                seen << QStringLiteral("preview");
                preview(*print);
            }
        });
        poll.start();
        open();
    }
};

// Searches the whole tree below the dialog and gives null when no date field has that object name,
// so the names here must match the dialog's exactly.
QDateEdit* field(QDialog& dialog, const char* name) {
    return dialog.findChild<QDateEdit*>(QString::fromLatin1(name));
}

// Column 0 of the plan. A column is the number of days after this one: column 10 is 11 September,
// column 100 is 10 December.
const QDate Base(2026, 9, 1);

// A plan over a folder of its own: one order in September, one in December.
struct PlanFolder {
    PlanFolder()
        : store(dir.path(), QLocale(QLocale::German, QLocale::Germany)) {
        // Fixes today at 11 September, so results that depend on the current day do not change
        // with the day the test runs.
        store.setClock([] { return Base.addDays(10); });
        store.setBaseDate(Base);
        store.editTable([](PlanTable& table) {
            const DateText dates(QLocale(QLocale::German, QLocale::Germany));
            // Columns are first and last inclusive, so they must agree with the label: 5 days from
            // column 10 end in column 14, and below 3 days from column 100 end in column 102.
            placeOrder(table, 1,
                       buildOrderLabel(QStringLiteral("M1"), QStringLiteral("September"),
                                       Base.addDays(10), 5, dates),
                       10, 14, 255);
            placeOrder(table, 2,
                       buildOrderLabel(QStringLiteral("M2"), QStringLiteral("Dezember"),
                                       Base.addDays(100), 3, dates),
                       100, 102, 255);
        });
    }
    // Declared before the store because members are built in this order and the store's
    // constructor needs the path. In reverse, the store is gone before the folder is deleted.
    QTemporaryDir dir;
    WritableStore store;
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. Every test builds its own store and window; only the default locale carries
// over from one to the next.
class TestExportActions : public QObject {
    Q_OBJECT

private slots:
    void textsAndShortcuts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("pdf") << QStringLiteral("actExportPdf")
                             << QStringLiteral("Als PDF exportieren…")
                             << QKeySequence(Qt::CTRL | Qt::Key_E);
        QTest::newRow("png") << QStringLiteral("actExportPng")
                             << QStringLiteral("Als PNG exportieren…") << QKeySequence();
        QTest::newRow("calendar") << QStringLiteral("actExportCalendar")
                                  << QStringLiteral("Als iCalendar exportieren…") << QKeySequence();
        QTest::newRow("spreadsheet") << QStringLiteral("actExportCsv")
                                     << QStringLiteral("Als CSV exportieren…") << QKeySequence();
        QTest::newRow("print") << QStringLiteral("actPrint") << QStringLiteral("Drucken…")
                               << QKeySequence(Qt::CTRL | Qt::Key_P);
    }
    void textsAndShortcuts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        // Messages and store come before the window, so the window and the actions it owns are
        // destroyed first, while what they were given still exists.
        RecordingMessages messages;
        const PlanStore store(QDir::tempPath());
        QWidget window;
        createExportActions(window, store, messages);

        auto* action = window.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    }

    // The window's exports name the server plan, or "Plan" for the files.
    void captionNamesThePlan() {
        PlanStore store(QDir::tempPath());
        const QDateTime now(QDate(2026, 3, 15), QTime(14, 5));
        QCOMPARE(exportCaption(store, now).planName, QStringLiteral("Plan"));
        QCOMPARE(exportCaption(store, now).exportedAt, now);
        NamedPersistence server(QStringLiteral("Halle 2"));
        store.setPersistence(&server);
        QCOMPARE(exportCaption(store, now).planName, QStringLiteral("Halle 2"));
        // `server` was declared after the store and is destroyed before it, so it is detached here
        // rather than leaving the store with a pointer to a dead object.
        store.setPersistence(nullptr);
    }

    // The PDF asks for its days, proposing those on screen; "Alle Aufträge"
    // proposes the orders' span. The days chosen are the pages' days and the
    // caption names them: September alone is one page, where all orders,
    // into December, are more.
    void pdfShowsThePeriodChosen() {
        // The default locale holds for the whole process and stays set afterwards, so each test
        // that needs German sets it itself and does not depend on the order of the tests.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        PlanFolder plan;
        RecordingMessages messages;
        QWidget window;
        // 6 September to 11 October: different from the days chosen below and from the orders'
        // span, so a mix-up of the three would show.
        const QDate shownFirst = Base.addDays(5);
        const QDate shownLast = Base.addDays(40);
        createExportActions(window, plan.store, messages, nullptr, [&] {
            return std::pair{shownFirst, shownLast};
        });
        QAction* pdf = window.findChild<QAction*>(QStringLiteral("actExportPdf"));
        QVERIFY(pdf);
        QTemporaryDir out;

        // The file, then the days, then the paper.
        const QStringList asked{QStringLiteral("file"), QStringLiteral("dlgPeriod"),
                                QStringLiteral("question")};
        QStringList seen;
        // Runs one whole export and returns the bytes of the file written, or an empty array when
        // there is none. `seen` is replaced on each call, so it has to be checked before the next
        // export.
        const auto exportWith = [&](const QString& name,
                                    const std::function<void(QDialog&)>& choose) {
            DialogAnswers answers;
            answers.path = out.filePath(name);
            answers.period = choose;
            answers.run([&] { pdf->trigger(); });
            seen = answers.seen;
            QFile file(answers.path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        QDate proposedFirst;
        QDate proposedLast;
        const QByteArray september = exportWith(QStringLiteral("september.pdf"), [&](QDialog& d) {
            // The proposal has to be read before the fields are overwritten. It is compared only
            // after the dialog has closed.
            proposedFirst = field(d, "dtpPeriodFirst")->date();
            proposedLast = field(d, "dtpPeriodLast")->date();
            // Days 8 and 20 after the base are 9 and 21 September, the dates the caption must name
            // further down.
            field(d, "dtpPeriodFirst")->setDate(Base.addDays(8));
            field(d, "dtpPeriodLast")->setDate(Base.addDays(20));
            d.accept();
        });
        QCOMPARE(seen, asked);
        QCOMPARE(proposedFirst, shownFirst);
        QCOMPARE(proposedLast, shownLast);
        QVERIFY(!september.isEmpty());
        QCOMPARE(pdfPageCount(september), 1);
        QVERIFY(pdfText(september).contains(QStringLiteral("Plan vom 09.09.2026 bis 21.09.2026")));

        QDate ordersFirst;
        QDate ordersLast;
        const QByteArray all = exportWith(QStringLiteral("alle.pdf"), [&](QDialog& d) {
            // click() runs the button's handler before it returns, so the fields can be read
            // straight away.
            d.findChild<QPushButton*>(QStringLiteral("btnPeriodOrders"))->click();
            ordersFirst = field(d, "dtpPeriodFirst")->date();
            ordersLast = field(d, "dtpPeriodLast")->date();
            d.accept();
        });
        QCOMPARE(seen, asked);
        // The orders' days with their margin, as --export without --from and --to.
        const PlanExtent extent = exportExtent(plan.store.table(), Base, Base.addDays(10));
        // The extent is worked out with the same today as the store's fixed clock, Base plus 10
        // days; with another day the two could differ.
        QCOMPARE(ordersFirst, Base.addDays(extent.firstColumn));
        QCOMPARE(ordersLast, Base.addDays(extent.lastColumn));
        QVERIFY(pdfPageCount(all) > 1);
        // The same pages as the command line's export of those days.
        ExportOptions options;
        // The command's export gets the very days the dialog proposed, so both should break into
        // the same number of pages. Only the counts are compared, not the bytes.
        options.from = ordersFirst;
        options.to = ordersLast;
        const QString command = out.filePath(QStringLiteral("befehl.pdf"));
        exportPlan(command, plan.store.table(), Base, options);
        QFile commandFile(command);
        QVERIFY(commandFile.open(QIODevice::ReadOnly));
        QCOMPARE(pdfPageCount(all), pdfPageCount(commandFile.readAll()));

        // The last day never before the first.
        exportWith(QStringLiteral("verdreht.pdf"), [&](QDialog& d) {
            // The first day goes to 1 October, then the last to 21 September, which lies before
            // it. The first day must follow back to 21 September.
            field(d, "dtpPeriodFirst")->setDate(Base.addDays(30));
            field(d, "dtpPeriodLast")->setDate(Base.addDays(20));
            QCOMPARE(field(d, "dtpPeriodFirst")->date(), Base.addDays(20));
            d.reject();
        });
        // Cancelling at the days ends the export: the file and the days were asked for, the paper
        // no longer is, and no file appears under the chosen name.
        QCOMPARE(seen, asked.first(2));
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("verdreht.pdf"))));
        QVERIFY(messages.isEmpty());
    }

    // "Drucken…" asks for the days first; the preview shows their pages.
    void printShowsThePeriodChosen() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        PlanFolder plan;
        RecordingMessages messages;
        QWidget window;
        createExportActions(window, plan.store, messages, nullptr, [] {
            return std::pair{Base.addDays(8), Base.addDays(20)};
        });
        // Stays at -1 if the preview never shows or has no preview widget, so the comparison with
        // 1 fails in those cases too.
        int pages = -1;
        DialogAnswers answers;
        answers.period = [](QDialog& d) { d.accept(); };
        answers.preview = [&](QPrintPreviewDialog& preview) {
            auto* widget = preview.findChild<QPrintPreviewWidget*>();
            // Pending events are handled before the count is read, so that the preview can lay out
            // its pages first.
            QApplication::processEvents();
            pages = widget ? widget->pageCount() : -1;
            // Closes the preview without printing, which lets the triggered action return.
            preview.reject();
        };
        answers.run([&] { window.findChild<QAction*>(QStringLiteral("actPrint"))->trigger(); });
        // Printing asks for neither a file nor the paper, unlike the PDF export.
        QCOMPARE(answers.seen,
                 (QStringList{QStringLiteral("dlgPeriod"), QStringLiteral("preview")}));
        QCOMPARE(pages, 1);
        QVERIFY(messages.isEmpty());
    }
};

// Creates a QApplication, which the widgets and dialogs in these tests need.
QTEST_MAIN(TestExportActions)
#include "tst_exportactions.moc"
