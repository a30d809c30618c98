// The order numbers beside the plan (AUFTRAEGE.INI): kept across restarts,
// found again after an outside edit of ORDERS.TXT, never in the way of
// ORDERS.TXT and INIFILE.INI, and never replacing what cannot be read.
#include "moverowcommand.h"
#include "orderinfofile.h"
#include "configfolder.h"
#include "ordersfile.h"
#include "ordersorting.h"
#include "planhistory.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "tablefixture.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QDate Base(2026, 12, 1);

QString orderInfoPath(const QString& folder) {
    return QDir(folder).filePath(OrderInfo::fileName());
}

// Label (group|name) → number of every order the store holds.
QMap<QByteArray, OrderId> numbers(const PlanStore& store) {
    QMap<QByteArray, OrderId> result;
    const PlanTable& table = store.table();
    for (int row = 1; row < table.rowCount(); ++row) {
        if (!table.isFreeRow(row))
            result.insert(table.cell(0, row).split(' ').first(), table.orderId(row));
    }
    return result;
}

} // namespace

class TestOrderInfo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordingMessages m_messages;

    // A plan of three orders in the folder, saved, sorted so that the numbers
    // are no longer top down, saved again.
    void writeSortedPlan() {
        WritableStore store(m_dir.path(), German);
        store.setBaseDate(Base);
        store.editTable([](PlanTable& table) {
            table =
                tableOf({"C|Drei@9-12", "A|Eins@3-5", "B|Zwei@1-2"}, PlanTable::DefaultColCount);
        });
        m_messages.show(store.saveOrders());
        m_messages.show(store.storeBaseDate(Base));
        store.document().rearrangeRows(rowsByStart(store.table()));
        m_messages.show(store.save());
        QVERIFY(m_messages.isEmpty());
    }
    std::unique_ptr<PlanStore> load() {
        auto store = std::make_unique<PlanStore>(m_dir.path(), German);
        m_messages.show(store->readSettings());
        m_messages.show(store->loadOrders().outcome);
        return store;
    }

