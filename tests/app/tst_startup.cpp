// The start-up sequence of the real window, from the files it finds.
#include "gridcells.h"
#include "windowfixture.h"

#include "paintcounter.h"
#include "paintsettle.h"

#include "ordercolorbox.h"
#include "orderlabel.h"
#include "plangrid.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

using namespace korvelund;
using namespace korvelund::test;

// Most tests lay files into the fixture's folder, call start() and then compare the table, the
// controls and the files' bytes. The files have to be written before start(), which reads them.
class TestStartUp : public QObject {
    Q_OBJECT

    struct Sample {
        QString group;
        QString name;
        // Days from today to the first day, negative for an order already begun.
        int offset;
        // Days counted with the first one: offset -4 and duration 11 cover the days -4 to +6.
        int duration;
        // The text held by the day cells of the order's bar.
        QByteArray code;
    };
    // The list's order is the row order, sample i in row i + 1. Within a group an order starts
    // right after the one before it ends: -4 + 11 = 7, 7 + 12 = 19, and 4 + 26 = 30.
    const QList<Sample> m_samples{
        {QStringLiteral("Maschine 1"), QStringLiteral("Schlumpfrümpfe"), -4, 11, "0"},
        {QStringLiteral("Maschine 1"), QStringLiteral("Schlumpfarme"), 7, 12, "128"},
        {QStringLiteral("Maschine 1"), QStringLiteral("Schlumpfbeine"), 19, 4, "32768"},
        {QStringLiteral("Maschine 2"), QStringLiteral("Schlumpfhäuser"), 4, 26, "32896"},
        {QStringLiteral("Maschine 2"), QStringLiteral("Schlumpfmützen"), 30, 4, "8388608"},
        {QStringLiteral("Maschine 3"), QStringLiteral("Schlumpfbrillen"), -14, 36, "8388736"},
    };

    // Rows 1 to 6 hold the samples, each as a bar at the columns of its dates.
    void verifySamples(WindowFixture& f) {
        // The expected columns come from the store's base date, so this check holds for any base
        // date that leaves the samples inside the plan. Callers check the base date itself.
        const DateText dates;
        const QDate today = f.today();
        for (int i = 0; i < m_samples.size(); ++i) {
            const Sample& sample = m_samples[i];
            const int row = i + 1;
            const QDate start = today.addDays(sample.offset);
            QCOMPARE(f.table().cell(0, row),
                     buildOrderLabel(sample.group, sample.name, start, sample.duration, dates));
            // With the base date 16 days before today, the first sample (offset -4) starts in
            // column 12 and its 11 days fill columns 12 to 22; column 23 must be empty again.
            const int first = dayColumn(f.store->baseDate(), start);
            for (int col = 1; col < f.table().colCount(); ++col) {
                const bool inside = col >= first && col < first + sample.duration;
                QCOMPARE(f.table().cell(col, row), inside ? sample.code : QByteArray());
            }
        }
        for (int row = 7; row < f.table().rowCount(); ++row)
            QVERIFY(f.table().isFreeRow(row));
    }

