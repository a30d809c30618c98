// What the main window shows before anything is done with it, and how it fits
// the screen: positions at the design size, no overlap at common sizes,
// captions readable, names for assistive technology, mnemonics.
#include "windowfixture.h"

#include "anchoredpanel.h"
#include "elidinglineedit.h"
#include "ordercolorbox.h"
#include "ordercolors.h"
#include "updownbuttons.h"
#include "wrappingbutton.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QToolButton>

using namespace korvelund;
using namespace korvelund::test;

namespace {

// The client size the window was designed at.
constexpr QSize DesignSize(1431, 599);

template <typename T = QWidget> T* control(const QWidget& window, const char* name) {
    auto* result = window.findChild<T*>(QString::fromLatin1(name));
    if (!result)
        qFatal("no control %s", name);
    return result;
}

// The controls of both panels (not the panels and the grid).
QList<QWidget*> panelControls(const QWidget& window) {
    QList<QWidget*> result;
    for (const char* panel : {"pnlTop", "pnlButton"})
        for (QWidget* child :
             control(window, panel)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            result.append(child);
    return result;
}

QRect inWindow(const QWidget& window, const QWidget* widget) {
    return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
}

// The caption as the label shows it: without the mnemonic's marker.
QString shownText(const QLabel* label) {
    QString text = label->text();
    return text.remove(text.indexOf(u'&'), 1);
}

// The name assistive technology reads for a widget. On Linux a combo box
// tells its value as its name and is named by the label it is labelled by.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return {};
#ifdef Q_OS_UNIX
    if (accessible->role() == QAccessible::ComboBox) {
        const auto labels = accessible->relations(QAccessible::Label);
        return labels.size() == 1 ? labels.first().first->text(QAccessible::Name) : QString();
    }
#endif
    return accessible->text(QAccessible::Name);
}

// Whether a button shows its whole caption, measured apart from the button:
// the caption broken at spaces into the room the style leaves for it.
bool captionReadable(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics = button->fontMetrics();
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, button->text());
    return needed.width() <= room.width() && needed.height() <= room.height() &&
           needed.height() <= 2 * metrics.lineSpacing();
}

