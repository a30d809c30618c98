// The main window as a screen reader walks it, with Qt's accessibility on as
// a screen reader turns it on: the window a frame, the number fields spin
// buttons with their values, the colour box's German colours, the find bar
// and its result in the tree, the state lines, and the cells' names as the
// cursor moves.
#include "accessibilityrecorder.h"
#include "serverstateline.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>

using namespace korvelund;
using namespace korvelund::test;

namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The first interface under the window with that role and name.
QAccessibleInterface* findInTree(QWidget& window, QAccessible::Role role, const QString& name) {
    for (QAccessibleInterface* each : accessibleTree(accessible(&window))) {
        if (each->role() == role && each->text(QAccessible::Name) == name)
            return each;
    }
    return nullptr;
}

void pressIn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (!widget->hasFocus()) {
        widget->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(widget->hasFocus());
    }
    QTest::keyClick(widget, key, modifiers);
}

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_recorder = std::make_unique<AccessibilityRecorder>(); }
    void cleanup() { m_recorder.reset(); }

    void theWindowIsAFrame() {
        WindowFixture f;
        f.start();
        QAccessibleInterface* window = accessible(f.window.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Korvelund"));
        // The application lists it among its windows, as a desktop's reader finds it.
        QAccessibleInterface* application = accessible(qApp);
        bool listed = false;
        for (int i = 0; i < application->childCount(); ++i)
            listed = listed || application->child(i)->object() == f.window.get();
        QVERIFY(listed);
    }

    // Both number fields are spin buttons with the Value interface: the
    // value read, its range, and a value set as an arrow would set it.
    void numberFieldsAreSpinButtons_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("setTo");
        QTest::newRow("Breite der Zellen") << "edtGridSize"
                                           << "Breite der Zellen" << 1 << 24 << 12;
        QTest::newRow("Auftragsdauer") << "edtOrderDuration"
                                       << "Auftragsdauer" << 0 << 999 << 9;
    }
    void numberFieldsAreSpinButtons() {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, setTo);
        WindowFixture f;
        f.start();
        f.grid().setCurrentCell(f.grid().currentCell().x(), 1);
        auto* edit = f.window->findChild<QLineEdit*>(field);
        QAccessibleInterface* spin = accessible(edit);
        QCOMPARE(spin->role(), QAccessible::SpinBox);
        QCOMPARE(spin->text(QAccessible::Name), name);
        QAccessibleValueInterface* values = spin->valueInterface();
        QVERIFY(values);
        // The width as stored at first, the duration of the first sample order.
        const int value = edit->text().toInt();
        QVERIFY(value > 0);
        QCOMPARE(values->currentValue().toInt(), value);
        QCOMPARE(spin->text(QAccessible::Value), QString::number(value));
        QCOMPARE(values->minimumValue().toInt(), minimum);
        QCOMPARE(values->maximumValue().toInt(), maximum);
        QVERIFY(spin->textInterface());
        QVERIFY(spin->state().editable);

        m_recorder->clear();
        values->setCurrentValue(setTo);
        QCOMPARE(edit->text(), QString::number(setTo));
        QCOMPARE(values->currentValue().toInt(), setTo);
        const auto changes = m_recorder->events(QAccessible::ValueChanged);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(changes.last().object, edit);
        QCOMPARE(changes.last().value, QString::number(setTo));
        // The Up key steps on from there, told the same way.
        pressIn(edit, Qt::Key_Up);
        QCOMPARE(values->currentValue().toInt(), setTo + 1);
        QCOMPARE(m_recorder->events(QAccessible::ValueChanged).last().value,
                 QString::number(setTo + 1));
    }

    // A width set through the spin button is the width set by typing: the
    // grid follows; a text typed through the reader's editing is refused or
    // reported exactly as typed text is.
    void spinButtonsKeepTheTypingRules() {
        WindowFixture f;
        WindowControls& w = f.start();
        accessible(w.edtGridSize)->valueInterface()->setCurrentValue(12);
        QCOMPARE(f.grid().dayColumnWidth(), 12);
        QVERIFY(f.messages.isEmpty());
        QAccessibleEditableTextInterface* width =
            accessible(w.edtGridSize)->editableTextInterface();
        width->replaceText(0, int(w.edtGridSize->text().size()), QStringLiteral("7a"));
        QCOMPARE(f.messages.notices, QStringList{QStringLiteral("Ungültige Eingabe!")});
        QCOMPARE(f.grid().dayColumnWidth(), 12);
        QAccessibleEditableTextInterface* duration =
            accessible(w.edtOrderDuration)->editableTextInterface();
        const QString before = w.edtOrderDuration->text();
        duration->insertText(0, QStringLiteral("x"));
        QCOMPARE(w.edtOrderDuration->text(), before);
    }

    // The colour box keeps the program's own item texts and says each
    // colour in German, the one shown as the box's description.
    void colourBoxDescribesItsColours_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description");
        QTest::newRow("black") << 0 << "clBlack"
                               << "Schwarz";
        QTest::newRow("maroon") << 1 << "clMaroon"
                                << "Dunkelrot";
        QTest::newRow("red") << 9 << "clRed"
                             << "Rot";
        QTest::newRow("aqua") << 14 << "clAqua"
                              << "Türkis";
        QTest::newRow("white") << 15 << "clWhite"
                               << "Weiß";
    }
    void colourBoxDescribesItsColours() {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, description);
        WindowFixture f;
        WindowControls& w = f.start();
        OrderColorBox* box = w.cbxOrderColor;
        QCOMPARE(box->itemText(index), text);
        // The list a reader walks when the box opens.
        QAccessibleInterface* list = accessible(box->view());
        QVERIFY(list && list->tableInterface());
        QAccessibleInterface* item = list->tableInterface()->cellAt(index, 0);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), text);
        QCOMPARE(item->text(QAccessible::Description), description);
        box->setCurrentIndex(index);
        QCOMPARE(accessible(box)->text(QAccessible::Description), description);
    }

    // The find bar's field is in the window's tree, and its result is a
    // status whose every new text is told.
    void findBarAndItsResultAreInTheTree() {
        WindowFixture f;
        f.start();
        pressIn(&f.grid(), Qt::Key_F, Qt::ControlModifier);
        auto* field = f.window->findChild<QLineEdit*>(QStringLiteral("edtFind"));
        QTRY_VERIFY(field && field->hasFocus());
        QVERIFY(findInTree(*f.window, QAccessible::EditableText,
                           QStringLiteral("Auftrag suchen (Teil von Name oder Gruppe)")));
        const QList<std::pair<QString, QString>> searches{
            {QStringLiteral("Zahnrad"), QStringLiteral("Kein Auftrag gefunden")},
            {QStringLiteral("schlumpf"), QStringLiteral("6 Treffer")},
            {QStringLiteral("maschine 2"), QStringLiteral("2 Treffer")},
        };
        for (const auto& [text, result] : searches) {
            m_recorder->clear();
            field->selectAll();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
            QAccessibleInterface* status = findInTree(*f.window, QAccessible::StatusBar, result);
            QVERIFY2(status, qPrintable(result));
            QCOMPARE(status->text(QAccessible::Description), QStringLiteral("Suchergebnis"));
            const auto told = m_recorder->events(QAccessible::NameChanged);
            QVERIFY(std::any_of(told.cbegin(), told.cend(),
                                [&](const auto& event) { return event.name == result; }));
        }
    }

    // The shared plan's state line is a status too: its text is its name,
    // and each new text is told.
    void stateLineTellsItsState() {
        ServerStateLine line;
        line.show();
        auto* text = line.findChild<QLabel*>(QStringLiteral("lblServerState"));
        const QString offline = QStringLiteral("Keine Verbindung zum Server.");
        line.showState(offline, false);
        QAccessibleInterface* status = accessible(text);
        QCOMPARE(status->role(), QAccessible::StatusBar);
        QCOMPARE(status->text(QAccessible::Name), offline);
        const auto told = m_recorder->events(QAccessible::NameChanged);
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.last().name, offline);
    }

    // Arrow keys in the window's plan tell the cell reached, by the name
    // the model gives it.
    void cursorMovesAreTold() {
        WindowFixture f;
        f.start();
        PlanGrid& grid = f.grid();
        pressIn(&grid, Qt::Key_Right);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left}) {
            m_recorder->clear();
            QTest::keyClick(&grid, key);
            const auto focus = m_recorder->events(QAccessible::Focus);
            QVERIFY(!focus.isEmpty());
            const QModelIndex current = grid.currentIndex();
            QCOMPARE(focus.last().name, current.data(Qt::AccessibleTextRole).toString());
            QVERIFY(focus.last().name.startsWith(
                spokenDay(f.store->baseDate().addDays(current.column() + 1))));
        }
    }

private:
    // "Mo. 04.01.2027": how every cell's name begins.
    static QString spokenDay(QDate date) {
        static const char* const Weekdays[] = {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
        return QString::fromLatin1(Weekdays[date.dayOfWeek() - 1]) + u' ' +
               date.toString(QStringLiteral("dd.MM.yyyy"));
    }

    std::unique_ptr<AccessibilityRecorder> m_recorder;
};

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
