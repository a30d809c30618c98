// A change of the workshop's calendar as the history runs it: one step that
// saves KALENDER.INI through the calendar store; undo and redo put the file
// back byte for byte; a save that fails changes nothing and makes no step.
#include "calendarcommand.h"
#include "calendarfile.h"
#include "calendartext.h"
#include "daywidthcommand.h"
#include "plancalendar.h"
#include "planhistory.h"
#include "planstore.h"
#include "tablefixture.h"
#include "writablestore.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Base(2026, 12, 1);

CalendarSettings bavariaWithChristmasClosure() {
    CalendarSettings settings;
    settings.state = FederalState::BY;
    settings.closures = {{QDate(2026, 12, 28), QDate(2026, 12, 30), QStringLiteral("Betriebsruhe")},
                         {QDate(2027, 3, 15), QDate(2027, 3, 15), QStringLiteral("Inventur")}};
    return settings;
}

// A plan on screen with its calendar kept in KALENDER.INI and its history.
struct Plan {
    explicit Plan(const QString& folder)
        : store(folder, QLocale(QLocale::German, QLocale::Germany))
        , history(store)
        , calendar(store.document())
        , file(store.files().calendarFile()) {
        store.setClock([] { return Base; });
        showPlan(store.document(), tableOf({"A|Eins@3-5"}, 60), Base);
        if (!store.save().isEmpty() || !file.save(bavariaWithChristmasClosure()).saved() ||
            !store.loadCalendar().isEmpty())
            qFatal("the plan could not be saved");
    }
    QByteArray calendarBytes() const { return readBytes(file.path()); }
    CalendarSettings onDisk() const { return readCalendarText(calendarBytes()).settings; }

    PlanStore store;
    PlanHistory history;
    PlanCalendar calendar;
    CalendarFile& file;
};

} // namespace

Q_DECLARE_METATYPE(korvelund::CalendarSettings)

class TestCalendarCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Plan> m_plan;

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        m_plan = std::make_unique<Plan>(m_dir.path());
    }
    void cleanup() { m_plan.reset(); }

    // Each kind of change the dialog makes: saved, shown, one step, undone
    // and redone byte for byte.
    void changeIsOneStepSavedAndUndone_data() {
        QTest::addColumn<CalendarSettings>("after");
        QTest::addColumn<QString>("name");
        CalendarSettings none = bavariaWithChristmasClosure();
        none.state = FederalState::None;
        QTest::newRow("state") << none << CalendarCommand::stateName();
        CalendarSettings added = bavariaWithChristmasClosure();
        added.closures.append({QDate(2027, 1, 4), QDate(2027, 1, 5), QStringLiteral("Umzug")});
        QTest::newRow("add") << added << CalendarCommand::addClosureName();
        CalendarSettings changed = bavariaWithChristmasClosure();
        changed.closures[0].last = QDate(2027, 1, 1);
        QTest::newRow("change") << changed << CalendarCommand::changeClosureName();
        CalendarSettings removed = bavariaWithChristmasClosure();
        removed.closures.removeFirst();
        QTest::newRow("remove") << removed << CalendarCommand::removeClosureName();
    }
    void changeIsOneStepSavedAndUndone() {
        QFETCH(CalendarSettings, after);
        QFETCH(QString, name);
        Plan& plan = *m_plan;
        const QByteArray before = plan.calendarBytes();
        const QByteArray orders = readBytes(plan.store.ordersFilePath());
        QSignalSpy changed(&plan.calendar, &PlanCalendar::changed);

        CalendarCommand command(after, name);
        const Outcome outcome = plan.history.run(command);
        QVERIFY2(outcome.isEmpty(), qPrintable(outcome.errors().join(u'\n')));
        QCOMPARE(plan.history.stack().count(), 1);
        QCOMPARE(plan.history.stack().undoText(), name);
        QCOMPARE(plan.calendar.settings(), after);
        QCOMPARE(plan.onDisk(), after);
        QCOMPARE(changed.count(), 1);
        const QByteArray afterBytes = plan.calendarBytes();
        QVERIFY(afterBytes != before);
        // The plan's own file is not touched by a calendar step.
        QCOMPARE(readBytes(plan.store.ordersFilePath()), orders);

        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.calendarBytes(), before);
        QCOMPARE(plan.calendar.settings(), bavariaWithChristmasClosure());
        QVERIFY(plan.history.redo().isEmpty());
        QCOMPARE(plan.calendarBytes(), afterBytes);
        QCOMPARE(plan.calendar.settings(), after);
        QCOMPARE(readBytes(plan.store.ordersFilePath()), orders);
    }

    // The work calendar the grid paints from follows a change and its undo.
    void workCalendarFollowsTheSteps() {
        Plan& plan = *m_plan;
        const QDate closed(2027, 1, 4); // a Monday
        QCOMPARE(plan.calendar.workCalendar().kind(closed), DayKind::Working);
        CalendarSettings added = bavariaWithChristmasClosure();
        added.closures.append({closed, closed, QStringLiteral("Umzug")});
        CalendarCommand command(added, CalendarCommand::addClosureName());
        QVERIFY(plan.history.run(command).isEmpty());
        QCOMPARE(plan.calendar.workCalendar().kind(closed), DayKind::Closure);
        // The plan's days are in the table: the first day is the base date.
        QCOMPARE(plan.calendar.workCalendar().first(), Base);
        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.calendar.workCalendar().kind(closed), DayKind::Working);
    }

    // What is kept is cleaned; a closure that is no range is refused whole.
    void textsAreCleanedAndBrokenRangesRefused() {
        Plan& plan = *m_plan;
        CalendarSettings messy = bavariaWithChristmasClosure();
        messy.closures.append(
            {QDate(2027, 2, 1), QDate(2027, 2, 2), QStringLiteral("  Wartung\nHalle 2\t")});
        CalendarCommand clean(messy, CalendarCommand::addClosureName());
        QVERIFY(plan.history.run(clean).isEmpty());
        QCOMPARE(plan.onDisk().closures.constLast().text, QStringLiteral("Wartung Halle 2"));

        const QByteArray kept = plan.calendarBytes();
        CalendarSettings broken = plan.calendar.settings();
        broken.closures.append({QDate(2027, 2, 9), QDate(2027, 2, 8), QStringLiteral("falsch")});
        CalendarCommand refused(broken, CalendarCommand::addClosureName());
        const Outcome outcome = plan.history.run(refused);
        QVERIFY(!outcome.succeeded());
        QVERIFY(outcome.errors().join(u' ').contains(QStringLiteral("ersten")));
        QCOMPARE(plan.calendarBytes(), kept);
        QCOMPARE(plan.history.stack().count(), 1);
    }

    // A store that may not write (another window holds the plan): the
    // change is refused, nothing changes, no step is made.
    void refusedSaveMakesNoStep() {
        Plan& plan = *m_plan;
        const QByteArray before = plan.calendarBytes();
        plan.file.setReadOnly(true);
        QSignalSpy changed(&plan.calendar, &PlanCalendar::changed);
        CalendarSettings none;
        CalendarCommand command(none, CalendarCommand::stateName());
        const Outcome outcome = plan.history.run(command);
        QVERIFY(!outcome.succeeded());
        QVERIFY(!outcome.errors().isEmpty());
        QCOMPARE(plan.history.stack().count(), 0);
        QCOMPARE(plan.calendar.settings(), bavariaWithChristmasClosure());
        QCOMPARE(plan.calendarBytes(), before);
        // Shown for a moment at most: the calendar is back as it was.
        QCOMPARE(plan.calendar.workCalendar().settings(), bavariaWithChristmasClosure());
    }

    // Widths set one after the other merge into one step; a calendar step
    // between them stays a step of its own, and each undo takes back its own.
    void calendarStepNeverMergesWithWidths() {
        Plan& plan = *m_plan;
        DayWidthCommand first(QStringLiteral("10"));
        QVERIFY(plan.history.run(first).isEmpty());
        CalendarSettings none = bavariaWithChristmasClosure();
        none.state = FederalState::None;
        CalendarCommand command(none, CalendarCommand::stateName());
        QVERIFY(plan.history.run(command).isEmpty());
        DayWidthCommand second(QStringLiteral("12"));
        QVERIFY(plan.history.run(second).isEmpty());
        QCOMPARE(plan.history.stack().count(), 3);

        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.store.cellWidth(), 10);
        QCOMPARE(plan.calendar.settings().state, FederalState::None);
        QVERIFY(plan.history.undo().isEmpty());
        QCOMPARE(plan.calendar.settings().state, FederalState::BY);
        QCOMPARE(plan.onDisk().state, FederalState::BY);
        QCOMPARE(plan.store.cellWidth(), 10);
    }

    // The same calendar again is no change and no step.
    void sameCalendarIsNoStep() {
        Plan& plan = *m_plan;
        CalendarCommand command(bavariaWithChristmasClosure(), CalendarCommand::stateName());
        QVERIFY(plan.history.run(command).isEmpty());
        QCOMPARE(plan.history.stack().count(), 0);
    }
};

QTEST_MAIN(TestCalendarCommand)
#include "tst_calendarcommand.moc"