void resizeClient(MainWindow& window, QSize size) {
    window.resize(size);
    QTRY_COMPARE(window.size(), size.expandedTo(window.minimumSize()));
    // The panels settle their height after the window's layout ran.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestMainWindowLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void captionAndTexts() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvelund"));
        const QList<QPair<const char*, QString>> labels{
            {"lblShowDate", QStringLiteral("Daten über Maus:")},
            {"lblShowDateCur", QStringLiteral("Daten über Cursor:")},
            {"lblGridSize", QStringLiteral("Breite der Zellen")},
            {"lblOrderStart", QStringLiteral("Auftragsstart")},
            {"lblOrderDuration", QStringLiteral("Auftragsdauer")},
            {"lblOrderName", QStringLiteral("Auftragsname (Ohne Datum)")},
            {"lblOrderColor", QStringLiteral("Auftragsfarbe")},
            {"lblOrderPlace", QStringLiteral("Auftragsgruppe (Maschine, Standort, Art, etc.)")},
        };
        for (const auto& [name, text] : labels)
            QCOMPARE(shownText(control<QLabel>(w, name)), text);
        const QList<QPair<const char*, QString>> buttons{
            {"btnSortByStart", QStringLiteral("Nach Startdatum sortieren")},
            {"btnSortByEnd", QStringLiteral("Nach Enddatum sortieren")},
            {"btnSortByDuration", QStringLiteral("Nach Auftragsdauer sortieren")},
            {"btnSortByName", QStringLiteral("Nach Auftragsgruppe sortieren")},
            {"btnNewOrder", QStringLiteral("Auftrag duplizieren")},
            {"btnDelOrder", QStringLiteral("Auftrag löschen")},
            {"btnViewInfo", QStringLiteral("Informationen und Hilfe")},
        };
        for (const auto& [name, text] : buttons)
            QCOMPARE(control<QPushButton>(w, name)->text(), text);
    }

    // The window carries the program's icon in the sizes a task bar asks for.
    void windowIcon() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        const QIcon icon = w.windowIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 48, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
        // Drawn, not blank: the calendar's dark top and light sheet.
        const QImage image = icon.pixmap(QSize(256, 256)).toImage();
        QVERIFY(image.pixelColor(128, 50).lightness() < 80);
        QVERIFY(image.pixelColor(128, 228).lightness() > 200);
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

    // At the design size every control keeps its row; the first column of
    // each panel and the right edge of the buttons are where designed, and
    // nothing sits left of its design place.
    void designPositions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("design");
        QTest::addColumn<bool>("anchoredRight");
        const QList<std::tuple<const char*, QRect, bool>> table{
            {"lblShowDate", {16, 8, 93, 15}, false},
            {"edtShowDate", {16, 24, 232, 23}, false},
            {"lblShowDateCur", {264, 8, 99, 15}, false},
            {"edtShowDateCur", {264, 24, 256, 23}, false},
            {"lblGridSize", {536, 8, 85, 15}, false},
            {"edtGridSize", {536, 24, 48, 23}, false},
            {"UpDownGridSize", {584, 24, 17, 23}, false},
            {"btnSortByName", {1246, 8, 180, 39}, true},
            {"lblOrderStart", {8, 8, 68, 15}, false},
            {"dtpOrderStart", {8, 32, 79, 23}, false},
            {"lblOrderDuration", {101, 8, 75, 15}, false},
            {"edtOrderDuration", {101, 32, 80, 23}, false},
            {"udwOrderDuration", {181, 32, 17, 23}, false},
            {"lblOrderName", {216, 8, 154, 15}, false},
            {"edtOrderName", {216, 32, 200, 23}, false},
            {"lblOrderColor", {432, 8, 72, 15}, false},
            {"cbxOrderColor", {432, 31, 160, 22}, false},
            {"lblOrderPlace", {608, 8, 243, 15}, false},
            {"edtOrderKind", {608, 32, 200, 23}, false},
            {"btnViewInfo", {1248, 8, 179, 48}, true},
        };
        for (const auto& [name, rect, right] : table)
            QTest::newRow(name) << QString::fromLatin1(name) << rect << right;
    }

    void designPositions() {
        QFETCH(QString, name);
        QFETCH(QRect, design);
        QFETCH(bool, anchoredRight);
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        resizeClient(w, DesignSize);
        const auto* widget = w.findChild<QWidget*>(name);
        QVERIFY(widget);
        const QRect actual = widget->geometry();
        QCOMPARE(actual.y(), design.y());
        if (!qobject_cast<const QLabel*>(widget))
            QCOMPARE(actual.height(), design.height());
        if (anchoredRight) {
            QCOMPARE(actual.x() + actual.width(), design.x() + design.width());
        } else if (design.x() == 16 || design.x() == 8) {
            QCOMPARE(actual.x(), design.x());
        } else {
            QVERIFY2(actual.x() >= design.x(), qPrintable(QString::number(actual.x())));
            // Pushed right only by what the texts left of it need: the two
            // summaries, sized for their longest text, push the width field
            // furthest (about 120 px with DejaVu Sans 9 pt).
            QVERIFY2(actual.x() <= design.x() + 140, qPrintable(QString::number(actual.x())));
        }
    }

    // Wider than designed, the buttons follow the right edge at their design
    // widths, and the fields stay where they were.
    void buttonsFollowTheRightEdge() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        resizeClient(w, QSize(1920, 1080));
        auto* viewInfo = control(w, "btnViewInfo");
        auto* sortByName = control(w, "btnSortByName");
        auto* orderName = control(w, "edtOrderName");
        const int buttonGap = w.width() - viewInfo->geometry().right();
        const int sortGap = w.width() - sortByName->geometry().right();
        const int fieldLeft = orderName->x();
        resizeClient(w, QSize(2220, 1080));
        QCOMPARE(w.width() - viewInfo->geometry().right(), buttonGap);
        QCOMPARE(w.width() - sortByName->geometry().right(), sortGap);
        QCOMPARE(orderName->x(), fieldLeft);
        // With room to spare each button has its design width, or the width
        // of its caption on one line where that is wider.
        const QList<QPair<const char*, int>> widths{
            {"btnSortByStart", 180}, {"btnSortByEnd", 180}, {"btnSortByDuration", 180},
            {"btnSortByName", 180},  {"btnNewOrder", 179},  {"btnDelOrder", 179},
            {"btnViewInfo", 179}};
        for (const auto& [name, width] : widths) {
            auto* button = control<WrappingButton>(w, name);
            QCOMPARE(button->width(), std::max(width, button->sizeHint().width()));
            QVERIFY2(!button->captionWrapped(), name);
        }
    }

    // On common screens (and at scale factors 1.5 and 2 on 2880 × 1620,
    // whose logical sizes are 1920 × 1080 and 1440 × 810) and at the
    // window's smallest size, no control overlaps another, all lie inside
    // the window and every caption is readable.
    void fitsTheScreen_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("design") << DesignSize;
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("2880x1620 at 2") << QSize(1440, 810);
        QTest::newRow("2880x1620 at 1.5") << QSize(1920, 1080);
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("smallest") << QSize(1, 1);
    }

    void fitsTheScreen() {
        QFETCH(QSize, size);
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        resizeClient(w, size);
        const QRect client = w.rect();
        QList<QWidget*> controls = panelControls(w);
        QCOMPARE(controls.size(), 25);
        controls.append(control(w, "stgClient"));
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QRect rect = inWindow(w, controls[i]);
            const QString name = controls[i]->objectName();
            QVERIFY2(client.contains(rect), qPrintable(name));
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!rect.intersects(inWindow(w, controls[j])),
                         qPrintable(name + QStringLiteral(" / ") + controls[j]->objectName()));
            if (const auto* label = qobject_cast<const QLabel*>(controls[i])) {
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
                QVERIFY2(label->height() >= label->fontMetrics().height(), qPrintable(name));
            }
            if (const auto* button = qobject_cast<const QPushButton*>(controls[i]))
                QVERIFY2(captionReadable(button), qPrintable(name));
            if (const auto* date = qobject_cast<const QDateEdit*>(controls[i]))
                QVERIFY2(date->width() >= date->minimumSizeHint().width(), qPrintable(name));
        }
        QVERIFY(control(w, "stgClient")->height() >= 100);
    }

    // The smallest window still holds every control; at 1280 × 720 the
    // buttons stay beside the fields, only a narrower window stacks them.
    void minimumSizeAndWrapping() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        const QSize least = w.minimumSizeHint();
        QVERIFY2(least.width() >= 800 && least.width() <= 1024,
                 qPrintable(QString::number(least.width())));
        QVERIFY2(least.height() >= 200 && least.height() <= 480,
                 qPrintable(QString::number(least.height())));
        auto* top = control<AnchoredPanel>(w, "pnlTop");
        auto* bottom = control<AnchoredPanel>(w, "pnlButton");
        resizeClient(w, QSize(1280, 720));
        QVERIFY(!top->rightGroupWrapped());
        QVERIFY(!bottom->rightGroupWrapped());
        QCOMPARE(top->height(), 50);
        QCOMPARE(bottom->height(), 65);
        resizeClient(w, QSize(1024, 768));
        QVERIFY(bottom->rightGroupWrapped());
        QVERIFY(bottom->height() > 65);
        // The buttons' row lies below the fields.
        QVERIFY(control(w, "btnNewOrder")->y() > control(w, "edtOrderKind")->geometry().bottom());
        resizeClient(w, QSize(1280, 720));
        QVERIFY(!bottom->rightGroupWrapped());
        QCOMPARE(bottom->height(), 65);
    }

    // The summaries show their whole text at the design size, and a cut
    // one with the whole text as tooltip in a narrower window.
    void summaryFieldsShowTheirText() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        const QString longest =
            QStringLiteral("07.03.2021, 365 Tage seit Ende, kein Auftrag aktiv");
        resizeClient(w, DesignSize);
        for (const char* name : {"edtShowDate", "edtShowDateCur"}) {
            auto* field = control<ElidingLineEdit>(w, name);
            field->setText(longest);
            QVERIFY2(!field->textElided(), name);
            QVERIFY(field->toolTip().isEmpty());
            QCOMPARE(field->text(), longest);
        }
        // Narrow enough that the buttons beside them are as narrow as they
        // get, yet wide enough that they stay beside the fields.
        resizeClient(w, QSize(1200, 720));
        QVERIFY(!control<AnchoredPanel>(w, "pnlTop")->rightGroupWrapped());
        for (const char* name : {"edtShowDate", "edtShowDateCur"}) {
            auto* field = control<ElidingLineEdit>(w, name);
            QVERIFY2(field->textElided(), name);
            QCOMPARE(field->toolTip(), longest);
            QCOMPARE(field->text(), longest);
        }
    }

    void tabOrder() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        QList<QWidget*> expected;
        for (const char* name :
             {"stgClient", "edtShowDate", "edtShowDateCur", "edtGridSize", "btnSortByStart",
              "btnSortByEnd", "btnSortByDuration", "btnSortByName", "dtpOrderStart",
              "edtOrderDuration", "edtOrderName", "cbxOrderColor", "edtOrderKind", "btnNewOrder",
              "btnDelOrder", "btnViewInfo"})
            expected.append(control(w, name));
        expected.first()->setFocus();
        QTRY_VERIFY(expected.first()->hasFocus());
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), expected[i]);
        }
    }

    void durationFieldTakesDigitsOnly() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        auto* duration = control<QLineEdit>(w, "edtOrderDuration");
        duration->setFocus();
        duration->selectAll();
        QTest::keyClicks(duration, QStringLiteral("1a2-"));
        QCOMPARE(duration->text(), QStringLiteral("12"));
    }

    // What a screen reader says for each control.
    void accessibleNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        const QList<QPair<const char*, const char*>> table{
            {"edtShowDate", "Daten über Maus"},
            {"edtShowDateCur", "Daten über Cursor"},
            {"edtGridSize", "Breite der Zellen"},
            {"dtpOrderStart", "Auftragsstart"},
            {"edtOrderDuration", "Auftragsdauer"},
            {"edtOrderName", "Auftragsname (Ohne Datum)"},
            {"cbxOrderColor", "Auftragsfarbe"},
            {"edtOrderKind", "Auftragsgruppe (Maschine, Standort, Art, etc.)"},
            {"stgClient", "Plan"},
            {"UpDownGridSize", "Breite der Zellen einstellen"},
            {"udwOrderDuration", "Auftragsdauer einstellen"},
            {"btnSortByStart", "Nach Startdatum sortieren"},
            {"btnNewOrder", "Auftrag duplizieren"},
            {"btnDelOrder", "Auftrag löschen"},
            {"btnViewInfo", "Informationen und Hilfe"},
        };
        for (const auto& [name, spoken] : table)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(spoken);
    }

    void accessibleNames() {
        QFETCH(QString, name);
        QFETCH(QString, spoken);
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        auto* widget = w.findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(accessibleName(widget), spoken);
    }

    // Each arrow of the spin buttons has a name of its own, saying what it
    // does to which value.
    void upDownArrowsHaveTheirOwnNames() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        QStringList names;
        for (const char* spin : {"UpDownGridSize", "udwOrderDuration"}) {
            const auto arrows = control(w, spin)->findChildren<QToolButton*>();
            QCOMPARE(arrows.size(), 2);
            for (QToolButton* arrow : arrows) {
                const QString name = accessibleName(arrow);
                QVERIFY(name.endsWith(arrow->arrowType() == Qt::UpArrow
                                          ? QStringLiteral(" erhöhen")
                                          : QStringLiteral(" verringern")));
                names.append(name);
            }
        }
        QCOMPARE(names.size(), 4);
        names.removeDuplicates();
        QCOMPARE(names.size(), 4);
        QVERIFY(names.contains(QStringLiteral("Auftragsdauer erhöhen")));
        QVERIFY(names.contains(QStringLiteral("Breite der Zellen verringern")));
    }

    // Alt and the underlined letter of a caption move to its field.
    void mnemonics_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::newRow("Maus") << "lblShowDate"
                              << "edtShowDate" << int(Qt::Key_M);
        QTest::newRow("Cursor") << "lblShowDateCur"
                                << "edtShowDateCur" << int(Qt::Key_C);
        QTest::newRow("Breite") << "lblGridSize"
                                << "edtGridSize" << int(Qt::Key_B);
        QTest::newRow("start") << "lblOrderStart"
                               << "dtpOrderStart" << int(Qt::Key_S);
        QTest::newRow("dauer") << "lblOrderDuration"
                               << "edtOrderDuration" << int(Qt::Key_D);
        QTest::newRow("name") << "lblOrderName"
                              << "edtOrderName" << int(Qt::Key_N);
        QTest::newRow("farbe") << "lblOrderColor"
                               << "cbxOrderColor" << int(Qt::Key_F);
        QTest::newRow("gruppe") << "lblOrderPlace"
                                << "edtOrderKind" << int(Qt::Key_G);
    }

    void mnemonics() {
        QFETCH(QString, label);
        QFETCH(QString, field);
        QFETCH(int, key);
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        auto* caption = w.findChild<QLabel*>(label);
        auto* target = w.findChild<QWidget*>(field);
        QVERIFY(caption && target);
        QCOMPARE(caption->buddy(), target);
        // The marked letter is the key, and no other caption uses it.
        const QString text = caption->text();
        const qsizetype marker = text.indexOf(u'&');
        QVERIFY(marker >= 0);
        QCOMPARE(text.at(marker + 1).toUpper().unicode(), char16_t(key));
        for (QLabel* other : w.findChildren<QLabel*>()) {
            const qsizetype otherMarker = other->text().indexOf(u'&');
            if (other != caption && otherMarker >= 0)
                QVERIFY(other->text().at(otherMarker + 1).toUpper() !=
                        text.at(marker + 1).toUpper());
        }
        control(w, "stgClient")->setFocus();
        QTRY_VERIFY(control(w, "stgClient")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    }
};

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"
