// The archive beside the plan (ARCHIV.INI): its text and what cannot be
// read of it; an order archived, the files after it, a restart that finds
// the archive again, the undo and redo of the step and the order brought
// back, each byte for byte.
#include "archivefile.h"
#include "archiveorderscommand.h"
#include "orderattributescommand.h"
#include "orderinfofile.h"
#include "orderlabel.h"
#include "planhistory.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// The stores and the labels must use the same locale, since the dates inside a label are written
// in its form.
const QLocale German(QLocale::German, QLocale::Germany);
// Column n stands for n days after this one, as column 0 holds the label: an order starting in
// column 6 begins on 2027-03-07.
const QDate Base(2027, 3, 1);
const QDate Today(2027, 3, 20);

// First day, duration, colour and archiving day are fixed, so the expected texts differ only in
// what the caller passes. An invalid `due` stands for an order without a due date.
ArchivedOrder archived(OrderId id, const QByteArray& group, const QByteArray& name, int progress,
                       QDate due) {
    ArchivedOrder entry;
    entry.order.id = id;
    entry.order.group = group;
    entry.order.name = name;
    entry.order.firstDay = QDate(2027, 1, 4);
    entry.order.duration = 12;
    entry.order.colorCode = "255";
    entry.order.progress = progress;
    entry.order.dueDate = due;
    entry.archivedOn = QDate(2027, 1, 20);
    return entry;
}

// The three files an archive step writes, as one value to compare.
struct Files {
    // A missing file reads as an empty array, so "no file" and "empty file" compare equal here.
    QByteArray orders;
    QByteArray info;
    QByteArray archive;
    bool operator==(const Files&) const = default;
};

} // namespace