    // The cursor stands on day column 1 while the first order's bar starts further right, so the
    // fields must be filled from the cursor's row, not from the day under it.
    void verifyCursorOnFirstOrder(WindowFixture& f) {
        WindowControls& w = *f.controls;
        QCOMPARE(f.grid().currentCell().x(), 1);
        QCOMPARE(f.grid().currentCell().y(), 1);
        QCOMPARE(w.edtOrderKind->text(), QStringLiteral("Maschine 1"));
        QCOMPARE(w.edtOrderName->text(), QStringLiteral("Schlumpfrümpfe"));
        QCOMPARE(w.dtpOrderStart->date(), f.today().addDays(-4));
        QCOMPARE(w.edtOrderDuration->text(), QStringLiteral("11"));
        QCOMPARE(w.cbxOrderColor->currentIndex(), 0);
        // Column 1 is the day after the base date. Just the beginning is compared, as more text
        // may follow the date.
        QVERIFY(
            w.edtShowDateCur->text().startsWith(DateText().toText(f.store->baseDate().addDays(1))));
    }

private Q_SLOTS:
    void firstStartSeedsSamplesNearToday() {
        WindowFixture f;
        f.start();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.errors.join(u'\n')));
        // The earliest sample starts 14 days before today; a base date 16 days back puts it in
        // column 2.
        QCOMPARE(f.store->baseDate(), f.today().addDays(-16));
        verifySamples(f);
        // The whole file is compared, so a further section written at the first start would fail
        // here.
        QCOMPARE(f.settingsBytes(), QByteArray("[StartDateSTR]\nValue=") +
                                        DateText().toText(f.today().addDays(-16)).toUtf8() +
                                        QByteArray("\n"));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        verifyCursorOnFirstOrder(f);
        QTRY_VERIFY(f.grid().hasFocus());
    }

    void theStoresClockIsTheWindowsToday() {
        // One home for today: the samples, the base date and the grid's
        // marker all follow the clock given to the store.
        WindowFixture f;
        // A fixed day far from the real one shows any part that asks the system clock instead. The
        // base date becomes 12 February, and the samples run over the end of the month.
        const QDate day(2031, 2, 28);
        f.start([day] { return day; });
        QCOMPARE(f.today(), day);
        QCOMPARE(f.store->baseDate(), day.addDays(-16));
        QCOMPARE(f.grid().baseDate(), day.addDays(-16));
        QCOMPARE(f.grid().today(), day);
        verifySamples(f);
        verifyCursorOnFirstOrder(f);
    }

    void firstStartRollsAnOldBaseDate() {
        // A base date 100 days back leaves the samples inside the plan; the
        // roll then brings the sixth sample's first day to column 2.
        WindowFixture f;
        // The sixth sample first falls in column 100 - 14 = 86; rolling by 84 days brings it to
        // column 2 and the base date to 16 days before today.
        f.writeFile(f.settingsPath(),
                    "[StartDateSTR]\nValue=" + DateText().toText(f.today().addDays(-100)).toUtf8() +
                        "\n");
        f.start();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.store->baseDate(), f.today().addDays(-16));
        verifySamples(f);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QVERIFY(f.settingsBytes().contains(DateText().toText(f.today().addDays(-16)).toUtf8()));
    }

    void existingEmptyOrdersFileSeedsNothing() {
        // An empty orders file is what is left of a plan, not a first start:
        // no samples; it is kept aside and the user is told.
        WindowFixture f;
        // The file exists with no bytes in it, which must be told apart from a missing file.
        f.writeFile(f.ordersPath(), QByteArray());
        f.start();
        QCOMPARE(f.messages.errors.size(), 1);
        const QStringList copies = keptCopiesOf(f.folder(), QStringLiteral("ORDERS.TXT"));
        QCOMPARE(copies.size(), 1);
        QVERIFY2(f.messages.errors.first().contains(QStringLiteral("Die Datei ist leer.")),
                 qPrintable(f.messages.errors.first()));
        QVERIFY2(f.messages.errors.first().contains(copies.first()),
                 qPrintable(f.messages.errors.first()));
        // Once the file has been kept aside, the plan is open for editing, unlike the files in
        // fileThatCannotBeTakenOpensReadOnly().
        QVERIFY(!f.store->isReadOnly());
        // A row has 730 cells: the label in column 0 and 729 days.
        for (int row = 1; row < f.table().rowCount(); ++row)
            QVERIFY(f.table().rowCells(row) == std::vector<QByteArray>(730));
        QCOMPARE(f.grid().currentCell().x(), 1);
        QCOMPARE(f.grid().currentCell().y(), 1);
    }

    void savedOrdersAreLoadedAndRolled() {
        // An order saved 10 days ago at column 20: the plan rolls until it
        // reaches column 2, and the order keeps its dates.
        WindowFixture f;
        const QDate base = f.today().addDays(-40);
        f.writeFile(f.settingsPath(),
                    "[StartDateSTR]\nValue=" + DateText().toText(base).toUtf8() + "\n");
        // The five cells 20 to 24 make a duration of 5. The label's "(x)" is no date range, so the
        // order's dates must come from the cells.
        PlanTable saved;
        saved.setCell(0, 1, "Presse|Deckel (x)");
        for (int col = 20; col < 25; ++col)
            saved.setCell(col, 1, "255");
        f.writeFile(f.ordersPath(), ordersFileContent(saved));
        f.start();
        // From column 20 to column 2 is a roll of 18 days. The bar moves to columns 2 to 6, and
        // its first day stays the same: base + 20 is (base + 18) + 2.
        QCOMPARE(f.store->baseDate(), base.addDays(18));
        QCOMPARE(f.table().cell(0, 1), QByteArray("Presse|Deckel (x)"));
        QCOMPARE(f.table().cell(1, 1), QByteArray());
        QCOMPARE(f.table().cell(2, 1), QByteArray("255"));
        QCOMPARE(f.table().cell(6, 1), QByteArray("255"));
        QCOMPARE(f.table().cell(7, 1), QByteArray());
        QCOMPARE(f.controls->edtOrderName->text(), QStringLiteral("Deckel"));
        QCOMPARE(f.controls->edtOrderDuration->text(), QStringLiteral("5"));
        // The rolled plan has to be in the file as well; the old columns together with the new
        // base date would shift the order by 18 days.
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
    }

    void storedCellWidth_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("width");
        // What the settings file holds after the start: a clamped number is written back, while
        // text that is no number stays as it was and the grid uses 8.
        QTest::addColumn<QByteArray>("storedAfter");
        QTest::newRow("12") << QByteArray("12") << "12" << 12 << QByteArray("12");
        QTest::newRow("30 is clamped") << QByteArray("30") << "24" << 24 << QByteArray("24");
        QTest::newRow("0 is clamped") << QByteArray("0") << "1" << 1 << QByteArray("1");
        QTest::newRow("not a number") << QByteArray("abc") << "8" << 8 << QByteArray("abc");
    }
    void storedCellWidth() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, field);
        QFETCH(int, width);
        QFETCH(QByteArray, storedAfter);
        WindowFixture f;
        f.writeFile(f.ordersPath(), ordersFileContent(PlanTable())); // no samples
        f.writeFile(f.settingsPath(), "[GridCellSize]\nValue=" + stored + "\n");
        f.start();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.controls->edtGridSize->text(), field);
        QCOMPARE(f.grid().dayColumnWidth(), width);
        QCOMPARE(f.grid().horizontalHeader()->sectionSize(100), width);
        QVERIFY(f.settingsBytes().contains("Value=" + storedAfter + "\n"));
    }

    // A plan whose first order began long before today: the roll keeps the
    // base date, so only scrolling brings today into view.
    void opensWithTodayInView_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("2 px") << 2;
        QTest::newRow("8 px") << 8;
        QTest::newRow("24 px") << 24;
    }
    void opensWithTodayInView() {
        QFETCH(int, width);
        WindowFixture f;
        // Today is day column 600, so even at 2 px a day 1198 px lie before it. The order already
        // starts in column 2, which leaves the roll nothing to do.
        const QDate base = f.today().addDays(-600);
        f.writeFile(f.settingsPath(), "[StartDateSTR]\nValue=" + DateText().toText(base).toUtf8() +
                                          "\n[GridCellSize]\nValue=" + QByteArray::number(width) +
                                          "\n");
        PlanTable saved;
        saved.setCell(0, 1, "Presse|Rahmen (x)");
        for (int col = 2; col < 12; ++col)
            saved.setCell(col, 1, "255");
        f.writeFile(f.ordersPath(), ordersFileContent(saved));
        f.start();
        QCOMPARE(f.store->baseDate(), base);
        QCOMPARE(f.grid().dayColumnWidth(), width);
        // Scrolling to today must not take the cursor along; it stays in the first column.
        QCOMPARE(f.grid().currentCell().x(), 1);
        QVERIFY(f.grid().horizontalScrollBar()->value() > 0);
        QVERIFY(f.grid().isTodayVisible());
    }

    // The sequence runs before the first paint: the grid's first full paint
    // already shows the stored plan, and it is the only one until idle.
    void theFirstPaintShowsTheLoadedPlan() {
        // The store and the window are built here instead of by start(), so that the counter is in
        // place before the window is shown. The fixture lends its folder and messages.
        WindowFixture f;
        const QByteArray label = "Maschine 2|Welle (01.12.2026 - 03.12.2026)";
        // The label and 729 tabs make the 730 cells of a row, all days empty.
        f.writeFile(f.ordersPath(), label + QByteArray(729, '\t') + "\r\n");
        // Declared before the window, which refers to it, so that it is destroyed after it.
        PlanStore store(f.folder());
        MainWindow window(store, f.messages);
        QSignalSpy started(&window, &MainWindow::startUpFinished);
        auto* grid = window.findChild<PlanGrid*>(QStringLiteral("stgClient"));
        QVERIFY(grid);
        PaintCounter paints(grid->viewport());
        QByteArray firstPaintLabel = "(not painted)";
        // Reads the store at the moment of the first full paint; a plan loaded later would leave
        // another text here than the label.
        paints.onFullPaint = [&] {
            if (paints.fullPaints == 1)
                firstPaintLabel = store.table().cell(0, 1);
        };
        window.resize(1200, 700);
        window.show();
        // wait() looks for a signal sent from now on, so start-up has to finish in the event loop,
        // after show() has returned.
        QVERIFY(started.wait(2000));
        QVERIFY(waitForPaintsToSettle());
        QCOMPARE(firstPaintLabel, label);
        QCOMPARE(paints.fullPaints, 1);
    }

    // After start-up a change of one order repaints its row in the grid.
    void aChangedRowIsRepaintedAfterStartUp() {
        WindowFixture f;
        f.start();
        // Paints still pending from start-up must be over before the counter is set, or they could
        // pass for the repaint of the changed row.
        QVERIFY(waitForPaintsToSettle());
        PaintCounter spy(f.grid().viewport());
        // Column 3 is empty at first, since the first sample's bar starts in column 12, so the
        // cell really changes.
        f.store->document().changeRow(1, [](PlanTable& table) { table.setCell(3, 1, "255"); });
        const QRect cell = cellRect(f.grid(), 3, 1);
        // The cell's rectangle is in the grid's coordinates and the painted region in the
        // viewport's, hence the mapping.
        QTRY_VERIFY(spy.regionOf(f.grid().viewport())
                        .contains(f.grid().viewport()->mapFrom(&f.grid(), cell.center())));
    }

    void laterPaintsRunNothing() {
        WindowFixture f;
        f.start();
        // The missing file serves as a probe: a save set off by a later paint would bring it back.
        QFile::remove(f.ordersPath());
        const QByteArray settings = f.settingsBytes();
        f.window->resize(f.window->width() + 10, f.window->height());
        f.window->repaint();
        QVERIFY(waitForPaintsToSettle());
        QVERIFY(!QFileInfo::exists(f.ordersPath()));
        QCOMPARE(f.settingsBytes(), settings);
    }

    void labelColumnFitsTheWidestLabel() {
        WindowFixture f;
        f.start();
        int widest = 0;
        for (int row = 1; row < f.table().rowCount(); ++row)
            widest = std::max(widest, f.grid().textWidth(f.table().cell(0, row)));
        // Makes sure that real labels were measured; with an empty plan the comparison below would
        // say little.
        QVERIFY(widest > 100);
        QCOMPARE(f.grid().labelColumnWidth(), widest + 8);
    }

    // A file the plan cannot take (a FIFO, text that is no plan, settings
    // that cannot be read) is never written: the window shows what it can,
    // read-only, and says why once.
    void fileThatCannotBeTakenOpensReadOnly_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("orders file a FIFO") << QStringLiteral("orders fifo");
        QTest::newRow("orders file no plan") << QStringLiteral("no plan");
        QTest::newRow("settings a FIFO") << QStringLiteral("settings fifo");
    }
    void fileThatCannotBeTakenOpensReadOnly() {
        QFETCH(QString, damage);
        WindowFixture f;
        // A FIFO cannot be created in a folder that does not exist yet.
        QDir().mkpath(f.folder());
        PlanTable saved;
        saved.setCell(0, 1, "Presse|Rahmen (x)");
        // An order in column 20 with a base date in 2020 would normally be rolled and saved, so
        // the unchanged files below show that the roll was held back.
        saved.setCell(20, 1, "255");
        if (damage == u"orders fifo")
            QVERIFY(makeFifo(f.ordersPath()));
        else if (damage == u"no plan")
            f.writeFile(f.ordersPath(), "root:x:0:0:root:/root:/bin/bash\n");
        else
            f.writeFile(f.ordersPath(), ordersFileContent(saved));
        if (damage == u"settings fifo")
            QVERIFY(makeFifo(f.settingsPath()));
        else
            f.writeFile(f.settingsPath(), "[StartDateSTR]\nValue=01.01.2020\n");
        // Taken before the start, so a kept copy, a new settings file or a leftover temporary file
        // would show up as a difference.
        const QStringList listing = entriesOf(f.folder());
        // Reading a FIFO would wait for a writer, so its content is neither read here nor compared
        // at the end.
        const QByteArray ordersBefore = damage == u"orders fifo" ? QByteArray() : f.ordersBytes();

        WindowControls& w = f.start();
        QVERIFY(f.store->isReadOnly());
        QCOMPARE(f.messages.errors.size(), 1);
        QVERIFY2(f.messages.errors.first().contains(QStringLiteral("nur zum Lesen geöffnet")),
                 qPrintable(f.messages.errors.first()));
        QVERIFY2(w.windowTitle().endsWith(QStringLiteral(" – nur lesen")),
                 qPrintable(w.windowTitle()));
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w.btnNewOrder, w.btnDelOrder, w.btnSortByStart, w.edtOrderName, w.dtpOrderStart})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        // No samples, no roll, nothing written.
        QVERIFY(!f.table().cell(0, 1).contains("Schlumpf"));
        QCOMPARE(entriesOf(f.folder()), listing);
        if (damage != u"orders fifo")
            QCOMPARE(f.ordersBytes(), ordersBefore);
    }

    // A start's message box stands over the plan as it opens: the labels
    // fitted, the fields showing the first order.
    void messagesComeOverTheOpenedPlan() {
        WindowFixture f;
        QByteArray content;
        // 55 lines are more than the plan has rows for, which is what brings up the message.
        for (int line = 1; line <= 55; ++line)
            content += "G|Zeile " + QByteArray::number(line) + QByteArray(729, '\t') + "\r\n";
        f.writeFile(f.ordersPath(), content);
        int labelWidthBehind = -1;
        QString nameBehind;
        // Runs inside start(), while the message is up and before w exists, so the widgets are
        // looked up through the window.
        f.messages.whenShown = [&] {
            labelWidthBehind = f.window->findChild<PlanGrid*>()->columnWidth(0);
            nameBehind = f.window->findChild<QLineEdit*>(QStringLiteral("edtOrderName"))->text();
        };
        WindowControls& w = f.start();
        QCOMPARE(f.messages.errors.size(), 1);
        QCOMPARE(nameBehind, QStringLiteral("Zeile 1"));
        QCOMPARE(nameBehind, w.edtOrderName->text());
        QCOMPARE(labelWidthBehind, f.grid().columnWidth(0));
        // Equal widths alone could mean that the column was never fitted; it must also be wider
        // than the header's minimum.
        QVERIFY(labelWidthBehind > f.grid().horizontalHeader()->minimumSectionSize());
    }

    void unreadableOrdersFileIsKeptAside() {
        // More lines than order rows: what fits is loaded, the original is
        // copied aside before the first save overwrites it.
        WindowFixture f;
        QByteArray content;
        for (int line = 1; line <= 55; ++line)
            content += "G|Zeile " + QByteArray::number(line) + QByteArray(729, '\t') + "\r\n";
        f.writeFile(f.ordersPath(), content);
        f.start();
        QCOMPARE(f.messages.errors.size(), 1);
        QCOMPARE(f.table().cell(0, 49), QByteArray("G|Zeile 49"));
        const QStringList copies = keptCopiesOf(f.folder(), QStringLiteral("ORDERS.TXT"));
        QCOMPARE(copies.size(), 1);
        // Byte for byte, so the copy also holds the lines from 50 on, which found no row in the
        // plan.
        QCOMPARE(readBytes(f.folder() + u'/' + copies.first()), content);
        QVERIFY(f.messages.errors.first().contains(copies.first()));
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
