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
#include <QAction>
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

// Whether a panel's buttons, anchored to its right edge, have moved into a
// row of their own below its fields.
bool buttonsBelowFields(const QWidget& window, const char* button, const char* field) {
    return findControl(window, button)->y() > findControl(window, field)->geometry().bottom();
}
bool sortButtonsWrapped(const QWidget& window) {
    return buttonsBelowFields(window, "btnSortByStart", "edtShowDate");
}
bool orderButtonsWrapped(const QWidget& window) {
    return buttonsBelowFields(window, "btnNewOrder", "edtOrderKind");
}

// The controls of both panels (not the panels and the grid).
QList<QWidget*> panelControls(const QWidget& window) {
    QList<QWidget*> result;
    for (const char* panel : {"pnlTop", "pnlButton"})
        for (QWidget* child : findControl(window, panel)
                                  ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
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
    // What a caption says is what its field is called: the caption above a
    // field, without its colon, is the name a screen reader speaks for it.
    void captionsNameTheirFields() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Korvelund"));
        QStringList captions;
        for (QWidget* widget : panelControls(w)) {
            auto* caption = qobject_cast<QLabel*>(widget);
            if (!caption)
                continue;
            QWidget* field = caption->buddy();
            QVERIFY2(field, qPrintable(caption->objectName()));
            QString text = shownText(caption);
            if (text.endsWith(u':'))
                text.chop(1);
            QCOMPARE(text, accessibleName(field));
            captions << text;
        }
        QCOMPARE(captions.size(), 8);
    }

    // A button's caption names the step it makes: the undo action offers
    // to take back exactly what the button said.
    void buttonsNameTheirSteps_data() {
        QTest::addColumn<QString>("button");
        // A sort first, so that the sort under test moves rows.
        QTest::addColumn<QString>("before");
        QTest::newRow("start") << "btnSortByStart"
                               << "btnSortByEnd";
        QTest::newRow("end") << "btnSortByEnd"
                             << "btnSortByStart";
        QTest::newRow("duration") << "btnSortByDuration"
                                  << "btnSortByEnd";
        QTest::newRow("group") << "btnSortByName"
                               << "btnSortByEnd";
        QTest::newRow("add") << "btnNewOrder"
                             << "btnSortByEnd";
        QTest::newRow("delete") << "btnDelOrder"
                                << "btnSortByEnd";
    }
    void buttonsNameTheirSteps() {
        QFETCH(QString, button);
        QFETCH(QString, before);
        WindowFixture f;
        WindowControls& c = f.start();
        c.find<QPushButton>(qPrintable(before))->click();
        auto* pushed = c.find<QPushButton>(qPrintable(button));
        c.stgClient->setCurrentCell(c.stgClient->currentCell().x(), 2);
        pushed->click();
        QAction* undo = f.window->findChild<QAction*>(QStringLiteral("actUndo"));
        QVERIFY(undo->isEnabled());
        // The button's caption without its Alt letter's marker.
        QString caption = pushed->text();
        caption.remove(caption.indexOf(u'&'), caption.contains(u'&') ? 1 : 0);
        QCOMPARE(undo->text(), QStringLiteral("Rückgängig: ") + caption);
        QCOMPARE(accessibleName(pushed), caption);
    }

    // The window carries the program's icon in the sizes a task bar asks for.
    void windowIcon() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        const QIcon icon = w.windowIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 48, 128})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
        // Drawn, not blank: the calendar's dark top and light sheet.
        const QImage image = icon.pixmap(QSize(128, 128)).toImage();
        QVERIFY(image.pixelColor(64, 25).lightness() < 80);
        QVERIFY(image.pixelColor(64, 114).lightness() > 200);
    }

    void colourBoxListsTheSixteenColours() {
        OrderColorBox box;
        QCOMPARE(box.count(), 16);
        QCOMPARE(box.currentText(), QStringLiteral("clBlack"));
        for (int i = 0; i < 16; ++i)
            QCOMPARE(box.itemText(i), QString::fromLatin1(orderColors()[i].identifier));
        box.setCurrentIndex(9);
        QCOMPARE(box.currentData().toInt(), 255);
    }

    // At the design size each panel holds a row of captions over a row of
    // fields, its first column at the margin, each column clear of the one
    // before, the spin buttons right beside their fields, and the buttons in
    // a row of equal gaps that ends at the right margin.
    void panelRowsAtTheDesignSize_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("captionTop");
        QTest::addColumn<int>("fieldTop");
        QTest::addColumn<int>("buttonHeight");
        QTest::addColumn<int>("rightMargin");
        QTest::newRow("top") << "pnlTop" << 16 << 8 << 24 << 39 << 5;
        QTest::newRow("bottom") << "pnlButton" << 8 << 8 << 32 << 48 << 4;
    }
    void panelRowsAtTheDesignSize() {
        QFETCH(QString, panel);
        QFETCH(int, margin);
        QFETCH(int, captionTop);
        QFETCH(int, fieldTop);
        QFETCH(int, buttonHeight);
        QFETCH(int, rightMargin);
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        resizeClient(w, DesignSize);
        auto* box = findControl<AnchoredPanel>(w, qPrintable(panel));
        const auto children = box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);

        QList<QRect> columns;
        for (QWidget* child : children) {
            auto* caption = qobject_cast<QLabel*>(child);
            if (!caption)
                continue;
            QWidget* field = caption->buddy();
            const QString name = field->objectName();
            QCOMPARE(caption->y(), captionTop);
            QCOMPARE(caption->x(), field->x());
            // The colour box is a pixel higher and shorter, as designed.
            const bool combo = qobject_cast<QComboBox*>(field) != nullptr;
            QCOMPARE(field->y(), fieldTop - (combo ? 1 : 0));
            QVERIFY2(field->height() == (combo ? 22 : 23), qPrintable(name));
            QRect column = caption->geometry().united(field->geometry());
            if (auto* arrows = box->findChild<UpDownButtons*>()) {
                if (arrows->geometry().left() == field->geometry().right() + 1) {
                    QCOMPARE(arrows->y(), field->y());
                    QCOMPARE(arrows->height(), field->height());
                    column = column.united(arrows->geometry());
                }
            }
            columns << column;
        }
        std::sort(columns.begin(), columns.end(),
                  [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        QCOMPARE(columns.first().x(), margin);
        for (qsizetype i = 1; i < columns.size(); ++i)
            QVERIFY2(columns[i].left() >= columns[i - 1].right() + 8,
                     qPrintable(QString::number(i)));

        QList<QRect> buttons;
        for (QWidget* child : children) {
            if (qobject_cast<QPushButton*>(child))
                buttons << child->geometry();
        }
        std::sort(buttons.begin(), buttons.end(),
                  [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        QVERIFY(buttons.size() >= 3);
        QVERIFY(buttons.first().left() > columns.last().right());
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i].y(), captionTop);
            QCOMPARE(buttons[i].height(), buttonHeight);
            if (i > 0)
                QVERIFY(qAbs((buttons[i].left() - buttons[i - 1].right()) -
                             (buttons[1].left() - buttons[0].right())) <= 1);
        }
        QCOMPARE(buttons.last().right(), box->width() - rightMargin - 1);
    }

    // Wider than designed, the buttons follow the right edge at their design
    // widths, and the fields stay where they were.
    void buttonsFollowTheRightEdge() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        resizeClient(w, QSize(1920, 1080));
        auto* viewInfo = findControl(w, "btnViewInfo");
        auto* sortByName = findControl(w, "btnSortByName");
        auto* orderName = findControl(w, "edtOrderName");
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
            auto* button = findControl<WrappingButton>(w, name);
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
        controls.append(findControl(w, "stgClient"));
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
        QVERIFY(findControl(w, "stgClient")->height() >= 100);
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
        auto* top = findControl<AnchoredPanel>(w, "pnlTop");
        auto* bottom = findControl<AnchoredPanel>(w, "pnlButton");
        resizeClient(w, QSize(1280, 720));
        QVERIFY(!sortButtonsWrapped(w));
        QVERIFY(!orderButtonsWrapped(w));
        QCOMPARE(top->height(), 50);
        QCOMPARE(bottom->height(), 65);
        resizeClient(w, QSize(1024, 768));
        // The buttons' row lies below the fields.
        QVERIFY(orderButtonsWrapped(w));
        QVERIFY(bottom->height() > 65);
        resizeClient(w, QSize(1280, 720));
        QVERIFY(!orderButtonsWrapped(w));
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
            auto* field = findControl<ElidingLineEdit>(w, name);
            field->setText(longest);
            QVERIFY2(!field->textElided(), name);
            QVERIFY(field->toolTip().isEmpty());
            QCOMPARE(field->text(), longest);
        }
        // Narrow enough that the buttons beside them are as narrow as they
        // get, yet wide enough that they stay beside the fields.
        resizeClient(w, QSize(1200, 720));
        QVERIFY(!sortButtonsWrapped(w));
        for (const char* name : {"edtShowDate", "edtShowDateCur"}) {
            auto* field = findControl<ElidingLineEdit>(w, name);
            QVERIFY2(field->textElided(), name);
            QCOMPARE(field->toolTip(), longest);
            QCOMPARE(field->text(), longest);
        }
    }

    // Tab from the plan goes to "Auftragsstart", through the order's fields
    // as they stand left to right and its buttons, then through the panel
    // above, and back to the plan; Shift+Tab walks the same way back.
    void tabOrder() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        QList<QWidget*> expected;
        for (const char* name :
             {"stgClient", "dtpOrderStart", "edtOrderDuration", "edtOrderName", "cbxOrderColor",
              "edtOrderKind", "btnNewOrder", "btnDelOrder", "btnViewInfo", "edtShowDate",
              "edtShowDateCur", "edtGridSize", "btnSortByStart", "btnSortByEnd",
              "btnSortByDuration", "btnSortByName", "stgClient"})
            expected.append(findControl(w, name));
        // The fields in the order they are seen, left to right.
        for (qsizetype i = 2; i <= 5; ++i)
            QVERIFY(inWindow(w, expected[i]).left() > inWindow(w, expected[i - 1]).left());
        expected.first()->setFocus();
        QTRY_VERIFY(expected.first()->hasFocus());
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), expected[i]);
        }
        for (qsizetype i = expected.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_COMPARE(QApplication::focusWidget(), expected[i]);
        }
    }

    void durationFieldTakesDigitsOnly() {
        WindowFixture f;
        f.start();
        MainWindow& w = *f.window;
        auto* duration = findControl<QLineEdit>(w, "edtOrderDuration");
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
            {"btnSortByEnd", "Nach Enddatum sortieren"},
            {"btnSortByDuration", "Nach Auftragsdauer sortieren"},
            {"btnSortByName", "Nach Auftragsgruppe sortieren"},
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
            const auto arrows = findControl(w, spin)->findChildren<QToolButton*>();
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
        findControl(w, "stgClient")->setFocus();
        QTRY_VERIFY(findControl(w, "stgClient")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    }
};

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"
