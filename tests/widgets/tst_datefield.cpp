// The date editor: the forms people type, wherever the typing starts,
// two-digit years, which keys leave the field, and whose Ctrl+Z it is.
#include "datefield.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace korvelund;

namespace {

// The field between two others, shown and focused, holding 14.12.2026.
struct DateFieldFixture {
    // Adding the widgets in this order parents them to the window one after the other, which also
    // gives the Tab order before, field, after that the leaving tests rely on.
    DateFieldFixture() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        field->setDate(QDate(2026, 12, 14));
        window.show();
        window.activateWindow();
        // An inactive window is no failure here; each test then waits for the field's focus
        // itself, and that check fails.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window did not become active");
        // Focus arrives as if by Tab, so no mouse position decides the part where typing begins;
        // clickAtCharacter() covers that other case.
        field->setFocus(Qt::TabFocusReason);
    }
    // The window is a value and the three widgets are plain pointers: once in the layout they are
    // its children, and its destructor deletes them.
    QWidget window;
    QLineEdit* before = new QLineEdit;
    DateField* field = new DateField(QStringLiteral("dd.MM.yyyy"));
    QLineEdit* after = new QLineEdit;

    // A click into the text at its `index`th character (the part it is in).
    void clickAtCharacter(int index) const {
        // The click goes to the line edit inside the field, so the coordinates below are those of
        // that inner widget.
        auto* text = field->findChild<QLineEdit*>();
        const int y = text->height() / 2;
        // Scans pixel by pixel from the left for the first x whose cursor position reaches the
        // index, so no font width is assumed. In "14.12.2026" index 4 lies between the 1 and the 2
        // of the month.
        for (int x = 0; x < text->width(); ++x) {
            if (text->cursorPositionAt(QPoint(x, y)) >= index) {
                // One pixel further right, to be past the edge where the position changes.
                QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x + 1, y));
                return;
            }
        }
        qWarning("no position for character %d", index);
    }
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. Each run makes its own DateFieldFixture, so a row always starts from 14.12.2026 and never
// from what another row typed.
class TestDateField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedFormsGiveTheDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QDate>("expected");
        const QDate feb5(2027, 2, 5);
        QTest::newRow("full") << "05.02.2027" << false << feb5;
        // A separator has to close a part that has one digit: without that, the 2 after "5." would
        // still belong to the day.
        QTest::newRow("short parts") << "5.2.2027" << false << feb5;
        // With no separator a part ends when it is full: 05, 02, then 2027.
        QTest::newRow("digits only") << "05022027" << false << feb5;
        QTest::newRow("over a selected text") << "05.02.2027" << true << feb5;
        QTest::newRow("short parts over a selected text") << "5.2.2027" << true << feb5;
        QTest::newRow("other separators") << "5/2-2027" << false << feb5;
        // The last dot has no part to move on to; it must change neither the date nor the focus.
        QTest::newRow("separator after the year stays") << "5.2.2027." << false << feb5;
        QTest::newRow("two-digit year 27") << "5.2.27" << false << feb5;
        // The rows 41 and 40 stand on both sides of the century limit: 41 to 99 become 1941 to
        // 1999, while 00 to 40 become 2000 to 2040.
        QTest::newRow("two-digit year 41") << "1.1.41" << false << QDate(1941, 1, 1);
        QTest::newRow("two-digit year 99") << "31.12.99" << false << QDate(1999, 12, 31);
        QTest::newRow("two-digit year 00") << "1.1.00" << false << QDate(2000, 1, 1);
        QTest::newRow("two-digit year 40") << "1.1.40" << false << QDate(2040, 1, 1);
        QTest::newRow("one-digit year") << "3.4.7" << false << QDate(2007, 4, 3);
        // The day is typed while the month is still December, so 31 is valid at once and must
        // survive the change to March.
        QTest::newRow("31 before a long month") << "31.3.2027" << false << QDate(2027, 3, 31);
        // Parts that were not typed keep the values of the fixture, here month 12 and year 2026.
        QTest::newRow("day only keeps month and year") << "20" << false << QDate(2026, 12, 20);
        // The year comes first although the field's format begins with the day, so the leading 20
        // must not end up as day 20.
        QTest::newRow("ISO") << "2027-02-05" << false << feb5;
        QTest::newRow("ISO over a selected text") << "2027-2-5" << true << feb5;
    }
    void typedFormsGiveTheDate() {
        QFETCH(QString, typed);
        QFETCH(bool, selectAll);
        QFETCH(QDate, expected);
        DateFieldFixture f;
        // Focus follows the activation of the window and may come late, so this waits; keys sent
        // earlier would test a field without focus.
        QTRY_VERIFY(f.field->hasFocus());
        if (selectAll)
            QTest::keyClick(f.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.field, typed);
        // No typed key, such as a separator after the year, may have moved the focus on.
        QVERIFY(f.field->hasFocus());
        // Compared before the field is left: the date has to be right with the last key, not just
        // after some tidying on leaving.
        QCOMPARE(f.field->date(), expected);
        // The text is already in the full form too, so "5.2.27" reads 05.02.2027 while the field
        // still has the focus.
        QCOMPARE(f.field->text(), expected.toString(QStringLiteral("dd.MM.yyyy")));
        // Leaving keeps what was typed.
        QTest::keyClick(f.field, Qt::Key_Tab);
        QCOMPARE(f.field->date(), expected);
    }

    // Typing after a click into a part: the parts from there, or a whole
    // date wherever it was typed.
    void typedAfterAClickIntoAPart_data() {
        QTest::addColumn<int>("character"); // of "14.12.2026"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        const QDate christmasEve(2027, 12, 24);
        const QList<std::pair<const char*, int>> parts{{"day", 1}, {"month", 4}, {"year", 8}};
        // Three parts times four spellings give twelve rows, and each must give the same date: a
        // whole date counts as one even when typing starts in the month or the year.
        for (const auto& [part, character] : parts) {
            for (const char* typed : {"24.12.2027", "24.12.27", "2027-12-24", "24122027"})
                QTest::addRow("%s, %s", part, typed) << character << typed << christmasEve;
        }
        // From here on less than a whole date is typed, so the parts left of the click stay: the
        // year alone keeps 14.12.
        QTest::newRow("year, a year") << 8 << "2028" << QDate(2028, 12, 14);
        QTest::newRow("year, two digits") << 8 << "27" << QDate(2027, 12, 14);
        QTest::newRow("month, a month") << 4 << "3" << QDate(2026, 3, 14);
        // Typing runs on from the clicked part to the right: 3 is the month, 2027 the year, and
        // day 14 stays.
        QTest::newRow("month, month and year") << 4 << "3.2027" << QDate(2027, 3, 14);
        QTest::newRow("day, a day") << 1 << "3" << QDate(2026, 12, 3);
    }
    void typedAfterAClickIntoAPart() {
        QFETCH(int, character);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        DateFieldFixture f;
        QTRY_VERIFY(f.field->hasFocus());
        // The click must come after the focus has arrived, since it is what picks the part the
        // next key goes to.
        f.clickAtCharacter(character);
        QTest::keyClicks(f.field, typed);
        QCOMPARE(f.field->date(), expected);
        // A single Tab has to leave the field from whichever part the typing ended in; after a
        // lone "3" in the day it must not stop at the month.
        QTest::keyClick(f.field, Qt::Key_Tab);
        QTRY_VERIFY(f.after->hasFocus());
        QCOMPARE(f.field->date(), expected);
    }

    // Ctrl+Z takes back the field's own typing first; with none left (or
    // once the date was taken over) it goes to the window's undo.
    void undoKeysTakeBackTheTypingThenGoToTheWindow_data() {
        QTest::addColumn<QString>("edit"); // "typed", "arrow", "taken", "none"
        QTest::addColumn<QDate>("afterFirstUndo");
        // Ctrl+Z is pressed twice: 1 means the field used the first one for itself, 2 means both
        // went to the window.
        QTest::addColumn<int>("windowUndos"); // after two Ctrl+Z
        const QDate shown(2026, 12, 14);
        QTest::newRow("typed") << "typed" << shown << 1;
        QTest::newRow("arrow key") << "arrow" << shown << 1;
        // Once taken over, the typed date is no longer the field's to undo, so it stays 05.02.2027
        // through both keys.
        QTest::newRow("typed and taken over") << "taken" << QDate(2027, 2, 5) << 2;
        QTest::newRow("nothing typed") << "none" << shown << 2;
    }
    void undoKeysTakeBackTheTypingThenGoToTheWindow() {
        QFETCH(QString, edit);
        QFETCH(QDate, afterFirstUndo);
        QFETCH(int, windowUndos);
        DateFieldFixture f;
        auto* undo = new QAction(&f.window);
        // A window shortcut gets the key unless the focused widget claims it first, so the count
        // of triggers shows whose Ctrl+Z it was.
        undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        undo->setShortcutContext(Qt::WindowShortcut);
        f.window.addAction(undo);
        QSignalSpy undone(undo, &QAction::triggered);
        QTRY_VERIFY(f.field->hasFocus());
        if (edit == u"typed" || edit == u"taken")
            QTest::keyClicks(f.field, QStringLiteral("5.2.2027"));
        else if (edit == u"arrow")
            QTest::keyClick(f.field, Qt::Key_Up);
        if (edit == u"taken")
            f.field->takeTyping();
        // Checks the starting state, so that a wrong result below is down to the undo keys and not
        // to the typing.
        QCOMPARE(f.field->hasOwnEdit(), edit == u"typed" || edit == u"arrow");

        QTest::keyClick(f.field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.field->date(), afterFirstUndo);
        // The second Ctrl+Z finds nothing left in the field: the date stays as it was and the
        // window's action runs.
        QTest::keyClick(f.field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.field->date(), afterFirstUndo);
        QCOMPARE(undone.size(), windowUndos);
        QVERIFY(f.field->hasFocus());
    }

    void keysThatStayOrLeave_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Five presses are more than the field has parts, so a key that walks out at either end
        // would be noticed.
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("focused"); // "field", "before", "after"
        QTest::newRow("Tab leaves forward") << int(Qt::Key_Tab) << 0 << 1 << "after";
        // Qt reports Shift+Tab as Key_Backtab with Shift held, not as Key_Tab.
        QTest::newRow("Shift+Tab leaves backward")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1 << "before";
        QTest::newRow("separators stay") << int(Qt::Key_Period) << 0 << 5 << "field";
        QTest::newRow("Ctrl+Right stays")
            << int(Qt::Key_Right) << int(Qt::ControlModifier) << 5 << "field";
        QTest::newRow("Ctrl+Left stays")
            << int(Qt::Key_Left) << int(Qt::ControlModifier) << 5 << "field";
    }
    void keysThatStayOrLeave() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, repeat);
        QFETCH(QString, focused);
        DateFieldFixture f;
        QTRY_VERIFY(f.field->hasFocus());
        for (int i = 0; i < repeat; ++i)
            QTest::keyClick(f.field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const QWidget* expected = f.after;
        if (focused == QLatin1String("field"))
            expected = f.field;
        else if (focused == QLatin1String("before"))
            expected = f.before;
        QTRY_VERIFY(expected->hasFocus());
        // Moving through the parts or out of the field must not count as an edit.
        QCOMPARE(f.field->date(), QDate(2026, 12, 14));
    }

    void ctrlArrowsMoveBetweenParts() {
        DateFieldFixture f;
        QTRY_VERIFY(f.field->hasFocus());
        f.field->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(f.field, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(f.field->currentSection(), QDateTimeEdit::MonthSection);
        // The 3 shows that the current part is also where typing goes. One Ctrl+Left then reaches
        // the day, so the single digit must not have moved on to the year.
        QTest::keyClicks(f.field, QStringLiteral("3"));
        QCOMPARE(f.field->date(), QDate(2026, 3, 14));
        QTest::keyClick(f.field, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(f.field->currentSection(), QDateTimeEdit::DaySection);
    }

    void anImpossibleDateKeepsTheLastValidOne() {
        DateFieldFixture f;
        QTRY_VERIFY(f.field->hasFocus());
        QTest::keyClicks(f.field, QStringLiteral("30.2.2027"));
        QVERIFY(f.field->hasFocus());
        // 30.02. never exists; 30.12.2026 was the last valid state on the way.
        QCOMPARE(f.field->date(), QDate(2026, 12, 30));
    }
};

// The test class is declared in this source file, so its moc output is included below, after the
// class.
QTEST_MAIN(TestDateField)
#include "tst_datefield.moc"
