// The history's German words for each kind of change, its one-line form for
// the command line, the kind read from a change, and the change that puts an
// entry's old state back: no server needed.
#include "historyentry.h"
#include "historytext.h"
#include "planchange.h"
#include "planrowbytes.h"

#include <QTest>

using namespace korvelund;

namespace {

// Labels are raw UTF-8 bytes, so the expected texts pass them through QString::fromUtf8 before
// comparing. Each holds a group, a bar, a name and its dates, and the history quotes the whole
// label.
const QByteArray Schlumpf = "Maschine 1|Schlumpfarme (21.12.2026 - 02.01.2027)";
const QByteArray Welle = "Maschine 2|Welle (05.01.2027 - 09.01.2027)";
const QByteArray Rahmen = "Montage|Rahmen (11.01.2027 - 13.01.2027)";

// A row whose label and a few day cells change from `was` to `now`.
HistoryRow row(int number, const QByteArray& was, const QByteArray& now,
               const QByteArray& oldCells = "\t255\t255",
               const QByteArray& newCells = "\t255\t255") {
    // An empty label on one side stands for a free row, and that side's day cells are dropped with
    // it. row(5, Rahmen, {}) is therefore a deletion and row(6, {}, Welle) an addition, whatever
    // cells are passed.
    HistoryRow entry;
    entry.row = number;
    entry.oldLabel = was;
    entry.oldDayCells = was.isEmpty() ? QByteArray() : oldCells;
    entry.label = now;
    entry.dayCells = now.isEmpty() ? QByteArray() : newCells;
    return entry;
}

// Both base dates and both widths start out equal, so an entry shows no roll and no width change
// until a test sets one side apart. A test that needs a difference changes the returned entry.
HistoryEntry entryOf(ChangeKind kind, QList<HistoryRow> rows) {
    HistoryEntry entry;
    entry.kind = kind;
    entry.rows = std::move(rows);
    entry.oldBaseDate = entry.baseDate = QDate(2026, 12, 10);
    entry.oldDayWidth = entry.dayWidth = 8;
    return entry;
}

} // namespace

class TestHistoryText : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there, so the two names must stay in step.
    void eachChangeIsSaidInGerman_data();
    void eachChangeIsSaidInGerman();
    void aLineHoldsFiveFieldsAndNoBreak();
    void theKindIsReadFromTheChange_data();
    void theKindIsReadFromTheChange();
    void aRestoreMovesTheOldDaysToTodaysBaseDate();
    void aRollCannotBeRestored();
};

