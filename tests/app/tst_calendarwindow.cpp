// The workshop's calendar in the real window: KALENDER.INI read at
// start-up (a damaged one told once, kept aside, never overwritten blindly),
// "Kalender…" in the grid's menu and its dialog, each change one undo step,
// and the grid's shading after a change.
#include "calendarcommand.h"
#include "calendartext.h"
#include "gridcells.h"
#include "windowfixture.h"
#include "workcalendar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QTableWidget>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// A Monday; the 15th is a working day in every state.
const QDate Today(2026, 12, 14);
// Has to stand below Today: constants of one source file are initialised in the order they are
// defined, and this one is computed from Today. It is 15 December 2026.
const QDate Tuesday = Today.addDays(1);

// The folder exists as soon as the fixture does, so a test can put a file here before it starts
// the window.
QString calendarPath(const WindowFixture& f) {
    return f.folder() + QStringLiteral("/KALENDER.INI");
}

// Serves both as the content written to the file and as the value expected back. Each call builds
// a new object, so a test may alter its copy to follow the changes it makes in the dialog.
CalendarSettings bavaria() {
    CalendarSettings settings;
    settings.state = FederalState::BY;
    settings.closures = {
        {QDate(2026, 12, 28), QDate(2026, 12, 30), QStringLiteral("Betriebsruhe")}};
    return settings;
}

// Gives bare file names; whoever opens a copy has to put the folder in front.
QStringList keptCopies(const WindowFixture& f) {
    return keptCopiesOf(f.folder(), QStringLiteral("KALENDER.INI"));
}

// Relies on the action returning while the dialog is still open; a dialog run with exec() would
// block inside trigger(). A missing action or dialog gives null, which the callers check, because
// QVERIFY leaves with a plain return and does not fit a function with a result.
QDialog* openCalendarDialog(WindowFixture& f) {
    auto* action = f.window->findChild<QAction*>(QStringLiteral("actCalendar"));
    if (!action)
        return nullptr;
    action->trigger();
    return f.window->findChild<QDialog*>(QStringLiteral("dlgCalendar"));
}

// A date chosen in a date field (as from its calendar pop-up).
void chooseDate(QDateEdit* field, QDate date) {
    // The focus moves as it would for a user, but setDate goes past the line edit, so these tests
    // say nothing about typed dates.
    field->setFocus();
    field->setDate(date);
}

// The pointer is borrowed from the grid. The tests ask again after a change instead of holding a
// pointer across it.
const WorkCalendar* gridCalendar(WindowFixture& f) {
    return f.grid().workCalendar();
}

} // namespace