// The tests share one folder and one message list, both emptied by init(). Most write a plan with
// writePlan(), open it through load() as a restarted program would, run commands through a
// PlanHistory and compare the bytes on disk. A command that goes wrong shows up as a message,
// which is why the checks for an empty list matter as much as the comparisons.
class TestArchive : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Gathers what load(), writePlan() and the steps report. A test that expects a message must
    // clear it before it checks for silence again.
    RecordingMessages m_messages;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    Files files() const {
        return {readBytes(path(QStringLiteral("ORDERS.TXT"))),
                readBytes(path(OrderInfo::fileName())), readBytes(path(ArchiveFile::fileName()))};
    }
    // Reads everything anew from disk, with the clock held at Today. Messages are gathered but not
    // judged here, since the damaged archive is meant to give one.
    std::unique_ptr<PlanStore> load() {
        auto store = std::make_unique<PlanStore>(m_dir.path(), German);
        store->setClock([] { return Today; });
        m_messages.show(store->readSettings());
        m_messages.show(store->loadOrders().outcome);
        return store;
    }
    // Three orders written as the window writes them; the second is done.
    void writePlan() {
        WritableStore store(m_dir.path(), German);
        store.setBaseDate(Base);
        store.editTable([](PlanTable& table) {
            // Row, group, name and first column; each order lasts four days. Row 2 thus fills
            // columns 6 to 9, which are 7 to 10 March.
            for (const auto& [row, group, name, first] :
                 {std::tuple{1, "Säge", "Eins", 3}, std::tuple{2, "Presse", "Zwei", 6},
                  std::tuple{3, "Säge", "Drei", 9}}) {
                table.setCell(0, row,
                              buildOrderLabel(QString::fromUtf8(group), QString::fromUtf8(name),
                                              Base.addDays(first), 4, DateText(German)));
                for (int col = first; col < first + 4; ++col)
                    table.setCell(col, row, "255");
            }
        });
        m_messages.show(store.saveOrders());
        m_messages.show(store.storeBaseDate(Base));
        // Marks the order in row 2 as done through a command, so AUFTRAEGE.INI holds its progress
        // and due date. The orders in rows 1 and 3 get no progress, which the refusal and the
        // count of archived orders below depend on.
        PlanHistory history(store);
        OrderAttributesCommand done(store.document().orderId(2), 100, QDate(2027, 3, 12));
        m_messages.show(history.run(done));
        QVERIFY(m_messages.isEmpty());
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        // entriesOf() lists hidden files too, so spare files and kept-aside copies of an earlier
        // test are gone as well; a leftover archive would change the next test's numbers.
        for (const QString& entry : entriesOf(m_dir.path()))
            QFile::remove(m_dir.filePath(entry));
        m_messages.clear();
    }

    void writtenBytes() {
        // The second order has no due date, so its section must lack the Liefertermin line, and
        // its 90 shows that the format itself does not ask for 100.
        OrderArchive archive{archived(3, "Presse", "Gehäuse links", 100, QDate(2027, 1, 12)),
                             archived(8, "Säge", "Zuschnitt", 90, QDate())};
        QCOMPARE(ArchiveFile::content(archive),
                 QByteArray("; Korvelund: die archivierten Aufträge des Plans.\n"
                            "\n[Nr 3]\nAuftrag=Presse|Gehäuse links\nStart=2027-01-04\nDauer=12\n"
                            "Farbe=255\nFertig=100\nLiefertermin=2027-01-12\n"
                            "Archiviert=2027-01-20\n"
                            "\n[Nr 8]\nAuftrag=Säge|Zuschnitt\nStart=2027-01-04\nDauer=12\n"
                            "Farbe=255\nFertig=90\nArchiviert=2027-01-20\n"));
        QStringList problems;
        // Reading the written text must give equal entries without a problem, so what the writer
        // leaves out is also what the reader takes as unset.
        QCOMPARE(ArchiveFile::read(ArchiveFile::content(archive), &problems), archive);
        QCOMPARE(problems, QStringList());
    }

    // What cannot be read is named and left out; the rest is taken.
    void damagedEntries_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<OrderId>>("read");
        QTest::addColumn<QString>("problem");
        const QByteArray good = "[Nr 3]\nAuftrag=P|A\nStart=2027-01-04\nDauer=2\nFarbe=255\n";
        // Only the header is reported: the Auftrag line under it belongs to the refused section
        // and must not raise a second problem.
        QTest::newRow("no number") << "[Nr x]\nAuftrag=P|B\n" + good << QList<OrderId>{3}
                                   << "Zeile 1: keine gültige oder eine doppelte Auftragsnummer";
        QTest::newRow("a number twice")
            << good + "[Nr 3]\nAuftrag=P|B\nStart=2027-01-05\n"
            << QList<OrderId>{3} << "Zeile 6: keine gültige oder eine doppelte Auftragsnummer";
        // What is missing has no line of its own, so the problem names the section's first line.
        QTest::newRow("no first day")
            << "[Nr 4]\nAuftrag=P|B\nDauer=2\n" + good << QList<OrderId>{3}
            << "Zeile 1: Dem archivierten Auftrag fehlen Name oder Start";
        // Only the line is refused; the order itself is still read, without that progress.
        QTest::newRow("progress past 100") << good + "Fertig=140\n"
                                           << QList<OrderId>{3} << "Zeile 6: „Fertig=140“";
        QTest::newRow("a line of nothing known") << good + "Quatsch\n"
                                                 << QList<OrderId>{3} << "Zeile 6: „Quatsch“";
    }
    void damagedEntries() {
        QFETCH(QByteArray, text);
        QFETCH(QList<OrderId>, read);
        QFETCH(QString, problem);
        QStringList problems;
        const OrderArchive archive = ArchiveFile::read(text, &problems);
        QList<OrderId> ids;
        for (const ArchivedOrder& entry : archive)
            ids << entry.order.id;
        QCOMPARE(ids, read);
        // Exactly one, so a fault must not set off further reports in the lines after it.
        QCOMPARE(problems.size(), 1);
        // Only the beginning is compared, which leaves the rest of the message free to change.
        QVERIFY2(problems.first().startsWith(problem), qPrintable(problems.first()));
    }

    // Archived: the row is free, the archive holds the order; a restart
    // finds both; undo gives back ORDERS.TXT and AUFTRAEGE.INI byte for
    // byte, redo the files after the step; the order brought back stands in
    // its row again, ORDERS.TXT as at first.
    void archiveRoundTripAndUndo() {
        writePlan();
        const Files first = files();
        QVERIFY(first.archive.isEmpty()); // no archive yet, no file
        const QByteArray firstOrders = first.orders;
        {
            // The block ends the first store and its history, so what is checked after it can come
            // only from the files.
            std::unique_ptr<PlanStore> store = load();
            PlanHistory history(*store);
            ArchiveOrdersCommand archive(store->document().orderId(2), Today);
            m_messages.show(history.run(archive));
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.errors.join(u'\n')));
            // One undoable step, although it writes three files.
            QCOMPARE(history.stack().count(), 1);
            QVERIFY(store->table().isFreeRow(2));
        }
        const Files archived = files();
        QVERIFY(archived.orders != first.orders);
        // The start is the base date plus 6 days, and the last line is the store's Today. Progress
        // and due date come from the command in writePlan().
        QVERIFY(archived.archive.contains("[Nr 2]\nAuftrag=Presse|Zwei\nStart=2027-03-07\nDauer=4\n"
                                          "Farbe=255\nFertig=100\nLiefertermin=2027-03-12\n"
                                          "Archiviert=2027-03-20\n"));
        // The order's details have moved to the archive and must not stay behind in both files.
        QVERIFY(!archived.info.contains("[Nr 2]"));

        std::unique_ptr<PlanStore> store = load();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(store->document().archive().size(), 1);
        QCOMPARE(store->document().archive().first().order.id, 2);
        // Freeing row 2 renumbers nothing: the order in row 3 is still number 3, and the next new
        // one gets 4, so 2 is not given out again while the archive holds it.
        QCOMPARE(store->document().orderId(3), 3);
        QCOMPARE(store->document().nextOrderId(), 4);

        PlanHistory history(*store);
        // Order 3 was never marked as done. The refusal must leave no trace: one error, nothing on
        // the undo stack, the files unchanged.
        ArchiveOrdersCommand again(store->document().orderId(3), Today);
        m_messages.show(history.run(again)); // not done: refused, no step
        QCOMPARE(m_messages.errors.size(), 1);
        QCOMPARE(history.stack().count(), 0);
        QCOMPARE(files(), archived);
        // Drops the expected refusal, so the checks for silence below see only new messages.
        m_messages.clear();

        // Takes the order's number, not its place in the archive, which holds a single entry here.
        RestoreArchivedCommand restore(2);
        m_messages.show(history.run(restore));
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(restore.row(), 2);
        QCOMPARE(store->document().orderId(2), 2);
        QCOMPARE(readBytes(path(QStringLiteral("ORDERS.TXT"))), firstOrders);
        QCOMPARE(readBytes(path(OrderInfo::fileName())), first.info);
        // The archive file stays once it has been made: without entries it has the content of an
        // empty archive, unlike at the start, when there was no file.
        const QByteArray emptyArchive = ArchiveFile::content({});
        QCOMPARE(readBytes(path(ArchiveFile::fileName())), emptyArchive);

        // Undoes the restoring only, so the files are again as after the archive step. That step
        // was run in the earlier history and cannot be reached from this one.
        m_messages.show(history.undo());
        QCOMPARE(files(), archived);
        m_messages.show(history.redo());
        QCOMPARE(files(), (Files{first.orders, first.info, emptyArchive}));
        QVERIFY(m_messages.isEmpty());
    }

    // Undoing the archive step itself gives back the files as before it.
    void undoOfTheArchiveStep() {
        writePlan();
        const Files before = files();
        std::unique_ptr<PlanStore> store = load();
        PlanHistory history(*store);
        // Without an order number the command takes the orders that are done, here one of three.
        ArchiveOrdersCommand all(Today);
        m_messages.show(history.run(all));
        QCOMPARE(all.archived().size(), 1);
        const Files after = files();
        m_messages.show(history.undo());
        // Compared file by file because the archive differs from `before`: there was none then,
        // and undo leaves one without entries.
        QCOMPARE(files().orders, before.orders);
        QCOMPARE(files().info, before.info);
        QCOMPARE(files().archive, ArchiveFile::content({}));
        QVERIFY(store->document().archive().isEmpty());
        m_messages.show(history.redo());
        QCOMPARE(files(), after);
        QVERIFY(m_messages.isEmpty());
    }

    // A damaged archive is kept aside and told; what could be read stays.
    void damagedFileIsKeptAside() {
        writePlan();
        // The sixth line is the damage; the section above it is whole and has to survive.
        QVERIFY(writeBytes(path(ArchiveFile::fileName()),
                           "[Nr 7]\nAuftrag=A|Alt\nStart=2026-01-05\nDauer=3\nFarbe=255\n"
                           "Quatsch\n"));
        std::unique_ptr<PlanStore> store = load();
        // A notice, not an error: the plan still opens.
        QCOMPARE(m_messages.notices.size(), 1);
        QVERIFY2(m_messages.notices.first().contains(QStringLiteral("fehlt im Archiv")),
                 qPrintable(m_messages.notices.first()));
        QCOMPARE(store->document().archive().size(), 1);
        // The plan's own numbers end at 3, so this holds only if archived numbers count too.
        // Otherwise a new order could later get the number of an archived one.
        QVERIFY(store->document().nextOrderId() > 7);
        QCOMPARE(entriesOf(m_dir.path()).filter(QStringLiteral("ARCHIV.INI.bak-")).size(), 1);
    }
};

// Sets up a QCoreApplication, so the tests run without a display. The include after it is needed
// because the Q_OBJECT class stands in this .cpp file.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
