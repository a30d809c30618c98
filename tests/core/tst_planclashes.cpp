// Two orders of one group on the same day clash. Whether two labels name one
// group is the locale's collation with letter case ignored, as the group
// sort compares them; most groups are told apart without the collator, and
// these cases hold the result to the collator's own.
#include "planclashes.h"

#include <QCollator>
#include <QLocale>
#include <QTest>

using namespace korvelund;

class TestPlanClashes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void groupsAreOneAsTheCollatorSays_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addRow("the same") << "Presse"
                                  << "Presse";
        QTest::addRow("letter case") << "Presse 2"
                                     << "PRESSE 2";
        QTest::addRow("another machine") << "Presse 2"
                                         << "Presse 3";
        QTest::addRow("a space more") << "Presse"
                                      << "Presse ";
        QTest::addRow("punctuation") << "Fräse-1"
                                     << "Fräse 1";
        QTest::addRow("umlaut, letter case") << "Säge"
                                             << "SÄGE";
        QTest::addRow("umlaut against none") << "Säge"
                                             << "Sage";
        QTest::addRow("accent") << "Presse"
                                << "Prèsse";
        QTest::addRow("sharp s") << "Straße"
                                 << "STRASSE";
        QTest::addRow("composed and decomposed")
            << QString::fromUtf8("Bohrw\xC3\xA4rk") << QString::fromUtf8("Bohrwa\xCC\x88rk");
        QTest::addRow("a control character") << QString::fromUtf8("Ofen\x01") << "Ofen";
    }
    void groupsAreOneAsTheCollatorSays() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const bool oneGroup = collator.compare(first, second) == 0;
        // Two orders on days 3 to 5, each of its group.
        PlanTable table(10, 3);
        table.setCell(0, 1, (first + QStringLiteral("|Welle")).toUtf8());
        table.setCell(0, 2, (second + QStringLiteral("|Deckel")).toUtf8());
        for (int row = 1; row <= 2; ++row)
            for (int col = 3; col <= 5; ++col)
                table.setCell(col, row, "255");
        const PlanClashes clashes(table);
        QCOMPARE(clashes.groupOf(1) == clashes.groupOf(2), oneGroup);
        QCOMPARE(clashes.clashes(4, 1), oneGroup);
        QCOMPARE(clashes.clashDays(2), oneGroup ? 3 : 0);
    }
};

QTEST_MAIN(TestPlanClashes)
#include "tst_planclashes.moc"
