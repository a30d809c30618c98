// Typing a start date: the forms people type, two-digit years, and which
// keys leave the field.
#include "orderdateedit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

using namespace korvelund;

namespace {

// The field between two others, shown and focused, holding 14.12.2026.
struct DateFieldFixture {
    // The layout hands the three edits to the window as children, so the window deletes them and
    // the raw pointers need no delete. They are added from left to right, which also gives the tab
    // order that the leave-by-key tests rely on.
    DateFieldFixture() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        field->setDate(QDate(2026, 12, 14));
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window did not become active");
        // The reason matters: a date edit that gets the focus by Tab selects its first part, here
        // the day, so the keys typed next replace the day and go on from there.
        field->setFocus(Qt::TabFocusReason);
    }
    QWidget window;
    QLineEdit* before = new QLineEdit;
    OrderDateEdit* field = new OrderDateEdit(QStringLiteral("dd.MM.yyyy"));
    QLineEdit* after = new QLineEdit;
};

} // namespace

// Each test that types builds its own DateFieldFixture, so it starts at 14.12.2026 whatever ran
// before it.
class TestOrderDateEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedFormsGiveTheDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QDate>("expected");
        // Differs from the fixture's 14.12.2026 in day, month and year, so a part that the typing
        // failed to reach shows up as a wrong date.
        const QDate feb5(2027, 2, 5);
        QTest::newRow("full") << "05.02.2027" << false << feb5;
        QTest::newRow("short parts") << "5.2.2027" << false << feb5;
        QTest::newRow("digits only") << "05022027" << false << feb5;
        QTest::newRow("over a selected text") << "05.02.2027" << true << feb5;
        QTest::newRow("short parts over a selected text") << "5.2.2027" << true << feb5;
        QTest::newRow("other separators") << "5/2-2027" << false << feb5;
        // The trailing separator comes when there is no further part to go to; it must neither
        // leave the field nor spoil the year.
        QTest::newRow("separator after the year stays") << "5.2.2027." << false << feb5;
        QTest::newRow("two-digit year 27") << "5.2.27" << false << feb5;
        QTest::newRow("two-digit year 41") << "1.1.41" << false << QDate(1941, 1, 1);
        QTest::newRow("two-digit year 99") << "31.12.99" << false << QDate(1999, 12, 31);
        QTest::newRow("two-digit year 00") << "1.1.00" << false << QDate(2000, 1, 1);
        QTest::newRow("two-digit year 40") << "1.1.40" << false << QDate(2040, 1, 1);
        QTest::newRow("one-digit year") << "3.4.7" << false << QDate(2007, 4, 3);
        QTest::newRow("31 before a long month") << "31.3.2027" << false << QDate(2027, 3, 31);
        // Typing 20 over the day of 14.12.2026 gives 20.12.2026: parts that were not typed keep
        // their old values.
        QTest::newRow("day only keeps month and year") << "20" << false << QDate(2026, 12, 20);
    }
    void typedFormsGiveTheDate() {
        QFETCH(QString, typed);
        QFETCH(bool, selectAll);
        QFETCH(QDate, expected);
        DateFieldFixture f;
        // The focus arrives through the event loop, so the test waits for it before it sends keys.
        QTRY_VERIFY(f.field->hasFocus());
        if (selectAll)
            QTest::keyClick(f.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.field, typed);
        QVERIFY(f.field->hasFocus());
        QCOMPARE(f.field->date(), expected);
        // The text is compared too, as a short form such as 5.2.27 has to end up written out as
        // 05.02.2027.
        QCOMPARE(f.field->text(), expected.toString(QStringLiteral("dd.MM.yyyy")));
        // Leaving keeps what was typed.
        QTest::keyClick(f.field, Qt::Key_Tab);
        QCOMPARE(f.field->date(), expected);
    }

    // The two-digit years turn over between 40 and 41: 40 is read as 2040, 41 as 1941. Four digits
    // are taken as they stand.
    void typedYearRange_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("year");
        QTest::newRow("0") << "0" << 2000;
        QTest::newRow("40") << "40" << 2040;
        QTest::newRow("41") << "41" << 1941;
        QTest::newRow("99") << "99" << 1999;
        QTest::newRow("four digits") << "1960" << 1960;
    }
    void typedYearRange() {
        QFETCH(QString, digits);
        QFETCH(int, year);
        QCOMPARE(OrderDateEdit::typedYear(digits), year);
    }

    void keysThatStayOrLeave_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("focused"); // "field", "before", "after"
        QTest::newRow("Tab leaves forward") << int(Qt::Key_Tab) << 0 << 1 << "after";
        QTest::newRow("Shift+Tab leaves backward")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1 << "before";
        // Five presses are more than the three parts of dd.MM.yyyy, so the run goes on pressing at
        // the last part, where a further step could leave the field.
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
        // None of these keys is a digit, so the date has to be the fixture's, also after the field
        // was left.
        QCOMPARE(f.field->date(), QDate(2026, 12, 14));
    }

    void ctrlArrowsMoveBetweenParts() {
        DateFieldFixture f;
        QTRY_VERIFY(f.field->hasFocus());
        f.field->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(f.field, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(f.field->currentSection(), QDateTimeEdit::MonthSection);
        // Replaces only the month: 14.12.2026 becomes 14.03.2026. The month has to stay the
        // current part after the digit, since the single Ctrl+Left below is expected to reach the
        // day.
        QTest::keyClicks(f.field, QStringLiteral("3"));
        QCOMPARE(f.field->date(), QDate(2026, 3, 14));
        QTest::keyClick(f.field, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(f.field->currentSection(), QDateTimeEdit::DaySection);
    }

    void anImpossibleDateKeepsTheLastValidOne() {
        DateFieldFixture f;
        QTRY_VERIFY(f.field->hasFocus());
        // The 30 makes 30.12.2026, then the 2 asks for 30 February. The year typed after that is
        // not taken either, so the date below is in 2026 and not in 2027.
        QTest::keyClicks(f.field, QStringLiteral("30.2.2027"));
        QVERIFY(f.field->hasFocus());
        // 30.02. never exists; 30.12.2026 was the last valid state on the way.
        QCOMPARE(f.field->date(), QDate(2026, 12, 30));
    }
};

QTEST_MAIN(TestOrderDateEdit)
#include "tst_orderdateedit.moc"
