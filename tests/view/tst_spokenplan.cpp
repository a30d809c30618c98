// What a screen reader finds in the plan grid: each day cell named by its
// day and what is on it, the date row's columns by their dates, the labels
// by their text, and a focus event with the cell's name at each cursor move.
// The names are made when asked for, never for the whole plan.
#include "accessibilityrecorder.h"
#include "gridfixture.h"
#include "plandocument.h"
#include "workcalendar.h"

#include <QTest>

#include <memory>

using namespace korvelund;
using korvelund::test::AccessibilityRecorder;
using korvelund::test::GridFixture;

namespace {

// Base 01.03.2021, a Monday, in Berlin: Monday 8 March (column 7) is
// Internationaler Frauentag and the workshop is closed that day (no text);
// "Inventur" on the 10th and 11th (columns 9, 10), "Wartung" on the 11th
// and 12th (columns 10, 11). Today is Thursday 11 March (column 10).
CalendarSettings berlin() {
    CalendarSettings settings;
    settings.state = FederalState::BE;
    settings.closures = {
        {QDate(2021, 3, 10), QDate(2021, 3, 11), QStringLiteral("Inventur")},
        {QDate(2021, 3, 8), QDate(2021, 3, 8), QString()},
        {QDate(2021, 3, 11), QDate(2021, 3, 12), QStringLiteral("Wartung")},
    };
    return settings;
}

// Row 2: Gehäuse links, Tuesday 2 to Saturday 6 March (columns 1 to 5);
// row 3: Gehäuse rechts of the same group on columns 4 to 6 (clashing on 4
// and 5); both ended before today undone, so both are late; row 4: Deckel
// on columns 14 to 16, 40 % done, due Friday 19 March; row 6: a bar without
// a label on column 8.
void fill(GridFixture& plan) {
    const auto order = [&](int row, const QByteArray& label, int first, int last) {
        plan.table.setCell(0, row, label);
        for (int col = first; col <= last; ++col)
            plan.table.setCell(col, row, "255");
    };
    order(2, "Presse|Gehäuse links (02.03.2021 - 07.03.2021)", 1, 5);
    order(3, "Presse|Gehäuse rechts (05.03.2021 - 08.03.2021)", 4, 6);
    order(4, "Fräse|Deckel (15.03.2021 - 18.03.2021)", 14, 16);
    order(6, QByteArray(), 8, 8);
    plan.apply();
    PlanDocument& document = plan.store.document();
    OrderAttributes deckel;
    deckel.progress = 40;
    deckel.dueDate = QDate(2021, 3, 19);
    document.setAttributes(document.orderId(4), deckel);
}

// What is said of rows 2 and 3: late, for the reason the tool tip gives.
const QString LinksLate =
    QStringLiteral(", verspätet: Letzter Tag 06.03.2021 vorbei, erst 0 % fertig");
const QString RechtsLate =
    QStringLiteral(", verspätet: Letzter Tag 07.03.2021 vorbei, erst 0 % fertig");

QAccessibleInterface* cellOf(PlanGrid& grid, int col, int row) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    return table && table->tableInterface() ? table->tableInterface()->cellAt(row - 1, col - 1)
                                            : nullptr;
}

// The name a screen reader reads for plan cell (col, row); row 0 is the date
// row and column 0 the labels, reached as a cell's headers.
QString spoken(PlanGrid& grid, int col, int row, QAccessible::Text text = QAccessible::Name) {
    QAccessibleInterface* cell = cellOf(grid, std::max(col, 1), std::max(row, 1));
    if (!cell)
        return QStringLiteral("<no cell>");
    if (row == 0 || col == 0) {
        const QList<QAccessibleInterface*> headers =
            row == 0 ? cell->tableCellInterface()->columnHeaderCells()
                     : cell->tableCellInterface()->rowHeaderCells();
        const QString spokenText =
            headers.size() == 1 ? headers.first()->text(text) : QStringLiteral("<no header>");
        // Qt makes a header cell's interface afresh for each such question
        // and leaves it to the one who asked.
        for (QAccessibleInterface* header : headers)
            QAccessible::deleteAccessibleInterface(
                QAccessible::registerAccessibleInterface(header));
        return spokenText;
    }
    return cell->text(text);
}

// A model that counts the texts it is asked for screen readers.
class CountingModel : public PlanModel {
public:
    using PlanModel::PlanModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::AccessibleTextRole || role == Qt::AccessibleDescriptionRole)
            ++asked;
        return PlanModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::AccessibleTextRole || role == Qt::AccessibleDescriptionRole)
            ++asked;
        return PlanModel::headerData(section, orientation, role);
    }
    mutable int asked = 0;
};

} // namespace

