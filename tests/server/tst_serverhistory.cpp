// The history the server records of every change, against a real PostgreSQL
// server started for these tests: two planners' edits read back newest first,
// filtered and in their German lines, and an entry's old state restored.
#include "historytext.h"
#include "ordersfile.h"
#include "roll.h"
#include "serverplanstore.h"
#include "sqlhelpers.h"
#include "testpostgres.h"

#include <QSysInfo>
#include <QTest>
#include <memory>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QString Password = QStringLiteral("Werk geheim7");
const QByteArray Schlumpf = "Maschine 1|Schlumpfarme (21.12.2026 - 02.01.2027)";

void placeOrder(PlanTable& table, int row, const QByteArray& label, int first, int days) {
    table.setCell(0, row, label);
    for (int col = first; col < first + days; ++col)
        table.setCell(col, row, "255");
}

// The window's delete: the row goes, the rows below move up by one.
void deleteRow(PlanTable& table, int row) {
    for (int r = row; r + 1 < table.rowCount(); ++r)
        table.setRowCells(r, table.rowCells(r + 1));
    table.clearRow(table.rowCount() - 1);
}

} // namespace

class TestServerHistory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void editsByTwoPlannersAreReadBackNewestFirst();
    void anEntryIsRestoredAsANewChange();

private:
    std::unique_ptr<ServerPlanStore> openAs(const QString& user, const QString& plan);

    TestPostgres m_server;
};

std::unique_ptr<ServerPlanStore> TestServerHistory::openAs(const QString& user,
                                                           const QString& plan) {
    ServerOptions options;
    options.connection = m_server.connection(QStringLiteral("werkstatt"), user);
    options.planName = plan;
    auto store = std::make_unique<ServerPlanStore>(options);
    store->setPassword(Password);
    if (!store->open())
        qWarning("open as %s: %s", qPrintable(user), qPrintable(store->lastError()));
    return store;
}

void TestServerHistory::initTestCase() {
    QString whyNot;
    if (!startForQtDriver(m_server, &whyNot))
        QSKIP(qPrintable(whyNot));
    QVERIFY(m_server.createDatabase(QStringLiteral("werkstatt")));
    const QString owner = m_server.connection(QStringLiteral("werkstatt"));
    {
        ServerOptions options;
        options.connection = owner;
        ServerPlanStore first(options);
        QVERIFY2(first.open(), qPrintable(first.lastError()));
    }
    QString error;
    QVERIFY2(addRoleLogins(owner, QStringLiteral(KORVELUND_ROLES_SQL),
                           {{"anna", "korvelund_planer"}, {"bernd", "korvelund_planer"}}, Password,
                           &error),
             qPrintable(error));
}

void TestServerHistory::editsByTwoPlannersAreReadBackNewestFirst() {
    const QString plan = QStringLiteral("Verlauf");
    auto anna = openAs(QStringLiteral("anna"), plan);
    auto bernd = openAs(QStringLiteral("bernd"), plan);
    ServerPlan seed;
    seed.baseDate = QDate(2026, 12, 1);
    placeOrder(seed.table, 1, "Maschine 2|Welle (03.12.2026 - 05.12.2026)", 2, 2);
    placeOrder(seed.table, 2, Schlumpf, 20, 12);
    placeOrder(seed.table, 3, "Montage|Rahmen (05.01.2027 - 08.01.2027)", 35, 3);
    QCOMPARE(anna->fillEmptyPlan(seed).outcome, ServerWriteResult::Outcome::Written);
    QTRY_COMPARE_WITH_TIMEOUT(bernd->version(), anna->version(), 1000);

    PlanTable added = anna->table();
    placeOrder(added, 4, "Büro|Post (10.12.2026 - 11.12.2026)", 9, 1);
    QCOMPARE(anna->writeTable(added).outcome, ServerWriteResult::Outcome::Written);
    QTRY_COMPARE_WITH_TIMEOUT(bernd->version(), anna->version(), 1000);
    PlanTable deleted = bernd->table();
    deleteRow(deleted, 2);
    QCOMPARE(bernd->writeTable(deleted).outcome, ServerWriteResult::Outcome::Written);
    QTRY_COMPARE_WITH_TIMEOUT(anna->version(), bernd->version(), 1000);
    QCOMPARE(anna->writeDayWidth(14).outcome, ServerWriteResult::Outcome::Written);

    const QList<HistoryEntry> all = bernd->history({});
    QCOMPARE(all.size(), 4);
    // Newest first: the width, Bernd's delete, Anna's order, the fill.
    QCOMPARE(all[0].user, QStringLiteral("anna"));
    QCOMPARE(describeHistoryEntry(all[0]),
             QStringLiteral("Breite der Zellen auf 14 Pixel gesetzt (vorher 8)"));
    QCOMPARE(all[1].user, QStringLiteral("bernd"));
    QCOMPARE(describeHistoryEntry(all[1]),
             QStringLiteral("Zeile 2 gelöscht: „Maschine 1|Schlumpfarme (21.12.2026 - "
                            "02.01.2027)“"));
    QCOMPARE(all[1].rowNumbers(), (QList<int>{2, 3, 4}));
    QCOMPARE(all[2].user, QStringLiteral("anna"));
    QCOMPARE(describeHistoryEntry(all[2]),
             QStringLiteral("Zeile 4 hinzugefügt: „Büro|Post (10.12.2026 - 11.12.2026)“"));
    QCOMPARE(all[3].kind, ChangeKind::Fill);
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        QVERIFY(all[i].version > all[i + 1].version);
        QVERIFY(all[i].time >= all[i + 1].time);
    }
    // The old and new bytes of each row, as they were.
    QCOMPARE(all[1].rows[0].oldLabel, Schlumpf);
    QCOMPARE(all[1].rows[0].label, seed.table.cell(0, 3));
    QCOMPARE(all[1].rows[0].oldCells(), seed.table.rowCells(2));
    // The PC: a local socket has no address; the host's name is what the
    // client says of itself.
    QCOMPARE(all[1].pc(),
             QStringLiteral("lokal (angegeben: %1)").arg(QSysInfo::machineHostName().left(40)));
    const QStringList line = historyLine(all[1]).split(u'\t');
    QCOMPARE(line.size(), 5);
    QCOMPARE(line[1], QStringLiteral("bernd"));
    QCOMPARE(line[3], QStringLiteral("2–4"));

    // Filtered by user, by row, and cut to a number.
    const QList<HistoryEntry> byBernd = anna->history({100, std::nullopt, QStringLiteral("bernd")});
    QCOMPARE(byBernd.size(), 1);
    QCOMPARE(byBernd[0].version, all[1].version);
    const QList<HistoryEntry> row4 = anna->history({100, 4, {}});
    QCOMPARE(row4.size(), 2); // Anna's order, Bernd's delete moving it up (the fill left it free)
    QCOMPARE(row4[0].version, all[1].version);
    const QList<HistoryEntry> latest = anna->history({2, std::nullopt, {}});
    QCOMPARE(latest.size(), 2);
    QCOMPARE(latest[1].version, all[1].version);
}