void TestHistoryText::eachChangeIsSaidInGerman_data() {
    QTest::addColumn<HistoryEntry>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");

    // Row 2 gets what row 3 held, row 3 what row 4 held, and row 4 falls free. Three rows differ,
    // yet the text must name just the order that disappeared, while the row column still shows the
    // whole range 2–4.
    QTest::newRow("deleted, rows below moved up")
        << entryOf(ChangeKind::Edit,
                   {row(2, Schlumpf, Welle), row(3, Welle, Rahmen), row(4, Rahmen, {})})
        << QStringLiteral("Zeile 2 gelöscht: „Maschine 1|Schlumpfarme (21.12.2026 - 02.01.2027)“")
        << "2–4";
    // With no rows below to move up, the deletion is a single row that becomes empty.
    QTest::newRow("last order deleted")
        << entryOf(ChangeKind::Edit, {row(5, Rahmen, {})})
        << QStringLiteral("Zeile 5 gelöscht: „%1“").arg(QString::fromUtf8(Rahmen)) << "5";
    QTest::newRow("added")
        << entryOf(ChangeKind::Edit, {row(6, {}, Welle)})
        << QStringLiteral("Zeile 6 hinzugefügt: „%1“").arg(QString::fromUtf8(Welle)) << "6";
    QTest::newRow("renamed") << entryOf(ChangeKind::Edit, {row(2, Welle, Rahmen)})
                             << QStringLiteral("Zeile 2 geändert: „%1“ → „%2“")
                                    .arg(QString::fromUtf8(Welle), QString::fromUtf8(Rahmen))
                             << "2";
    // The cells begin with day column 1 and are split by tabs, so "\t255\t255" leaves column 1
    // empty and fills 2 and 3. Here the same two columns stay filled and just their value changes,
    // which makes it a colour change.
    QTest::newRow("colour")
        << entryOf(ChangeKind::Edit, {row(3, Welle, Welle, "\t255\t255", "\t65280\t65280")})
        << QStringLiteral("Zeile 3: Farbe von „%1“ geändert").arg(QString::fromUtf8(Welle)) << "3";
    // The extra tab pushes the filled cells from columns 2 and 3 to 3 and 4. Other columns are
    // filled than before, so this counts as a change of days even though the values are equal.
    QTest::newRow("days")
        << entryOf(ChangeKind::Edit, {row(3, Welle, Welle, "\t255\t255", "\t\t255\t255")})
        << QStringLiteral("Zeile 3: Tage von „%1“ geändert").arg(QString::fromUtf8(Welle)) << "3";
    // Schlumpf leaves row 2 and turns up in row 4, while the two orders between move up by one.
    // The text has to find the one order that travelled against the others.
    QTest::newRow("moved down")
        << entryOf(ChangeKind::Move,
                   {row(2, Schlumpf, Welle), row(3, Welle, Rahmen), row(4, Rahmen, Schlumpf)})
        << QStringLiteral("Zeile 2 nach Zeile 4 verschoben: „%1“").arg(QString::fromUtf8(Schlumpf))
        << "2–4";
    // The mirror case: Rahmen goes from row 4 to row 2 and the other two slip down by one, so
    // source and target swap places in the sentence.
    QTest::newRow("moved up")
        << entryOf(ChangeKind::Move,
                   {row(2, Schlumpf, Rahmen), row(3, Welle, Schlumpf), row(4, Rahmen, Welle)})
        << QStringLiteral("Zeile 4 nach Zeile 2 verschoben: „%1“").arg(QString::fromUtf8(Rahmen))
        << "2–4";
    // Rows that do not form one deletion or move are told one by one, joined by a semicolon. Rows
    // 2 and 7 are not neighbours, so their numbers are listed with a comma.
    QTest::newRow("two rows") << entryOf(ChangeKind::Edit, {row(2, {}, Welle), row(7, Rahmen, {})})
                              << QStringLiteral("Zeile 2 hinzugefügt: „%1“; Zeile 7 gelöscht: „%2“")
                                     .arg(QString::fromUtf8(Welle), QString::fromUtf8(Rahmen))
                              << "2, 7";
    // A sort is told by its number of rows. The row column also fixes a limit: two neighbouring
    // rows are listed as "1, 2", whereas three in the cases above become a range.
    QTest::newRow("sorted") << entryOf(ChangeKind::Sort,
                                       {row(1, Welle, Schlumpf), row(2, Schlumpf, Welle)})
                            << "Plan sortiert: 2 Zeilen umgestellt"
                            << "1, 2";
    // A roll carries no rows, so its row text is empty and the sentence comes from the two base
    // dates: 10.12.2026 plus 3 days gives 13.12.2026.
    HistoryEntry roll = entryOf(ChangeKind::Roll, {});
    roll.baseDate = roll.oldBaseDate.addDays(3);
    QTest::newRow("roll") << roll << "Plan um 3 Tage weitergerollt (Beginn jetzt 13.12.2026)"
                          << "";
    // The old width stays at the 8 set by entryOf, which is the value the sentence gives in
    // brackets.
    HistoryEntry width = entryOf(ChangeKind::DayWidth, {});
    width.dayWidth = 14;
    QTest::newRow("day width") << width << "Breite der Zellen auf 14 Pixel gesetzt (vorher 8)"
                               << "";
    // A restore is worded like the row change it makes, with a prefix in front.
    QTest::newRow("restored") << entryOf(ChangeKind::Restore, {row(2, {}, Schlumpf)})
                              << QStringLiteral("Wiederhergestellt – Zeile 2 hinzugefügt: „%1“")
                                     .arg(QString::fromUtf8(Schlumpf))
                              << "2";
    // Filling a plan reports how many orders came in instead of naming each added row.
    QTest::newRow("filled") << entryOf(ChangeKind::Fill, {row(1, {}, Welle), row(2, {}, Rahmen)})
                            << "Plan eingelesen: 2 Aufträge"
                            << "1, 2";
}

void TestHistoryText::eachChangeIsSaidInGerman() {
    QFETCH(HistoryEntry, entry);
    QFETCH(QString, text);
    QFETCH(QString, rows);

    QCOMPARE(describeHistoryEntry(entry), text);
    QCOMPARE(historyRowsText(entry), rows);
}

void TestHistoryText::aLineHoldsFiveFieldsAndNoBreak() {
    HistoryEntry entry =
        entryOf(ChangeKind::Edit, {row(2, "Büro|Tab\there", "Büro|Zeile\r\nzwei")});
    entry.time = QDateTime(QDate(2026, 12, 21), QTime(14, 3, 22), Qt::UTC);
    entry.user = QStringLiteral("anna");
    entry.application = QStringLiteral("korvelund@werkbank3");
    entry.clientAddress = QStringLiteral("192.0.2.7");
    const QString line = historyLine(entry);
    QVERIFY(!line.contains(u'\n') && !line.contains(u'\r'));
    const QStringList fields = line.split(u'\t');
    QCOMPARE(fields.size(), 5);
    QCOMPARE(QDateTime::fromString(fields[0], Qt::ISODate), entry.time);
    QVERIFY2(fields[0].contains(u'+') || fields[0].endsWith(u'Z') ||
                 fields[0].contains(u'-', Qt::CaseSensitive),
             qPrintable(fields[0]));
    QCOMPARE(fields[1], QStringLiteral("anna"));
    // The address is what the server saw; the name only what the PC said.
    QCOMPARE(fields[2], QStringLiteral("192.0.2.7 (angegeben: werkbank3)"));
    QCOMPARE(fields[3], QStringLiteral("2"));
    QVERIFY2(fields[4].startsWith(QStringLiteral("Zeile 2 geändert: „Büro|Tab here“")),
             qPrintable(fields[4]));
}

