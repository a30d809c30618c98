// The calendar and the spreadsheet in the real window: "Aus CSV importieren…"
// through its file dialog, one undo step for all orders, the files byte for
// byte after undo and redo, a file refused with its lines told and nothing
// changed; "Als iCalendar exportieren…" and "Als CSV exportieren…".
#include "filedialoganswer.h"
#include "windowfixture.h"

#include "planexport.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// Both files, as one value to compare.
struct Files {
    QByteArray orders;
    QByteArray settings;
    bool operator==(const Files&) const = default;
};

Files files(const WindowFixture& f) {
    return {f.ordersBytes(), f.settingsBytes()};
}

QAction* action(WindowFixture& f, const char* name) {
    return f.window->findChild<QAction*>(QString::fromLatin1(name));
}

// Triggers the action and picks `path` in its file dialog, as a user would.
bool pickInTheDialog(WindowFixture& f, const char* actionName, const QString& path) {
    bool picked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        picked = answerFileDialog(*dialog, path);
    });
    poll.start();
    action(f, actionName)->trigger();
    return picked;
}

bool importThroughTheDialog(WindowFixture& f, const QString& path) {
    return pickInTheDialog(f, "actImportCsv", path);
}

// The lines of a calendar that name its events: no time of the export in them.
QList<QByteArray> eventLines(const QByteArray& calendar) {
    QList<QByteArray> lines;
    for (const QByteArray& line : calendar.split('\n'))
        if (line.startsWith("UID:") || line.startsWith("SUMMARY:") || line.startsWith("DTSTART"))
            lines << line;
    return lines;
}

QByteArray csvOf(const QList<QByteArray>& lines) {
    QByteArray csv = "\xEF\xBB\xBFGruppe;Auftrag;Erster Tag;Letzter Tag;Dauer;Farbe\r\n";
    for (const QByteArray& line : lines)
        csv += line + "\r\n";
    return csv;
}

QByteArray date(QDate day) {
    return day.toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
}

} // namespace

