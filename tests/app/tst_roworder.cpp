// Sorting and dragging rows in the real window, and the About window.
#include "windowfixture.h"

#include "aboutwindow.h"
#include "orderlabel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace korvelund;
using namespace korvelund::test;

namespace {

QList<QByteArray> names(const PlanTable& table, int rows) {
    QList<QByteArray> result;
    for (int row = 1; row <= rows; ++row)
        result << labelName(table.cell(0, row));
    return result;
}

} // namespace

class TestRowOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sortButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArrayList>("order");
        // The samples: Rümpfe -4+11, Arme +7+12, Beine +19+4, Häuser +4+26,
        // Mützen +30+4, Brillen -14+36 (start offset + duration).
        QTest::newRow("start") << "btnSortByStart"
                               << QByteArrayList{"Schlumpfbrillen", "Schlumpfrümpfe",
                                                 "Schlumpfhäuser",  "Schlumpfarme",
                                                 "Schlumpfbeine",   "Schlumpfmützen"};
        QTest::newRow("end") << "btnSortByEnd"
                             << QByteArrayList{"Schlumpfrümpfe",  "Schlumpfarme",
                                               "Schlumpfbrillen", "Schlumpfbeine",
                                               "Schlumpfhäuser",  "Schlumpfmützen"};
        QTest::newRow("duration") << "btnSortByDuration"
                                  << QByteArrayList{"Schlumpfbrillen", "Schlumpfhäuser",
                                                    "Schlumpfarme",    "Schlumpfrümpfe",
                                                    "Schlumpfbeine",   "Schlumpfmützen"};
        QTest::newRow("group") << "btnSortByName"
                               << QByteArrayList{"Schlumpfrümpfe", "Schlumpfarme",
                                                 "Schlumpfbeine",  "Schlumpfhäuser",
                                                 "Schlumpfmützen", "Schlumpfbrillen"};
    }
    void sortButtons() {
        QFETCH(QString, button);
        QFETCH(QByteArrayList, order);
        WindowFixture f;
        WindowControls& w = f.start();
        f.grid().setCurrentCell(40, 2);
        auto* sortButton = w.findChild<QPushButton*>(button);
        QVERIFY(sortButton);
        QTest::mouseClick(sortButton, Qt::LeftButton);

        QCOMPARE(names(f.table(), 6), order);
        QVERIFY(f.table().isFreeRow(7));
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QCOMPARE(f.grid().currentCell().y(), 2);
        QCOMPARE(f.grid().currentCell().x(), 40);
        QCOMPARE(w.edtOrderName->text(), QString::fromUtf8(order[1]));
        QTRY_VERIFY(f.grid().hasFocus());
        QVERIFY(f.messages.isEmpty());
    }

    void draggedRowIsSaved() {
        WindowFixture f;
        WindowControls& w = f.start();
        const QList<QByteArray> before = names(f.table(), 6);
        const QString shown = w.edtOrderName->text();
        // A drag of row 5's label ends in the header moving its section.
        f.grid().verticalHeader()->moveSection(4, 1);

        const QList<QByteArray> expected{before[0], before[4], before[1],
                                         before[2], before[3], before[5]};
        QCOMPARE(names(f.table(), 6), expected);
        QCOMPARE(f.grid().verticalHeader()->visualIndex(4), 4);
        QCOMPARE(f.ordersBytes(), f.expectedOrders());
        QCOMPARE(w.edtOrderName->text(), shown);
    }

    // Each order keeps its number through every sort and a row drag, and
    // after a restart.
    void ordersKeepTheirNumbers() {
        WindowFixture f;
        WindowControls& w = f.start();
        const auto numbers = [&f] {
            QMap<QByteArray, OrderId> result;
            for (int row = 1; row <= 6; ++row)
                result.insert(labelName(f.table().cell(0, row)), f.table().orderId(row));
            return result;
        };
        const QMap<QByteArray, OrderId> before = numbers();
        QCOMPARE(QSet<OrderId>(before.cbegin(), before.cend()).size(), 6);
        for (const char* button :
             {"btnSortByStart", "btnSortByEnd", "btnSortByDuration", "btnSortByName"}) {
            QTest::mouseClick(w.findChild<QPushButton*>(QString::fromLatin1(button)),
                              Qt::LeftButton);
            QCOMPARE(numbers(), before);
        }
        f.grid().verticalHeader()->moveSection(4, 1);
        QCOMPARE(numbers(), before);
        f.controls.reset();
        f.modelTester.reset();
        f.window.reset();
        f.store.reset();
        f.start();
        QCOMPARE(numbers(), before);
    }

    void aboutWindowOpensModally() {
        WindowFixture f;
        WindowControls& w = f.start();
        QString caption;
        bool modal = false;
        QTimer::singleShot(100, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            modal = dialog->isModal();
            dialog->close();
        });
        QTest::mouseClick(w.btnViewInfo, Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("About Korvelund"));
        QVERIFY(modal);
        QVERIFY(!w.findChild<AboutWindow*>());
    }
};

QTEST_MAIN(TestRowOrder)
#include "tst_roworder.moc"