void TestServerHistory::anEntryIsRestoredAsANewChange() {
    const QString plan = QStringLiteral("Wiederherstellen");
    auto anna = openAs(QStringLiteral("anna"), plan);
    ServerPlan seed;
    // Today stands in day column 1 after a roll: two days are due.
    seed.baseDate = QDate::currentDate().addDays(-3);
    placeOrder(seed.table, 1, "Maschine 2|Welle", 5, 2);
    placeOrder(seed.table, 2, Schlumpf, 20, 12);
    placeOrder(seed.table, 3, "Montage|Rahmen", 35, 3);
    QCOMPARE(anna->fillEmptyPlan(seed).outcome, ServerWriteResult::Outcome::Written);
    const QByteArray before = anna->ordersFileBytes();

    PlanTable deleted = anna->table();
    deleteRow(deleted, 2);
    QCOMPARE(anna->writeTable(deleted).outcome, ServerWriteResult::Outcome::Written);
    // The plan rolls two days before anyone asks for the order back.
    QCOMPARE(anna->rollStartDate(QDate::currentDate()), 2);
    const QList<HistoryEntry> entries = anna->history({});
    QCOMPARE(entries[0].kind, ChangeKind::Roll);
    QCOMPARE(describeHistoryEntry(entries[0]).left(22), QStringLiteral("Plan um 2 Tage weiterg"));
    const HistoryEntry deletion = entries[1];
    QCOMPARE(deletion.rowNumbers(), (QList<int>{2, 3}));

    // Bernd changes row 2 (Anna's delete moved "Rahmen" there); Anna, who has
    // not heard of it yet, restores: her restore meets it and is told, and
    // nothing of it is written. A roll cannot be restored at all.
    auto bernd = openAs(QStringLiteral("bernd"), plan);
    const qint64 beforeRestore = bernd->version();
    ServerWriteResult restored = anna->restore(entries[0]);
    QCOMPARE(restored.outcome, ServerWriteResult::Outcome::Refused);
    PlanTable berndEdit = bernd->table();
    berndEdit.setCell(0, 2, "Montage|Rahmen, geändert");
    QCOMPARE(bernd->writeTable(berndEdit).outcome, ServerWriteResult::Outcome::Written);
    restored = anna->restore(deletion);
    QCOMPARE(restored.outcome, ServerWriteResult::Outcome::Conflict);
    QVERIFY2(restored.message.contains(QStringLiteral("Zeile 2")), qPrintable(restored.message));
    QCOMPARE(openAs(QStringLiteral("bernd"), plan)->version(), beforeRestore + 1);

    // Once Bernd's change is put back, the restore goes through: the order
    // is back on its own dates, the plan as it was before the delete.
    PlanTable undo = bernd->table();
    undo.setCell(0, 2, "Montage|Rahmen");
    QCOMPARE(bernd->writeTable(undo).outcome, ServerWriteResult::Outcome::Written);
    QTRY_COMPARE_WITH_TIMEOUT(anna->version(), bernd->version(), 1000);
    restored = anna->restore(deletion);
    QCOMPARE(restored.outcome, ServerWriteResult::Outcome::Written);
    ServerPlan expected = seed;
    expected.table = PlanTable();
    for (int row = 1; row <= 3; ++row)
        expected.table.setRowCells(row, seed.table.rowCells(row));
    shiftDayCells(expected.table, 2);
    auto reader = openAs(QStringLiteral("bernd"), plan);
    QCOMPARE(reader->ordersFileBytes(), ordersFileContent(expected.table));
    QVERIFY(reader->ordersFileBytes() != before); // rolled, yet every order on its dates
    const HistoryEntry restoreEntry = reader->history({1, std::nullopt, {}}).constFirst();
    QCOMPARE(restoreEntry.kind, ChangeKind::Restore);
    QCOMPARE(restoreEntry.user, QStringLiteral("anna"));
    QVERIFY(describeHistoryEntry(restoreEntry).startsWith(QStringLiteral("Wiederhergestellt")));
}

QTEST_GUILESS_MAIN(TestServerHistory)
#include "tst_serverhistory.moc"