class TestCalendarAndCsv : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // All orders of the file are one step: one undo takes them all back and
    // puts both files back byte for byte, one redo brings them again.
    void importIsOneStepThatUndoAndRedoTakeBackAndForth() {
        WindowFixture f;
        WindowControls& w = f.start();
        const QString csv = QDir(f.folder()).filePath(QStringLiteral("../auftraege.csv"));
        const QDate today = f.today();
        f.writeFile(csv, csvOf({"Halle Süd;\"Prüfen; \"\"eilig\"\"\";" + date(today.addDays(2)) +
                                    ";;3;clRed",
                                "Säge;Zuschnitt;" + date(today.addDays(5)) + ";" +
                                    date(today.addDays(9)) + ";;clBlue"}));
        const Files before = files(f);
        f.messages.clear();

        QVERIFY(importThroughTheDialog(f, csv));
        QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        // The six samples fill rows 1 to 6: the orders go into rows 7 and 8.
        QCOMPARE(f.table().cell(0, 7),
                 QByteArray("Halle Süd|Prüfen; \"eilig\" (" + date(today.addDays(2)) + " - " +
                            date(today.addDays(5)) + ")"));
        QVERIFY(f.table().cell(0, 8).startsWith("Säge|Zuschnitt ("));
        QCOMPARE(f.messages.notices.size(), 1);
        QVERIFY2(f.messages.notices.first().startsWith(QStringLiteral("2 Aufträge eingelesen:")),
                 qPrintable(f.messages.notices.first()));
        QVERIFY(f.messages.notices.first().contains(QStringLiteral("in Planzeile 8")));
        // The window stands on the first order added, and its fields show it.
        QCOMPARE(f.grid().currentCell().y(), 7);
        QCOMPARE(w.edtOrderName->text(), QStringLiteral("Prüfen; \"eilig\""));
        QCOMPARE(w.edtOrderKind->text(), QStringLiteral("Halle Süd"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        const Files after = files(f);
        QVERIFY(after != before);

        QAction* undo = action(f, "actUndo");
        QCOMPARE(undo->text(), QStringLiteral("Rückgängig: Aus CSV importieren"));
        undo->trigger();
        QCOMPARE(files(f), before);
        QVERIFY(f.table().isFreeRow(7) && f.table().isFreeRow(8));
        // The samples' own start-up steps are no steps: nothing more to undo.
        QVERIFY(!undo->isEnabled());
        action(f, "actRedo")->trigger();
        QCOMPARE(files(f), after);
        QVERIFY(f.messages.errors.isEmpty());
    }

    // A file with a bad line adds nothing: every fault is told with its line
    // of the file, no step is made, the files stay as they were.
    void aRefusedFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("a bad date among good lines")
            << csvOf({"A;gut;01.03.2027;;2;clRed", "A;B;31.02.2027;;3;clRed"})
            << QStringList{QStringLiteral("Zeile 3: „31.02.2027“ ist kein gültiges Datum (Erster "
                                          "Tag, erwartet TT.MM.JJJJ oder JJJJ-MM-TT).")};
        QTest::newRow("more orders than free rows")
            << csvOf(QList<QByteArray>(44, "A;viele;01.03.2027;;2;clRed"))
            << QStringList{QStringLiteral("44 Aufträge, aber nur 43 freie Zeilen")};
    }
    void aRefusedFileChangesNothing() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, faults);
        WindowFixture f;
        f.start();
        const QString path = QDir::cleanPath(f.folder() + QStringLiteral("/../falsch.csv"));
        f.writeFile(path, csv);
        const Files before = files(f);
        const QByteArray table = ordersFileContent(f.table());
        f.messages.clear();

        QVERIFY(importThroughTheDialog(f, path));
        QCOMPARE(f.messages.errors.size(), 1);
        QCOMPARE(f.messages.errors.first(), QStringLiteral("Aus %1 wurde nichts eingelesen:\n")
                                                    .arg(QDir::toNativeSeparators(path)) +
                                                faults.join(u'\n'));
        QVERIFY(f.messages.notices.isEmpty());
        QCOMPARE(ordersFileContent(f.table()), table);
        QCOMPARE(files(f), before);
        QVERIFY(!action(f, "actUndo")->isEnabled());
    }

    // The calendar and the spreadsheet of the plan on screen, as the command
    // line writes them for the same plan.
    void theCalendarAndTheSpreadsheetAreWrittenFromTheMenu() {
        WindowFixture f;
        f.start();
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("plan.csv"));
        const QString ics = out.filePath(QStringLiteral("plan.ics"));
        QVERIFY(pickInTheDialog(f, "actExportCsv", csv));
        QVERIFY(pickInTheDialog(f, "actExportCalendar", ics));
        QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));

        ExportOptions options;
        options.caption.exportedAt = QDateTime::currentDateTime();
        const QString csvAgain = out.filePath(QStringLiteral("wieder.csv"));
        const QString icsAgain = out.filePath(QStringLiteral("wieder.ics"));
        exportPlan(csvAgain, f.table(), f.store->baseDate(), options);
        exportPlan(icsAgain, f.table(), f.store->baseDate(), options);
        QVERIFY(readBytes(csv).startsWith("\xEF\xBB\xBFGruppe;Auftrag;"));
        QCOMPARE(readBytes(csv), readBytes(csvAgain));
        // One event for each of the six samples, with the UIDs the command line gives.
        QCOMPARE(readBytes(ics).count("BEGIN:VEVENT"), 6);
        QCOMPARE(eventLines(readBytes(ics)), eventLines(readBytes(icsAgain)));
    }

    // Orders that follow one another leave in the spreadsheet with their
    // numbers and predecessors. In a plan that has orders of those numbers
    // (the same samples, not linked) the lines change those orders: they
    // follow one another there too, and no row is added. In a plan without
    // them they come as new orders that follow one another: the file's
    // numbers name the file's orders, under the numbers that plan gives.
    void linksTravelInTheSpreadsheet() {
        const Timeline::Clock monday = [] { return QDate(2027, 3, 1); };
        WindowFixture from;
        from.start(monday);
        PlanDocument& plan = from.store->document();
        const auto follows = [&](int successor, QList<OrderLink> links) {
            OrderAttributes attributes;
            attributes.predecessors = std::move(links);
            plan.setAttributes(plan.orderId(successor), attributes);
        };
        // The samples: 2 after 1, 3 two working days after 1, 5 after 4.
        follows(2, {{plan.orderId(1), 0}});
        follows(3, {{plan.orderId(1), 2}});
        follows(5, {{plan.orderId(4), 0}});
        QVERIFY(from.store->save().isEmpty());
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("plan.csv"));
        QVERIFY(pickInTheDialog(from, "actExportCsv", csv));
        const QByteArray written = readBytes(csv);
        QVERIFY2(written.contains(";Nr.;Vorgänger;Fertig;Liefertermin\r\n") &&
                     written.contains(";1+2;0;\r\n"),
                 written.constData());

        WindowFixture same;
        same.start(monday);
        same.messages.clear();
        QVERIFY(importThroughTheDialog(same, csv));
        QVERIFY2(same.messages.errors.isEmpty(), qPrintable(same.messages.errors.join(u'\n')));
        const PlanDocument& changed = same.store->document();
        for (int row = 1; row <= 6; ++row) {
            QCOMPARE(changed.orderId(row), plan.orderId(row));
            QCOMPARE(changed.attributes(changed.orderId(row)), plan.attributes(plan.orderId(row)));
            QCOMPARE(same.table().rowCells(row), from.table().rowCells(row));
        }
        QVERIFY(same.table().isFreeRow(7));
        QCOMPARE(same.messages.notices.size(), 1);
        QVERIFY2(same.messages.notices.first().startsWith(QStringLiteral("3 Aufträge geändert:")),
                 qPrintable(same.messages.notices.first()));

        WindowFixture into;
        into.start(monday);
        // The samples gone: their numbers are not given again.
        for (int row = 1; row <= 6; ++row)
            into.store->document().removeOrderRow(1);
        QVERIFY(into.store->save().isEmpty());
        into.messages.clear();
        QVERIFY(importThroughTheDialog(into, csv));
        QVERIFY2(into.messages.errors.isEmpty(), qPrintable(into.messages.errors.join(u'\n')));
        const PlanDocument& other = into.store->document();
        const auto idOf = [&](int row) { return other.orderId(row); };
        QVERIFY(idOf(1) > 6);
        QCOMPARE(other.attributes(idOf(2)).predecessors, (QList<OrderLink>{{idOf(1), 0}}));
        QCOMPARE(other.attributes(idOf(3)).predecessors, (QList<OrderLink>{{idOf(1), 2}}));
        QCOMPARE(other.attributes(idOf(5)).predecessors, (QList<OrderLink>{{idOf(4), 0}}));
        QCOMPARE(other.attributes(idOf(6)), OrderAttributes());
        // The same days as in the plan they came from: nothing had to move.
        for (int row = 1; row <= 6; ++row)
            QCOMPARE(into.table().rowCells(row), from.table().rowCells(row));
        QCOMPARE(action(into, "actUndo")->text(),
                 QStringLiteral("Rückgängig: Aus CSV importieren"));
        const QByteArray info = readBytes(into.folder() + QStringLiteral("/AUFTRAEGE.INI"));
        QVERIFY2(info.contains(QStringLiteral("Vorgaenger=%1+2\n").arg(idOf(1)).toUtf8()),
                 info.constData());
    }

    // A window that only reads the plan (another window holds it) takes no
    // import: it says so before any file is asked for.
    void aReadOnlyWindowTakesNoImport() {
        WindowFixture f;
        f.start();
        f.store->setReadOnly(true);
        const QString path = QDir::cleanPath(f.folder() + QStringLiteral("/../gut.csv"));
        f.writeFile(path, csvOf({"A;gut;01.03.2027;;2;clRed"}));
        const QByteArray table = ordersFileContent(f.table());
        f.messages.clear();
        QVERIFY(!pickInTheDialog(f, "actImportCsv", path));
        QCOMPARE(f.messages.errors,
                 QStringList{QStringLiteral(
                     "Der Plan ist hier nur zum Lesen geöffnet; eingelesen wurde nichts.")});
        QCOMPARE(ordersFileContent(f.table()), table);
    }

    // The grid's menu offers the import beside the exports; a plan that
    // cannot be changed turns it off.
    void theMenuOffersItWhileThePlanCanChange() {
        WindowFixture f;
        f.start();
        QAction* import = action(f, "actImportCsv");
        QVERIFY(import);
        QCOMPARE(import->text(), QStringLiteral("Aus CSV importieren…"));
        QVERIFY(import->isEnabled());
        f.window->setEditingEnabled(false);
        QVERIFY(!import->isEnabled());
        f.window->setEditingEnabled(true);
        QVERIFY(import->isEnabled());
    }
};

QTEST_MAIN(TestCalendarAndCsv)
#include "tst_calendarandcsv.moc"
