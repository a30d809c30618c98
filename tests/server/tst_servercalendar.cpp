// The workshop's calendar kept with a server plan, against a real PostgreSQL
// started for these tests: the round trip between PCs, a change reaching the
// other PC, two PCs changing it at once, and who may write it. (A database an
// older program left gets the calendar at its owner's start: tst_ordernumbers.)
#include "calendartext.h"
#include "serverplanstore.h"
#include "serverschema.h"
#include "sqlhelpers.h"
#include "testpostgres.h"
#include "testserveroptions.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QString Password = QStringLiteral("geheim-7");

QByteArray calendarOf(FederalState state, const QString& closure = {}) {
    CalendarSettings settings;
    settings.state = state;
    if (!closure.isEmpty())
        settings.closures = {{QDate(2026, 12, 28), QDate(2026, 12, 30), closure}};
    return calendarFileContent(settings);
}

} // namespace

class TestServerCalendar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QString whyNot;
        if (!startForQtDriver(m_server, &whyNot))
            QSKIP(qPrintable(whyNot));
        QVERIFY(m_server.createDatabase(QStringLiteral("werkstatt")));
    }

    // One PC sets the calendar; the other sees it within a second, and a PC
    // that opens the plan later reads it as written, byte for byte.
    void aChangeReachesTheOtherPcAndStays() {
        auto first = open(QStringLiteral("Halle"));
        auto second = open(QStringLiteral("Halle"));
        QVERIFY(first->isOnline() && second->isOnline());
        QVERIFY(first->calendarAvailable());
        QCOMPARE(first->calendarContent(), QByteArray());
        QSignalSpy heard(second.get(), &ServerPlanStore::calendarChanged);
        QSignalSpy planHeard(second.get(), &ServerPlanStore::planChanged);
        const qint64 planVersion = first->version();

        const QByteArray bavaria = calendarOf(FederalState::BY, QStringLiteral("Betriebsruhe"));
        const ServerWriteResult written = first->writeCalendar(bavaria);
        QCOMPARE(written.outcome, ServerWriteResult::Outcome::Written);
        QVERIFY(heard.wait(1000));
        QCOMPARE(second->calendarContent(), bavaria);
        // The plan itself did not change: its version and rows stay.
        QCOMPARE(first->version(), planVersion);
        QCOMPARE(planHeard.count(), 0);

        // And back: the second PC's change reaches the first.
        QSignalSpy firstHeard(first.get(), &ServerPlanStore::calendarChanged);
        const QByteArray saxony = calendarOf(FederalState::SN);
        QCOMPARE(second->writeCalendar(saxony).outcome, ServerWriteResult::Outcome::Written);
        QVERIFY(firstHeard.wait(1000));
        QCOMPARE(first->calendarContent(), saxony);

        auto later = open(QStringLiteral("Halle"));
        QCOMPARE(later->calendarContent(), saxony);
        // Another plan has a calendar of its own.
        auto other = open(QStringLiteral("Büro"));
        QCOMPARE(other->calendarContent(), QByteArray());
    }

    // Two PCs that read the same calendar: the second write is refused,
    // nothing of the first is lost, and the second PC shows the first one's.
    void twoPcsChangingAtOnce() {
        auto first = open(QStringLiteral("Zwei"));
        auto second = open(QStringLiteral("Zwei"));
        const QByteArray mine = calendarOf(FederalState::BW);
        const QByteArray theirs = calendarOf(FederalState::HE);
        QCOMPARE(first->writeCalendar(mine).outcome, ServerWriteResult::Outcome::Written);
        // The second PC has not heard of it yet (no events handled).
        QSignalSpy heard(second.get(), &ServerPlanStore::calendarChanged);
        const ServerWriteResult refused = second->writeCalendar(theirs);
        QCOMPARE(refused.outcome, ServerWriteResult::Outcome::Conflict);
        QVERIFY(refused.message.contains(QStringLiteral("anderen Arbeitsplatz")));
        QCOMPARE(second->calendarContent(), mine);
        // Told from the event loop, after the refused write has returned.
        QCOMPARE(heard.count(), 0);
        QTRY_COMPARE(heard.count(), 1);
        auto later = open(QStringLiteral("Zwei"));
        QCOMPARE(later->calendarContent(), mine);
        // Now that it knows, its change goes through.
        QCOMPARE(second->writeCalendar(theirs).outcome, ServerWriteResult::Outcome::Written);
    }

    // Planners write the calendar without a grant of their own (through the
    // schema's function); viewers read it and cannot write it even directly.
    void plannersWriteViewersOnlyRead() {
        const QString database = QStringLiteral("rollen");
        QVERIFY(m_server.createDatabase(database));
        const QString owner = m_server.connection(database);
        {
            ServerPlanStore first(options(owner, QStringLiteral("Plan")));
            QVERIFY2(first.open(), qPrintable(first.lastError()));
        }
        QString error;
        QVERIFY2(addRoleLogins(owner, QStringLiteral(KORVELUND_ROLES_SQL),
                               {{"anna", "korvelund_planer"}, {"lena", "korvelund_leser"}},
                               Password, &error),
                 qPrintable(error));

        ServerPlanStore planner(
            options(m_server.connection(database, QStringLiteral("anna")), QStringLiteral("Plan")));
        planner.setPassword(Password);
        QVERIFY2(planner.open(), qPrintable(planner.lastError()));
        const QByteArray berlin = calendarOf(FederalState::BE, QStringLiteral("Inventur"));
        QCOMPARE(planner.writeCalendar(berlin).outcome, ServerWriteResult::Outcome::Written);

        ServerPlanStore viewer(
            options(m_server.connection(database, QStringLiteral("lena")), QStringLiteral("Plan")));
        viewer.setPassword(Password);
        QVERIFY2(viewer.open(), qPrintable(viewer.lastError()));
        QCOMPARE(viewer.calendarContent(), berlin);
        QCOMPARE(viewer.writeCalendar(calendarOf(FederalState::None)).outcome,
                 ServerWriteResult::Outcome::Refused);
        const QString direct = m_server.connection(database, QStringLiteral("lena"));
        QVERIFY(!executeSql(direct,
                            QStringLiteral("SELECT korvelund.write_calendar(p.id, 1, '') FROM "
                                           "korvelund.plans p"),
                            &error, Password));
        QVERIFY2(error.contains(QStringLiteral("permission denied")), qPrintable(error));
        QCOMPARE(queryValue(owner, QStringLiteral("SELECT content FROM korvelund.plan_calendars"))
                     .toByteArray(),
                 berlin);
    }

private:
    ServerOptions options(const QString& connection, const QString& plan) const {
        return quickServerOptions(connection, plan);
    }
    std::unique_ptr<ServerPlanStore> open(const QString& plan) {
        auto store = std::make_unique<ServerPlanStore>(
            options(m_server.connection(QStringLiteral("werkstatt")), plan));
        if (!store->open())
            qWarning("open: %s", qPrintable(store->lastError()));
        return store;
    }

    TestPostgres m_server;
};

QTEST_GUILESS_MAIN(TestServerCalendar)
#include "tst_servercalendar.moc"
