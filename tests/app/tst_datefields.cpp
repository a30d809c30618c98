// Every date field of the window typed into with real keys after a real
// click: wherever the click put the cursor, a whole date typed is that date,
// in each form the command line takes too. The start field's change is one
// step that Ctrl+Z takes back; a closure's days reach KALENDER.INI.
#include "testfiles.h"
#include "windowfixture.h"

#include "datefield.h"
#include "orderlabel.h"

#include <QAction>
#include <QDialog>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QDate Today(2026, 12, 14);
// One date for all four written forms. The two-digit year has to become 2027, not 1927, and 24
// cannot be mistaken for a month.
const QDate ChristmasEve(2027, 12, 24);

// Where a click puts the cursor in "dd.MM.yyyy": the middle of a part, or
// nowhere (the whole text selected with Ctrl+A).
enum class Click { Day, Month, Year, SelectAll };

// A failing check in here returns from this helper alone; the calling test runs on and fails at
// its own checks.
void typeDate(DateField* field, Click click, const QString& typed) {
    auto* text = field->findChild<QLineEdit*>();
    QTRY_VERIFY(text);
    if (click == Click::SelectAll) {
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    } else {
        // In "dd.MM.yyyy" the day fills the characters 0 and 1, the month 3 and 4, the year 6 to
        // 9. The positions 1, 4 and 8 therefore lie inside their part.
        const int character = click == Click::Day ? 1 : click == Click::Month ? 4 : 8;
        const int y = text->height() / 2;
        int x = 0;
        // Feels its way to the right pixel by pixel until the line edit reports the wanted
        // position, so it does not depend on font or margins. The width ends the search if the
        // text is too short.
        while (x < text->width() && text->cursorPositionAt(QPoint(x, y)) < character)
            ++x;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x + 1, y));
        QTRY_VERIFY(field->hasFocus());
    }
    // The date is typed without Enter, so it is up to the caller to move the focus on and have it
    // taken.
    QTest::keyClicks(field, typed);
}

QDialog* openCalendarDialog(WindowFixture& f) {
    f.window->findChild<QAction*>(QStringLiteral("actCalendar"))->trigger();
    auto* dialog = f.window->findChild<QDialog*>(QStringLiteral("dlgCalendar"));
    // Clicks and focus need a window that is really on screen. A timeout just warns here; the
    // test's own checks then decide.
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        qWarning("calendar dialog not shown");
    return dialog;
}

} // namespace

class TestDateFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTypedDateIsTakenInEveryField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("click");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        const QList<std::pair<const char*, Click>> clicks{{"day", Click::Day},
                                                          {"month", Click::Month},
                                                          {"year", Click::Year},
                                                          {"all", Click::SelectAll}};
        // Three fields, four places to click and four written forms make 48 rows; the short form
        // adds one for each field, 51 in all.
        for (const char* field : {"dtpOrderStart", "dtpClosureFirst", "dtpClosureLast"}) {
            for (const auto& [where, click] : clicks) {
                for (const char* typed : {"24.12.2027", "24.12.27", "2027-12-24", "24122027"})
                    QTest::addRow("%s, %s, %s", field, where, typed)
                        << field << int(click) << typed << ChristmasEve;
            }
            // Without leading zeros the parts are shorter than the places in the field. 3 January
            // also shows up a swap of day and month, which would give 1 March.
            QTest::addRow("%s, short parts", field)
                << field << int(Click::Year) << "3.1.2027" << QDate(2027, 1, 3);
        }
    }
    void aTypedDateIsTakenInEveryField() {
        QFETCH(QString, field);
        QFETCH(int, click);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        WindowFixture f;
        WindowControls& w = f.start([] { return Today; });

        if (field == u"dtpOrderStart") {
            const QByteArray before = f.table().cell(0, 1);
            typeDate(qobject_cast<DateField*>(w.dtpOrderStart), Click(click), typed);
            // Leaving the field is what takes the typed date into the plan.
            QTest::keyClick(w.dtpOrderStart, Qt::Key_Tab);
            QTRY_VERIFY(w.edtOrderDuration->hasFocus());
            const QByteArray label = f.table().cell(0, 1);
            // Only the start is compared, as in " (24.12.2027 - ", because the end depends on the
            // order's duration.
            const QByteArray dates = " (" + expected.toString(u"dd.MM.yyyy").toUtf8() + " - ";
            QVERIFY2(label.contains(dates), label.constData());
            QCOMPARE(f.ordersBytes(), f.expectedOrders());
            // One step, taken back straight after.
            QTest::keyClick(w.edtOrderDuration, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(f.table().cell(0, 1), before);
            QCOMPARE(f.ordersBytes(), f.expectedOrders());
            QVERIFY(f.messages.isEmpty());
            return;
        }

        QDialog* dialog = openCalendarDialog(f);
        QVERIFY(dialog);
        auto* first = dialog->findChild<DateField*>(QStringLiteral("dtpClosureFirst"));
        auto* last = dialog->findChild<DateField*>(QStringLiteral("dtpClosureLast"));
        const bool typingFirst = field == u"dtpClosureFirst";
        // The other day of the closure, typed as a whole.
        const QDate other = typingFirst ? expected.addDays(7) : expected.addDays(-4);
        // For 24.12.2027 the other day is the 31st when the first day is under test and the 20th
        // when the last day is, so the closure always runs forwards.
        typeDate(typingFirst ? first : last, Click(click), typed);
        typeDate(typingFirst ? last : first, Click::SelectAll, other.toString(u"dd.MM.yyyy"));
        auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("edtClosureText"));
        // The click also takes the focus from the date field typed last, before the button is
        // pressed.
        QTest::mouseClick(text, Qt::LeftButton);
        QTest::keyClicks(text, QStringLiteral("Betriebsurlaub"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClosureAdd")),
                          Qt::LeftButton);

        const QDate from = typingFirst ? expected : other;
        const QDate to = typingFirst ? other : expected;
        // Gives, for example, "2027-12-24..2027-12-31=Betriebsurlaub". Both days are in it, so
        // typing the second date must not have altered the first.
        const QByteArray line = from.toString(Qt::ISODate).toUtf8() + ".." +
                                to.toString(Qt::ISODate).toUtf8() + "=Betriebsurlaub\n";
        const QByteArray file = readBytes(f.folder() + QStringLiteral("/KALENDER.INI"));
        QVERIFY2(file.contains(line), file.constData());
        QCOMPARE(f.store->document().calendar().closures.size(), 1);
        QVERIFY(f.messages.isEmpty());
        dialog->close();
    }
};

QTEST_MAIN(TestDateFields)
#include "tst_datefields.moc"