// Each test builds its own WindowFixture, so no folder, message or undo step passes from one to
// the next. Within a test the order matters: KALENDER.INI is written first, then start() opens the
// window with a fixed today, since the calendar is read during start-up.
class TestCalendarWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void offeredInTheGridMenu() {
        WindowFixture f;
        f.start([] { return Today; });
        const QPoint inside = f.grid().viewport()->rect().center();
        // The event carries the same point twice, in the viewport's coordinates and in the
        // screen's, as a real right click would.
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside,
                                f.grid().viewport()->mapToGlobal(inside));
        // This must return with the menu still open, so the menu has to be a pop-up that does not
        // wait for the user's choice.
        QApplication::sendEvent(f.grid().viewport(), &event);
        auto* menu = f.window->findChild<QMenu*>(QStringLiteral("gridMenu"));
        QVERIFY(menu);
        QStringList texts;
        for (const QAction* entry : menu->actions())
            texts << entry->text();
        // The texts are copied and the menu closed before the check, so a failing check leaves no
        // open pop-up behind for the next test.
        menu->close();
        QVERIFY2(texts.contains(QStringLiteral("Kalender…")), qPrintable(texts.join(u'|')));
    }

    // The file beside the plan is the grid's calendar from the first paint.
    void startUpReadsTheCalendar() {
        WindowFixture f;
        f.writeFile(calendarPath(f), calendarFileContent(bavaria()));
        f.start([] { return Today; });
        QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        const WorkCalendar* calendar = gridCalendar(f);
        QVERIFY(calendar);
        QCOMPARE(calendar->settings(), bavaria());
        // 6 January is a public holiday in some states only, Bavaria among them. A calendar that
        // had lost the state would report another kind here.
        QCOMPARE(calendar->kind(QDate(2027, 1, 6)), DayKind::Holiday); // Heilige Drei Könige
        // The 29th lies strictly inside the closure from the 28th to the 30th, so the whole range
        // counts and not just its two ends.
        QCOMPARE(calendar->kind(QDate(2026, 12, 29)), DayKind::Closure);
        QCOMPARE(calendar->first(), f.store->baseDate());
        // Nothing is written at start-up.
        QCOMPARE(readBytes(calendarPath(f)), calendarFileContent(bavaria()));
    }

    // Without a file: the nationwide days only, and no file is made.
    void noFileIsTheNationwideCalendar() {
        WindowFixture f;
        f.start([] { return Today; });
        QVERIFY(f.messages.errors.isEmpty());
        QVERIFY(gridCalendar(f));
        QCOMPARE(gridCalendar(f)->settings(), CalendarSettings());
        QVERIFY(!QFile::exists(calendarPath(f)));
    }

    // A damaged file is told once at start-up and kept aside before the
    // first save; what could be read is shown.
    void damagedFileToldOnceAndKeptAside() {
        WindowFixture f;
        // The bad line has no equals sign and comes after a complete, valid calendar. Everything
        // before it can therefore still be read, and the settings are expected to equal bavaria()
        // in spite of the damage.
        const QByteArray damaged =
            calendarFileContent(bavaria()) + "Unsinn ohne Gleichheitszeichen\n";
        f.writeFile(calendarPath(f), damaged);
        f.start([] { return Today; });
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY(f.messages.errors.constFirst().contains(QStringLiteral("KALENDER.INI")));
        // The copy is already there after start-up, before any change. The same count at the end
        // of the test shows that the first save does not make a second one.
        QCOMPARE(keptCopies(f).size(), 1);
        QCOMPARE(readBytes(f.folder() + u'/' + keptCopies(f).constFirst()), damaged);
        QCOMPARE(gridCalendar(f)->settings(), bavaria());
        // Not rewritten until the user changes the calendar.
        QCOMPARE(readBytes(calendarPath(f)), damaged);

        QDialog* dialog = openCalendarDialog(f);
        QVERIFY(dialog);
        auto* state = findControl<QComboBox>(*dialog, "cbxCalendarState");
        // The entry is found by the enum value stored with it, not by its text. Setting the index
        // from code emits currentIndexChanged but not activated, so the dialog has to react to the
        // former for this step to have an effect.
        state->setCurrentIndex(state->findData(static_cast<int>(FederalState::SN)));
        QCOMPARE(f.messages.errors.size(), 1);
        QCOMPARE(readCalendarText(readBytes(calendarPath(f))).settings.state, FederalState::SN);
        QCOMPARE(keptCopies(f).size(), 1);
    }

    // A KALENDER.INI that cannot be read at all (here a folder) is told
    // once and never replaced: a change is refused and says so.
    void unreadableFileIsNeverReplaced() {
        WindowFixture f;
        // A folder with the file's name makes opening it fail without touching access rights,
        // which a privileged account could ignore.
        QVERIFY(QDir().mkpath(calendarPath(f)));
        f.start([] { return Today; });
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY(f.messages.errors.constFirst().contains(QStringLiteral("KALENDER.INI")));
        QCOMPARE(gridCalendar(f)->settings(), CalendarSettings());

        QDialog* dialog = openCalendarDialog(f);
        QVERIFY(dialog);
        auto* state = findControl<QComboBox>(*dialog, "cbxCalendarState");
        state->setCurrentIndex(state->findData(static_cast<int>(FederalState::BW)));
        // One message from start-up and one from the refused change.
        QCOMPARE(f.messages.errors.size(), 2);
        QVERIFY(QFileInfo(calendarPath(f)).isDir());
        // The refusal has to leave the calendar in memory alone as well; otherwise the grid would
        // show a state that was not saved.
        QCOMPARE(gridCalendar(f)->settings().state, FederalState::None);
        // The dialog shows the calendar as it is, not the refused choice.
        QCOMPARE(state->currentData().toInt(), static_cast<int>(FederalState::None));
        QCOMPARE(f.window->findChild<QAction*>(QStringLiteral("actUndo"))->isEnabled(), false);
    }

    // The dialog driven as a user does: a closure typed and added, changed,
    // removed; each one step that Ctrl+Z takes back in the file.
    void dialogAddsChangesAndRemovesClosures() {
        WindowFixture f;
        f.writeFile(calendarPath(f), calendarFileContent(bavaria()));
        f.start([] { return Today; });
        // Taken after start-up and before the first change, these bytes are what three undos have
        // to bring back.
        const QByteArray original = readBytes(calendarPath(f));
        const QByteArray orders = f.ordersBytes();
        const QByteArray settings = f.settingsBytes();
        QDialog* dialog = openCalendarDialog(f);
        QVERIFY(dialog && dialog->isVisible());
        auto* list = findControl<QTableWidget>(*dialog, "tblClosures");
        auto* first = findControl<QDateEdit>(*dialog, "dtpClosureFirst");
        auto* last = findControl<QDateEdit>(*dialog, "dtpClosureLast");
        auto* text = findControl<QLineEdit>(*dialog, "edtClosureText");
        auto* add = findControl<QPushButton>(*dialog, "btnClosureAdd");
        auto* change = findControl<QPushButton>(*dialog, "btnClosureChange");
        auto* remove = findControl<QPushButton>(*dialog, "btnClosureRemove");
        QVERIFY(list && first && last && text && add && change && remove);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 2)->text(), QStringLiteral("Betriebsruhe"));
        // No row is selected yet, so there is no closure that these two buttons could act on.
        QVERIFY(!change->isEnabled() && !remove->isEnabled());

        chooseDate(first, QDate(2027, 3, 15));
        chooseDate(last, QDate(2027, 3, 16));
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("Inventur"));
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        // Kept for the end of the test: after three undos a single redo has to produce exactly
        // this file again.
        const QByteArray added = readBytes(calendarPath(f));
        CalendarSettings expected = bavaria();
        // A new closure goes to the end of the list, and the table shows the same order. Row 1 and
        // closures[1] are therefore both the Inventur entry in the steps below.
        expected.closures.append(
            {QDate(2027, 3, 15), QDate(2027, 3, 16), QStringLiteral("Inventur")});
        QCOMPARE(readCalendarText(added).settings, expected);
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(gridCalendar(f)->kind(QDate(2027, 3, 16)), DayKind::Closure);

        // Selecting a row fills the fields from its closure. That is why the next step sets just
        // the last day and still expects the first day and the text to stay as they were.
        list->selectRow(1);
        QVERIFY(change->isEnabled());
        QCOMPARE(text->text(), QStringLiteral("Inventur"));
        chooseDate(last, QDate(2027, 3, 17));
        QTest::mouseClick(change, Qt::LeftButton);
        expected.closures[1].last = QDate(2027, 3, 17);
        QCOMPARE(readCalendarText(readBytes(calendarPath(f))).settings, expected);

        // Row 0 is the Betriebsruhe entry that came from the file, so the removal also covers a
        // closure not made in this dialog session.
        list->selectRow(0);
        QTest::mouseClick(remove, Qt::LeftButton);
        expected.closures.removeFirst();
        QCOMPARE(readCalendarText(readBytes(calendarPath(f))).settings, expected);
        QCOMPARE(list->rowCount(), 1);
        // 29 December 2026 is a Tuesday, so without the closure it falls back to an ordinary
        // working day.
        QCOMPARE(gridCalendar(f)->kind(QDate(2026, 12, 29)), DayKind::Working);

        // Three steps, named after what they did.
        auto* undo = f.window->findChild<QAction*>(QStringLiteral("actUndo"));
        QVERIFY(undo);
        QCOMPARE(undo->text(),
                 QStringLiteral("Rückgängig: ") + CalendarCommand::removeClosureName());
        QTest::mouseClick(findControl<QPushButton>(*dialog, "btnCalendarClose"), Qt::LeftButton);
        // findChild also finds hidden widgets, so this waits until the dialog is really gone and
        // not merely closed. The control pointers fetched above must not be used from here on.
        QTRY_VERIFY(!f.window->findChild<QDialog*>(QStringLiteral("dlgCalendar")));
        // Undone in reverse: the removal, the changed last day, the addition. The action being
        // disabled afterwards proves that opening the dialog and selecting rows left no steps of
        // their own.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(undo->isEnabled());
            undo->trigger();
        }
        QVERIFY(!undo->isEnabled());
        QCOMPARE(readBytes(calendarPath(f)), original);
        QCOMPARE(gridCalendar(f)->settings(), bavaria());
        auto* redo = f.window->findChild<QAction*>(QStringLiteral("actRedo"));
        redo->trigger();
        QCOMPARE(readBytes(calendarPath(f)), added);
        QVERIFY(f.messages.errors.isEmpty());
        // The plan's own files are the same as without a calendar.
        QCOMPARE(f.ordersBytes(), orders);
        QCOMPARE(f.settingsBytes(), settings);
    }

    // A Saturday shift, durations in working days and a machine's downtime,
    // each chosen in the dialog as one step and written to KALENDER.INI; the
    // machine's groups are offered, the downtime counts for its group only.
    void shiftsWorkingDaysAndDowntimeFromTheDialog() {
        WindowFixture f;
        f.start([] { return Today; });
        QDialog* dialog = openCalendarDialog(f);
        QVERIFY(dialog);
        auto* saturday = findControl<QCheckBox>(*dialog, "chkWeekday6");
        auto* workingDays = findControl<QCheckBox>(*dialog, "chkWorkingDays");
        auto* group = findControl<QComboBox>(*dialog, "cbxClosureGroup");
        QVERIFY(saturday && workingDays && group);
        // The starting point without a file: Friday is a working day, Saturday is not. The boxes
        // are numbered from Monday as 1 to Sunday as 7.
        QVERIFY(!saturday->isChecked() &&
                findControl<QCheckBox>(*dialog, "chkWeekday5")->isChecked());
        QVERIFY(!workingDays->isChecked());
        // The samples' groups.
        QVERIFY(group->findText(QStringLiteral("Maschine 2")) > 0);

        // Each press of the space bar is one undo step. The order counts: the weekdays step comes
        // first and is the one left on top after the two undos further down.
        for (QCheckBox* box : {saturday, workingDays}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        }
        chooseDate(findControl<QDateEdit>(*dialog, "dtpClosureFirst"), Tuesday);
        chooseDate(findControl<QDateEdit>(*dialog, "dtpClosureLast"), Tuesday);
        QTest::keyClicks(findControl<QLineEdit>(*dialog, "edtClosureText"),
                         QStringLiteral("Wartung"));
        group->setCurrentText(QStringLiteral("Maschine 2"));
        QTest::mouseClick(findControl<QPushButton>(*dialog, "btnClosureAdd"), Qt::LeftButton);
        QVERIFY2(f.messages.errors.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));

        const QByteArray file = readBytes(calendarPath(f));
        // The two lines are searched as one text, so they have to follow each other directly, and
        // Sa has to stand at its place in the week.
        QVERIFY2(file.contains("Arbeitstage=Mo,Di,Mi,Do,Fr,Sa\nDauerInArbeitstagen=ja\n"),
                 file.constData());
        // A closure of a single day is written with one date instead of a range, and its group
        // stands in front of the bar.
        QVERIFY(file.contains("Maschine 2|2026-12-15=Wartung\n"));
        const WorkCalendar* calendar = gridCalendar(f);
        QCOMPARE(calendar->kind(QDate(2026, 12, 19)), DayKind::Working); // a Saturday
        // The same day gives two answers: the calendar of the whole workshop still works on the
        // 15th, while the one derived for Maschine 2 has its downtime.
        QCOMPARE(calendar->kind(Tuesday), DayKind::Working);
        QCOMPARE(calendar->forGroup(u"Maschine 2").kind(Tuesday), DayKind::Downtime);
        auto* undo = f.window->findChild<QAction*>(QStringLiteral("actUndo"));
        QCOMPARE(undo->text(), QStringLiteral("Rückgängig: ") + CalendarCommand::addClosureName());
        // The first undo takes back the downtime, the second the durations in working days. The
        // Saturday shift stays in force.
        undo->trigger();
        undo->trigger();
        QCOMPARE(undo->text(), QStringLiteral("Rückgängig: ") + CalendarCommand::weekdaysName());
        QVERIFY(!workingDays->isChecked());

        // Not one weekday left is refused, and the boxes show the calendar again.
        for (int day = 1; day <= 6; ++day)
            findControl<QCheckBox>(*dialog, qPrintable(QStringLiteral("chkWeekday%1").arg(day)))
                ->setChecked(false);
        QVERIFY(f.messages.errors.contains(
            QStringLiteral("Mindestens ein Wochentag muss ein Arbeitstag sein.")));
        QVERIFY(findControl<QCheckBox>(*dialog, "chkWeekday6")->isChecked());
    }

    // After a change the grid shades the closed day in a free row and in
    // the date row; the undo takes the shading away again.
    void shadingAppearsAfterAChange() {
        WindowFixture f;
        f.start([] { return Today; });
        PlanGrid& grid = f.grid();
        // Columns and rows of the table count from 1 for the plan's cells, those of the grid's
        // model from 0, hence the "- 1" in each index() call below.
        const int col = f.store->timeline().columnOf(Tuesday);
        const int working = f.store->timeline().columnOf(Tuesday.addDays(1));
        grid.scrollTo(grid.model()->index(0, col - 1));
        // A free row: the last one.
        const int row = f.table().rowCount() - 1;
        // Both cells must be scrolled into view, because the colours are read from a picture of
        // the visible part.
        grid.scrollTo(grid.model()->index(row - 1, col - 1));
        QApplication::processEvents();
        // Takes a new picture at each call, so it shows the grid as painted at that moment. The
        // pixel in the middle of a cell is its background only where no order lies, which is why
        // the row has to be free.
        const auto colourAt = [&grid](int c, int r) {
            const QImage image = grid.viewport()->grab().toImage();
            const QRect cell = grid.visualRect(grid.model()->index(r - 1, c - 1));
            return QColor(image.pixel(cell.center()));
        };
        const QColor before = colourAt(col, row);
        // Both days must look alike before the change, or a difference afterwards would not prove
        // anything about the closure.
        QCOMPARE(before, colourAt(working, row));

        QDialog* dialog = openCalendarDialog(f);
        QVERIFY(dialog);
        chooseDate(findControl<QDateEdit>(*dialog, "dtpClosureFirst"), Tuesday);
        chooseDate(findControl<QDateEdit>(*dialog, "dtpClosureLast"), Tuesday);
        QTest::keyClicks(findControl<QLineEdit>(*dialog, "edtClosureText"),
                         QStringLiteral("Umzug"));
        QTest::mouseClick(findControl<QPushButton>(*dialog, "btnClosureAdd"), Qt::LeftButton);
        dialog->close();
        QApplication::processEvents();
        const QColor after = colourAt(col, row);
        // Asks for a different colour, not for a certain one, so the shade can be altered without
        // touching this test.
        QVERIFY2(after != before, qPrintable(after.name()));
        QCOMPARE(colourAt(working, row), before);
        QVERIFY(
            grid.toolTipAt(cellRect(grid, col, row).center()).contains(QStringLiteral("Umzug")));

        f.window->findChild<QAction*>(QStringLiteral("actUndo"))->trigger();
        QApplication::processEvents();
        QCOMPARE(colourAt(col, row), before);
    }

    // Every control has an accessible name; the dialog fits 1024 × 768 and
    // a 1920 × 1080 screen at scale 2 (960 × 540), its controls inside and
    // apart.
    void dialogIsAccessibleAndFits() {
        WindowFixture f;
        f.start([] { return Today; });
        QDialog* dialog = openCalendarDialog(f);
        QVERIFY(dialog);
        const QList<QWidget*> controls = dialog->findChildren<QWidget*>();
        int named = 0;
        for (QWidget* control : controls) {
            // Date fields and editable combo boxes contain a line edit of their own. Those inner
            // ones are skipped, since the name belongs to the outer control.
            const bool isControl =
                qobject_cast<QComboBox*>(control) || qobject_cast<QDateEdit*>(control) ||
                qobject_cast<QPushButton*>(control) || qobject_cast<QTableWidget*>(control) ||
                qobject_cast<QCheckBox*>(control) ||
                (qobject_cast<QLineEdit*>(control) &&
                 !qobject_cast<QAbstractSpinBox*>(control->parentWidget()) &&
                 !qobject_cast<QComboBox*>(control->parentWidget()));
            if (!isControl)
                continue;
            QVERIFY2(!control->accessibleName().isEmpty(),
                     qPrintable(control->objectName() + u' ' + control->metaObject()->className()));
            ++named;
        }
        // Nine, the group of a downtime, the seven weekdays and the working days.
        QCOMPARE(named, 18);

        const QSize least = dialog->minimumSizeHint();
        QVERIFY2(least.width() <= 960 && least.height() <= 540,
                 qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
        const QSize natural = dialog->sizeHint();
        QVERIFY(natural.width() <= 1024 && natural.height() <= 768);
        // The overlap check runs at the smallest size, where the layout is tightest. expandedTo
        // keeps the size valid should the hint be empty.
        dialog->resize(least.expandedTo(QSize(1, 1)));
        QApplication::processEvents();
        // Monday and Sunday stand for the row of weekday boxes; the five between them are not
        // checked for overlap.
        const QList<QWidget*> shown{findControl<QComboBox>(*dialog, "cbxCalendarState"),
                                    findControl<QTableWidget>(*dialog, "tblClosures"),
                                    findControl<QDateEdit>(*dialog, "dtpClosureFirst"),
                                    findControl<QDateEdit>(*dialog, "dtpClosureLast"),
                                    findControl<QLineEdit>(*dialog, "edtClosureText"),
                                    findControl<QComboBox>(*dialog, "cbxClosureGroup"),
                                    findControl<QCheckBox>(*dialog, "chkWeekday1"),
                                    findControl<QCheckBox>(*dialog, "chkWeekday7"),
                                    findControl<QCheckBox>(*dialog, "chkWorkingDays"),
                                    findControl<QPushButton>(*dialog, "btnClosureAdd"),
                                    findControl<QPushButton>(*dialog, "btnClosureChange"),
                                    findControl<QPushButton>(*dialog, "btnClosureRemove"),
                                    findControl<QPushButton>(*dialog, "btnCalendarClose")};
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Controls may sit in nested containers, so positions are mapped to the dialog before
            // they are compared.
            const QRect rect(shown[i]->mapTo(dialog, QPoint()), shown[i]->size());
            QVERIFY2(dialog->rect().contains(rect), qPrintable(shown[i]->objectName()));
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                QVERIFY2(
                    !rect.intersects(QRect(shown[j]->mapTo(dialog, QPoint()), shown[j]->size())),
                    qPrintable(shown[i]->objectName() + u'/' + shown[j]->objectName()));
        }
    }
};

QTEST_MAIN(TestCalendarWindow)
#include "tst_calendarwindow.moc"