private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        for (const QString& entry : entriesOf(m_dir.path()))
            QFile::remove(m_dir.filePath(entry));
        m_messages.clear();
    }

    // What the file holds reads back as it was written.
    void contentReadsBack() {
        PlanTable table = tableOf({"C|Drei@9-12", "", "A|Eins (x)@3-5"}, 40);
        table.setOrderId(1, 7);
        table.setOrderId(3, 2);
        OrderAttributes known;
        known.progress = 35;
        known.dueDate = QDate(2027, 3, 12);
        known.predecessors = {{2, 0}, {5, 3}};
        const QByteArray text = OrderInfo::content(table, 9, {{7, known}});
        QStringList problems;
        const OrderInfo info = OrderInfo::read(text, &problems);
        QCOMPARE(problems, QStringList());
        QCOMPARE(info.nextOrderId, 9);
        QCOMPARE(info.entries.size(), 2);
        QCOMPARE(info.entries[0].id, 7);
        QCOMPARE(info.entries[0].row, 1);
        QCOMPARE(info.entries[0].label, QByteArray("C|Drei"));
        QCOMPARE(info.entries[0].attributes, known);
        QCOMPARE(info.entries[1].id, 2);
        QCOMPARE(info.entries[1].label, QByteArray("A|Eins"));
        QCOMPARE(info.entries[1].attributes, OrderAttributes());
        QCOMPARE(OrderInfo::content(table, 9, {{7, known}}), text);
    }

    // Lines that cannot be read are named; the rest is taken.
    void damagedLinesAreNamed() {
        QStringList problems;
        const OrderInfo info = OrderInfo::read("[Auftraege]\nNaechsteNr=x\n[Nr 3]\nZeile=2\n"
                                               "Fertig=140\nAuftrag=A|B\n[Nr 3]\nQuatsch\n",
                                               &problems);
        QCOMPARE(problems.size(), 4);
        QCOMPARE(info.entries.size(), 1);
        QCOMPARE(info.entries[0].label, QByteArray("A|B"));
        QCOMPARE(info.entries[0].attributes.progress, 0);
    }

    // A plan whose numbers are top down needs no file: ORDERS.TXT alone gives
    // them. ORDERS.TXT and INIFILE.INI are the same bytes with the file or without.
    void plainNumbersNeedNoFile() {
        WritableStore store(m_dir.path(), German);
        store.setBaseDate(Base);
        store.editTable([](PlanTable& table) {
            table = tableOf({"C|Drei@9-12", "A|Eins@3-5"}, PlanTable::DefaultColCount);
        });
        m_messages.show(store.saveOrders());
        QVERIFY(!QFileInfo::exists(orderInfoPath(m_dir.path())));
        const QByteArray plain = readBytes(store.ordersFilePath());
        store.document().moveRow(1, 2);
        m_messages.show(store.save());
        QVERIFY(QFileInfo::exists(orderInfoPath(m_dir.path())));
        store.document().moveRow(1, 2);
        m_messages.show(store.save());
        QCOMPARE(readBytes(store.ordersFilePath()), plain);
        QVERIFY(m_messages.isEmpty());
    }

    // A restart finds every order under its number again.
    void numbersSurviveARestart() {
        writeSortedPlan();
        const QMap<QByteArray, OrderId> expected{{"C|Drei", 1}, {"A|Eins", 2}, {"B|Zwei", 3}};
        const std::unique_ptr<PlanStore> store = load();
        QCOMPARE(numbers(*store), expected);
        QCOMPARE(store->document().nextOrderId(), 4);
        QVERIFY(m_messages.isEmpty());
    }

    // An edit of ORDERS.TXT elsewhere that keeps an order's group and name
    // keeps its number, wherever the order went and whatever its dates.
    void anOutsideEditKeepingGroupAndNameKeepsTheNumbers() {
        writeSortedPlan();
        PlanTable edited = tableOf({"A|Eins (x)@30-35", "C|Drei (y)@9-12", "B|Zwei@1-2"},
                                   PlanTable::DefaultColCount);
        QVERIFY(writeBytes(ordersFilePath(m_dir.path()), ordersFileContent(edited)));
        const std::unique_ptr<PlanStore> store = load();
        QCOMPARE(numbers(*store),
                 (QMap<QByteArray, OrderId>{{"C|Drei", 1}, {"A|Eins", 2}, {"B|Zwei", 3}}));
        QVERIFY(m_messages.isEmpty());
    }

    // An order that cannot be recognised is told once and gets a new number.
    void anUnknownOrderIsToldOnce() {
        writeSortedPlan();
        const PlanTable edited =
            tableOf({"B|Zwei@1-2", "A|Eins@3-5", "X|Fremd@20-21"}, PlanTable::DefaultColCount);
        QVERIFY(writeBytes(ordersFilePath(m_dir.path()), ordersFileContent(edited)));
        std::unique_ptr<PlanStore> store = load();
        QCOMPARE(m_messages.notices.size(), 1);
        QVERIFY2(m_messages.notices.first().contains(QStringLiteral("„X|Fremd")),
                 qPrintable(m_messages.notices.first()));
        QCOMPARE(numbers(*store).value("X|Fremd"), 4);
        QCOMPARE(numbers(*store).value("A|Eins"), 2);
        // C|Drei is gone: its number stays unused.
        QCOMPARE(store->document().nextOrderId(), 5);
        store.reset();
        m_messages.clear();
        store = load();
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(numbers(*store).value("X|Fremd"), 4);
    }

    // The numbers survive every command of the history and its undo.
    void numbersSurviveCommandsAndUndo() {
        writeSortedPlan();
        std::unique_ptr<PlanStore> store = load();
        const QMap<QByteArray, OrderId> expected = numbers(*store);
        PlanHistory history(*store);
        MoveRowCommand move(3, 1);
        QVERIFY(history.run(move).isEmpty());
        QCOMPARE(numbers(*store), expected);
        QVERIFY(history.undo().isEmpty());
        QCOMPARE(numbers(*store), expected);
        QVERIFY(history.redo().isEmpty());
        store.reset();
        store = load();
        QCOMPARE(numbers(*store), expected);
    }

    // A file there that cannot be read (here a FIFO) is said, never replaced.
    void anUnreadableFileIsNeverReplaced() {
        writeSortedPlan();
        const QString path = orderInfoPath(m_dir.path());
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        std::unique_ptr<PlanStore> store = load();
        QCOMPARE(m_messages.errors.size(), 1);
        store->document().moveRow(1, 3);
        m_messages.show(store->save());
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // A damaged file is kept aside before it is written anew.
    void aDamagedFileIsKeptAside() {
        writeSortedPlan();
        const QString path = orderInfoPath(m_dir.path());
        QByteArray damaged = readBytes(path);
        damaged.replace("Zeile=1", "Zeile=eins");
        QVERIFY(writeBytes(path, damaged));
        const std::unique_ptr<PlanStore> store = load();
        QCOMPARE(m_messages.notices.size(), 1);
        QCOMPARE(numbers(*store).value("A|Eins"), 2);
        const QStringList kept =
            QDir(m_dir.path()).entryList({OrderInfo::fileName() + QStringLiteral(".bak-*")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(m_dir.filePath(kept.first())), damaged);
    }
};

QTEST_GUILESS_MAIN(TestOrderInfo)
#include "tst_orderinfo.moc"