class TestSpokenPlan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void names_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("name");
        QTest::newRow("a bar's day")
            << QPoint(2, 2) << "Mi. 03.03.2021, Presse: Gehäuse links, Tag 2 von 5" + LinksLate;
        QTest::newRow("a bar's last day on a weekend")
            << QPoint(5, 2)
            << "Sa. 06.03.2021, Presse: Gehäuse links, Tag 5 von 5, "
               "Überschneidung mit Gehäuse rechts" +
                   LinksLate;
        QTest::newRow("a clash") << QPoint(4, 3)
                                 << "Fr. 05.03.2021, Presse: Gehäuse rechts, Tag 1 von 3, "
                                    "Überschneidung mit Gehäuse links" +
                                        RechtsLate;
        QTest::newRow("a free day") << QPoint(12, 2) << "Sa. 13.03.2021, frei";
        QTest::newRow("a holiday, closed") << QPoint(7, 5)
                                           << "Mo. 08.03.2021, frei, Feiertag: Internationaler "
                                              "Frauentag, Betriebsruhe";
        QTest::newRow("a closure")
            << QPoint(9, 5) << "Mi. 10.03.2021, frei, Betriebsruhe: Inventur";
        QTest::newRow("today in two closures")
            << QPoint(10, 5) << "Do. 11.03.2021, heute, frei, Betriebsruhe: Inventur, Wartung";
        QTest::newRow("progress and due date") << QPoint(15, 4)
                                               << "Di. 16.03.2021, Fräse: Deckel, Tag 2 von 3, 40 "
                                                  "% fertig, Liefertermin Fr. 19.03.2021";
        QTest::newRow("a bar without a label")
            << QPoint(8, 6) << "Di. 09.03.2021, Zeile 6, Tag 1 von 1";
        QTest::newRow("a free row's day") << QPoint(1, 10) << "Di. 02.03.2021, frei";
        QTest::newRow("date row: the holiday")
            << QPoint(7, 0) << "Mo. 08.03.2021, Feiertag: Internationaler Frauentag, Betriebsruhe";
        QTest::newRow("date row: today")
            << QPoint(10, 0) << "Do. 11.03.2021, heute, Betriebsruhe: Inventur, Wartung";
        QTest::newRow("date row: a working day") << QPoint(15, 0) << "Di. 16.03.2021";
        QTest::newRow("label") << QPoint(0, 2) << "Presse|Gehäuse links (02.03.2021 - 07.03.2021)";
        QTest::newRow("a free row's label") << QPoint(0, 7) << "frei";
    }
    void names() {
        QFETCH(QPoint, cell);
        QFETCH(QString, name);
        GridFixture plan;
        fill(plan);
        const WorkCalendar calendar =
            WorkCalendar::forPlan(berlin(), plan.base(), GridFixture::Cols);
        plan.grid.setWorkCalendar(&calendar);
        QCOMPARE(spoken(plan.grid, cell.x(), cell.y()), name);
        plan.grid.setWorkCalendar(nullptr);
    }

    // The descriptions carry what only the pointer showed: the cursor's day
    // summary and which orders run that day; a label's clashing days.
    void descriptions_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("description");
        QTest::newRow("a bar's day")
            << QPoint(4, 2)
            << "05.03.2021, 1 Tage bis Ende, 2 aktiv; Presse: Gehäuse links, Gehäuse rechts";
        QTest::newRow("a free day")
            << QPoint(12, 2) << "13.03.2021, 7 Tage seit Ende, kein Auftrag aktiv";
        QTest::newRow("date row") << QPoint(8, 0) << "Ohne Gruppe: Zeile 6";
        QTest::newRow("date row, no orders") << QPoint(12, 0) << "Keine Aufträge";
        QTest::newRow("label with clashes")
            << QPoint(0, 3) << "Überschneidungen an 2 Tagen" + RechtsLate;
        QTest::newRow("label with progress")
            << QPoint(0, 4) << "40 % fertig, Liefertermin Fr. 19.03.2021";
        QTest::newRow("free label") << QPoint(0, 9) << "";
    }
    void descriptions() {
        QFETCH(QPoint, cell);
        QFETCH(QString, description);
        GridFixture plan;
        fill(plan);
        QCOMPARE(spoken(plan.grid, cell.x(), cell.y(), QAccessible::Description), description);
    }

    // A late order says why, as its tool tip does: ended before today while
    // not done, or planned past its due date (done or not), or both; on its
    // label and on each day of its bar. The due date's working days past
    // skip the weekend; an order that ends today or on its due date is not late.
    void lateness_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QDate>("dueDate");
        QTest::addColumn<int>("todayColumn");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("ended undone") << QPoint(0, 2) << 0 << QDate() << 10
                                      << "Überschneidungen an 2 Tagen, verspätet: Letzter Tag "
                                         "06.03.2021 vorbei, erst 0 % fertig";
        QTest::newRow("ended partly done")
            << QPoint(0, 2) << 60 << QDate() << 10
            << "Überschneidungen an 2 Tagen, 60 % fertig, verspätet: Letzter Tag 06.03.2021 "
               "vorbei, erst 60 % fertig";
        QTest::newRow("ended done")
            << QPoint(0, 2) << 100 << QDate() << 10 << "Überschneidungen an 2 Tagen, 100 % fertig";
        QTest::newRow("ends today") << QPoint(0, 4) << 40 << QDate() << 16 << "40 % fertig";
        QTest::newRow("due on its last day") << QPoint(0, 4) << 40 << QDate(2021, 3, 17) << 10
                                             << "40 % fertig, Liefertermin Mi. 17.03.2021";
        QTest::newRow("past its due date")
            << QPoint(0, 4) << 40 << QDate(2021, 3, 16) << 10
            << "40 % fertig, Liefertermin Di. 16.03.2021, verspätet: Liefertermin 16.03.2021 um 1 "
               "Arbeitstag überschritten";
        QTest::newRow("past its due date, done")
            << QPoint(0, 4) << 100 << QDate(2021, 3, 16) << 10
            << "100 % fertig, Liefertermin Di. 16.03.2021, verspätet: Liefertermin 16.03.2021 um "
               "1 Arbeitstag überschritten";
        QTest::newRow("due before the weekend")
            << QPoint(0, 4) << 40 << QDate(2021, 3, 12) << 10
            << "40 % fertig, Liefertermin Fr. 12.03.2021, verspätet: Liefertermin 12.03.2021 um 3 "
               "Arbeitstage überschritten";
        QTest::newRow("both reasons")
            << QPoint(0, 4) << 40 << QDate(2021, 3, 16) << 17
            << "40 % fertig, Liefertermin Di. 16.03.2021, verspätet: Liefertermin 16.03.2021 um 1 "
               "Arbeitstag überschritten; Letzter Tag 17.03.2021 vorbei, erst 40 % fertig";
        QTest::newRow("on its bar")
            << QPoint(14, 4) << 40 << QDate(2021, 3, 16) << 10
            << "Mo. 15.03.2021, Fräse: Deckel, Tag 1 von 3, 40 % fertig, Liefertermin Di. "
               "16.03.2021, verspätet: Liefertermin 16.03.2021 um 1 Arbeitstag überschritten";
    }
    void lateness() {
        QFETCH(QPoint, cell);
        QFETCH(int, progress);
        QFETCH(QDate, dueDate);
        QFETCH(int, todayColumn);
        QFETCH(QString, spoken);
        GridFixture plan;
        fill(plan);
        plan.setTodayColumn(todayColumn);
        PlanDocument& document = plan.store.document();
        OrderAttributes attributes;
        attributes.progress = progress;
        attributes.dueDate = dueDate;
        document.setAttributes(document.orderId(cell.y()), attributes);
        const QAccessible::Text text = cell.x() == 0 ? QAccessible::Description : QAccessible::Name;
        QCOMPARE(::spoken(plan.grid, cell.x(), cell.y(), text), spoken);
    }

    // A machine's downtime is said in its group's rows only, as it is shaded;
    // an order's links are said with its bar and its label.
    void downtimeAndLinks_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Text>("text");
        QTest::newRow("the press's free day")
            << QPoint(15, 2) << "Di. 16.03.2021, frei, Stillstand Presse: Ölwechsel"
            << QAccessible::Name;
        QTest::newRow("the mill's bar that day")
            << QPoint(15, 4)
            << "Di. 16.03.2021, Fräse: Deckel, Tag 2 von 3, 40 % fertig, Liefertermin Fr. "
               "19.03.2021, Vorgänger: Gehäuse rechts"
            << QAccessible::Name;
        QTest::newRow("the date row that day")
            << QPoint(15, 0) << "Di. 16.03.2021" << QAccessible::Name;
        QTest::newRow("the predecessor's bar")
            << QPoint(6, 3)
            << "So. 07.03.2021, Presse: Gehäuse rechts, Tag 3 von 3" + RechtsLate +
                   ", Nachfolger: Deckel"
            << QAccessible::Name;
        QTest::newRow("the successor's label")
            << QPoint(0, 4) << "40 % fertig, Liefertermin Fr. 19.03.2021, Vorgänger: Gehäuse rechts"
            << QAccessible::Description;
    }
    void downtimeAndLinks() {
        QFETCH(QPoint, cell);
        QFETCH(QString, name);
        QFETCH(QAccessible::Text, text);
        GridFixture plan;
        fill(plan);
        PlanDocument& document = plan.store.document();
        OrderAttributes deckel = document.attributes(document.orderId(4));
        deckel.predecessors = {{document.orderId(3), 0}};
        document.setAttributes(document.orderId(4), deckel);
        CalendarSettings settings = berlin();
        settings.closures.append({QDate(2021, 3, 16), QDate(2021, 3, 16),
                                  QStringLiteral("Ölwechsel"), QStringLiteral("Presse")});
        const WorkCalendar calendar =
            WorkCalendar::forPlan(settings, plan.base(), GridFixture::Cols);
        plan.grid.setWorkCalendar(&calendar);
        QCOMPARE(spoken(plan.grid, cell.x(), cell.y(), text), name);
        plan.grid.setWorkCalendar(nullptr);
    }

    // A change of the plan reaches the names at once: the clash that a new
    // order makes, and the one a removed order takes away.
    void namesFollowTheChanges() {
        GridFixture plan;
        fill(plan);
        QCOMPARE(spoken(plan.grid, 2, 2),
                 QStringLiteral("Mi. 03.03.2021, Presse: Gehäuse links, Tag 2 von 5") + LinksLate);
        plan.store.document().changeRow(5, [](PlanTable& table) {
            table.setCell(0, 5, "Presse|Stanze (03.03.2021 - 04.03.2021)");
            table.setCell(2, 5, "0");
        });
        QCOMPARE(spoken(plan.grid, 2, 2),
                 QStringLiteral("Mi. 03.03.2021, Presse: Gehäuse links, Tag 2 von 5, "
                                "Überschneidung mit Stanze") +
                     LinksLate);
        plan.store.document().removeOrderRow(5);
        QCOMPARE(spoken(plan.grid, 2, 2),
                 QStringLiteral("Mi. 03.03.2021, Presse: Gehäuse links, Tag 2 von 5") + LinksLate);
    }

    // Each cursor move, and the grid taking the focus, tells a screen reader
    // the cell that has the focus now, by its name.
    void focusEventsFollowTheCursor() {
        GridFixture plan;
        fill(plan);
        AccessibilityRecorder recorder;
        plan.grid.setCurrentCell(3, 2);
        plan.grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&plan.grid));
        plan.grid.setFocus();
        QTRY_VERIFY(plan.grid.hasFocus());
        QTRY_VERIFY(!recorder.events(QAccessible::Focus).isEmpty());
        QTRY_COMPARE(recorder.events(QAccessible::Focus).last().name,
                     QStringLiteral("Do. 04.03.2021, Presse: Gehäuse links, Tag 3 von 5") +
                         LinksLate);
        recorder.clear();
        const QList<std::pair<Qt::Key, QString>> moves{
            {Qt::Key_Right, "Fr. 05.03.2021, Presse: Gehäuse links, Tag 4 von 5, "
                            "Überschneidung mit Gehäuse rechts" +
                                LinksLate},
            {Qt::Key_Down, "Fr. 05.03.2021, Presse: Gehäuse rechts, Tag 1 von 3, "
                           "Überschneidung mit Gehäuse links" +
                               RechtsLate},
            {Qt::Key_Down, "Fr. 05.03.2021, frei"},
            {Qt::Key_Left, "Do. 04.03.2021, frei"},
        };
        for (const auto& [key, name] : moves) {
            QTest::keyClick(&plan.grid, key);
            const QList<AccessibilityRecorder::Event> focus = recorder.events(QAccessible::Focus);
            QVERIFY(!focus.isEmpty());
            QCOMPARE(focus.last().object, &plan.grid);
            QCOMPARE(focus.last().role, QAccessible::Cell);
            QCOMPARE(focus.last().name, name);
            recorder.clear();
        }
    }

    // A full plan shown, painted and walked with the cursor: without a
    // screen reader no name is made, with one only the names it reads.
    void namesAreMadeOnlyWhenAskedFor() {
        PlanStore store{QString()};
        PlanTable table(730, 50);
        for (int row = 1; row < 50; ++row) {
            table.setCell(0, row, QStringLiteral("Gruppe %1|Auftrag %1").arg(row % 7).toUtf8());
            for (int col = 1; col < 730; ++col)
                table.setCell(col, row, "255");
        }
        test::showPlan(store.document(), table, QDate(2021, 3, 1));
        CountingModel model(store.document());
        PlanGrid grid;
        grid.setPlanModel(&model);
        grid.resize(1200, 800);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        const auto walk = [&] {
            grid.setCurrentCell(100, 10);
            grid.grab();
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(&grid, Qt::Key_Right);
            QCoreApplication::processEvents();
        };
        walk();
        QCOMPARE(model.asked, 0);
        {
            AccessibilityRecorder recorder;
            walk();
            QVERIFY(recorder.events(QAccessible::Focus).size() > 5);
        }
        // The recorder reads each focused cell's name once (and Qt may look
        // again): a handful, where the plan has 36,000 cells.
        QVERIFY2(model.asked >= 6 && model.asked <= 50, qPrintable(QString::number(model.asked)));
    }
};

QTEST_MAIN(TestSpokenPlan)
#include "tst_spokenplan.moc"