void TestHistoryText::theKindIsReadFromTheChange_data() {
    QTest::addColumn<QList<int>>("order"); // new row r holds old row order[r - 1] (0: free)
    QTest::addColumn<ChangeKind>("kind");

    // Rows 1..4 hold four orders, 5 is free.
    QTest::newRow("one row") << QList<int>{1, 2, 0, 4, 0} << ChangeKind::Edit;
    // New row 4 holds old row 1 and the others move up. Taking out one row and putting it back
    // elsewhere explains the whole order, so it is a move.
    QTest::newRow("row 1 to 4") << QList<int>{2, 3, 4, 1, 0} << ChangeKind::Move;
    QTest::newRow("row 4 to 2") << QList<int>{1, 4, 2, 3, 0} << ChangeKind::Move;
    // No single row taken out and put back turns 1, 2, 3, 4 into 3, 1, 4, 2, which leaves a sort
    // as the explanation.
    QTest::newRow("sorted") << QList<int>{3, 1, 4, 2, 0} << ChangeKind::Sort;
    // The rows shift up as in a move from 1 to 4, but old row 1 appears nowhere. An order that is
    // gone makes it an edit.
    QTest::newRow("delete moves up") << QList<int>{2, 3, 4, 0, 0} << ChangeKind::Edit;
}

void TestHistoryText::theKindIsReadFromTheChange() {
    QFETCH(QList<int>, order);
    QFETCH(ChangeKind, kind);

    PlanTable before;
    for (int r = 1; r <= 4; ++r) {
        // Each row gets its own label and its own day column (5, 10, 15, 20), so no two rows can
        // be mistaken for each other.
        before.setCell(0, r, "Gruppe|Auftrag " + QByteArray::number(r));
        before.setCell(r * 5, r, "255");
    }
    PlanTable after = before;
    // Rows are copied from `before`, not within `after`, because an earlier step of this loop may
    // already have overwritten the row that is needed.
    for (int r = 1; r <= order.size(); ++r) {
        if (order[r - 1] == 0)
            after.clearRow(r);
        else
            after.setRowCells(r, before.rowCells(order[r - 1]));
    }
    QCOMPARE(detectKind(before, changeBetween(before, after)), kind);
}

void TestHistoryText::aRestoreMovesTheOldDaysToTodaysBaseDate() {
    // Recorded when the plan began on 10.12.; it has rolled 4 days since.
    HistoryEntry entry = entryOf(ChangeKind::Edit, {row(2, Schlumpf, {})});
    entry.rows[0].oldDayCells = QByteArray("\t\t\t\t\t\t255\t255\t255");
    ServerPlan current;
    current.baseDate = entry.baseDate.addDays(4);
    QString whyNot;
    const std::optional<PlanChange> change = restoringChange(entry, current, &whyNot);
    QVERIFY2(change, qPrintable(whyNot));
    QCOMPARE(change->kind, ChangeKind::Restore);
    QCOMPARE(change->rowNumbers(), QList<int>{2});
    const std::vector<QByteArray>& cells = change->rows.at(2).cells;
    QCOMPARE(cells[0], Schlumpf);
    // Day columns 7 to 9 on the old base date are 3 to 5 now: the same dates.
    for (int col = 1; col < static_cast<int>(cells.size()); ++col)
        QCOMPARE(cells[col], col >= 3 && col <= 5 ? QByteArray("255") : QByteArray());

    HistoryEntry width = entryOf(ChangeKind::DayWidth, {});
    width.oldDayWidth = 12;
    width.dayWidth = 5;
    const std::optional<PlanChange> widthBack = restoringChange(width, current);
    QVERIFY(widthBack);
    QCOMPARE(widthBack->dayWidth, std::optional<int>(12));
}

void TestHistoryText::aRollCannotBeRestored() {
    HistoryEntry roll = entryOf(ChangeKind::Roll, {});
    roll.baseDate = roll.oldBaseDate.addDays(2);
    QString whyNot;
    // The refusal is an empty optional, and the reason comes back through the pointer. The call
    // for the width above leaves the pointer out, so it is optional.
    QVERIFY(!restoringChange(roll, ServerPlan{}, &whyNot));
    QVERIFY(whyNot.contains(QStringLiteral("Weiterrollen")));
}

// Creates a QCoreApplication without a GUI, so the test runs where there is no display. The moc
// file is included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestHistoryText)
#include "tst_historytext.moc"
