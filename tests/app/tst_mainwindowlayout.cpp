// What the main window shows before anything is done with it.
#include "windowfixture.h"

#include "ordercolorbox.h"
#include "ordercolors.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace korvelund;
using namespace korvelund::test;

class TestMainWindowLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void captionAndTexts() {
        WindowFixture f;
        WindowControls& w = f.start();
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvelund"));
        const QList<QPair<QString, QString>> texts{
            {QStringLiteral("lblShowDate"), QStringLiteral("Daten über Maus:")},
            {QStringLiteral("lblShowDateCur"), QStringLiteral("Daten über Cursor:")},
            {QStringLiteral("lblGridSize"), QStringLiteral("Breite der Zellen")},
            {QStringLiteral("lblOrderStart"), QStringLiteral("Auftragsstart")},
            {QStringLiteral("lblOrderDuration"), QStringLiteral("Auftragsdauer")},
            {QStringLiteral("lblOrderName"), QStringLiteral("Auftragsname (Ohne Datum)")},
            {QStringLiteral("lblOrderColor"), QStringLiteral("Auftragsfarbe")},
            {QStringLiteral("lblOrderPlace"),
             QStringLiteral("Auftragsgruppe (Maschine, Standort, Art, etc.)")},
        };
        for (const auto& [name, text] : texts) {
            const auto* label = w.findChild<QLabel*>(name);
            QVERIFY2(label, qPrintable(name));
            QCOMPARE(label->text(), text);
        }
        QCOMPARE(w.btnSortByStart->text(), QStringLiteral("Nach Startdatum sortieren"));
        QCOMPARE(w.btnSortByEnd->text(), QStringLiteral("Nach Enddatum sortieren"));
        QCOMPARE(w.btnSortByDuration->text(), QStringLiteral("Nach Auftragsdauer sortieren"));
        QCOMPARE(w.btnSortByName->text(), QStringLiteral("Nach Auftragsgruppe sortieren"));
        QCOMPARE(w.btnNewOrder->text(), QStringLiteral("Auftrag duplizieren"));
        QCOMPARE(w.btnDelOrder->text(), QStringLiteral("Auftrag löschen"));
        QCOMPARE(w.btnViewInfo->text(), QStringLiteral("Informationen und Hilfe"));
    }

    void colourBoxListsTheSixteenColours() {
        OrderColorBox box;
        QCOMPARE(box.count(), 16);
        QCOMPARE(box.currentText(), QStringLiteral("clBlack"));
        for (int i = 0; i < 16; ++i)
            QCOMPARE(box.itemText(i), QString::fromLatin1(orderColors()[i].identifier));
        box.setCurrentIndex(9);
        QCOMPARE(box.selectedCode(), 255);
    }

    void buttonsFollowTheRightEdge() {
        WindowFixture f;
        WindowControls& w = f.start();
        const int buttonGap = w.width() - w.btnViewInfo->geometry().right();
        const int sortGap = w.width() - w.btnSortByName->geometry().right();
        const int fieldLeft = w.edtOrderName->x();
        w.resize(w.width() + 300, w.height());
        QTRY_COMPARE(w.width() - w.btnViewInfo->geometry().right(), buttonGap);
        QCOMPARE(w.width() - w.btnSortByName->geometry().right(), sortGap);
        QCOMPARE(w.edtOrderName->x(), fieldLeft);
    }

    void tabOrder() {
        WindowFixture f;
        WindowControls& w = f.start();
        const QList<QWidget*> expected{
            w.stgClient,      w.edtShowDate,      w.edtShowDateCur,    w.edtGridSize,
            w.btnSortByStart, w.btnSortByEnd,     w.btnSortByDuration, w.btnSortByName,
            w.dtpOrderStart,  w.edtOrderDuration, w.edtOrderName,      w.cbxOrderColor,
            w.edtOrderKind,   w.btnNewOrder,      w.btnDelOrder,       w.btnViewInfo};
        w.stgClient->setFocus();
        QTRY_VERIFY(w.stgClient->hasFocus());
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), expected[i]);
        }
    }

    void durationFieldTakesDigitsOnly() {
        WindowFixture f;
        WindowControls& w = f.start();
        w.edtOrderDuration->setFocus();
        w.edtOrderDuration->selectAll();
        QTest::keyClicks(w.edtOrderDuration, QStringLiteral("1a2-"));
        QCOMPARE(w.edtOrderDuration->text(), QStringLiteral("12"));
    }
};

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"
