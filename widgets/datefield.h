#pragma once

#include <QDate>
#include <QDateEdit>

#include <optional>

namespace korvelund {

// The program's one date editor: every field that takes a date is one of
// these, so that a date is typed the same way everywhere.
//
// Use: `new DateField(dateText.format())` (or the default "dd.MM.yyyy"),
// then date()/setDate() and the dateChanged signal as with a QDateEdit. It
// is date only, with a calendar pop-up, from 1 October 1752 to 31 December
// 9999 (setDateRange narrows it). An owner that takes the date over at other
// moments than leaving the field (Enter) calls takeTyping() first.
//
// Typing works the way dates are written (the grammar is readDateText's):
// - Digits fill day, month and year in the field's order, starting at the
//   part the cursor is in (all of them when the whole text is selected); a
//   full part moves on by itself, a separator (any punctuation or a space)
//   moves to the next part and never leaves the field. A year of one or two
//   digits means 1941 to 2040.
// - A whole date typed anywhere is taken as that date: "24.12.2027" typed
//   after a click into the year is 24 December 2027, and so are
//   "2027-12-24" and "24122027".
// - A date that does not exist (yet), such as 31 with February in the month,
//   keeps the last valid one on screen.
// - Tab and Shift+Tab leave the field like any other; Ctrl+Left and
//   Ctrl+Right move between the parts and stop at the first and the last.
// - Ctrl+Z takes back what was typed (or stepped with the arrow keys) since
//   the date was last taken over; with nothing of that left, Ctrl+Z and the
//   redo keys go on to the window (its undo of the last step).
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(const QString& displayFormat = QStringLiteral("dd.MM.yyyy"),
                       QWidget* parent = nullptr);

    // Takes the typed text over and forgets the field's own typing: the next
    // digit starts a new date over the whole text, Ctrl+Z goes to the window.
    void takeTyping();
    // Whether the date shown was typed or stepped since it was last taken over.
    bool hasOwnEdit() const;

    // The arrow keys, Page Up/Down and the wheel: an edit of the field's own.
    void stepBy(int steps) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // What was typed since the typing began, and where it began.
    struct TypedDate {
        QString characters;
        int firstPart = 0;
        QString shownParts[3]; // the parts as the field showed them then
    };
    // The parts after reading the typed characters part by part from
    // `firstPart`, and the part the next digit goes into. Overflows when
    // they run past the last part.
    struct PartReading {
        QString parts[3];
        int part = 0;
        bool overflows = false;
    };

    void typeCharacter(QChar character);
    void startTyping();
    int partCount() const;
    int partLength(int part) const;
    QString order() const;
    PartReading readParts(const TypedDate& typed, int firstPart) const;
    void showTypedDate();
    void noteOwnEdit();

    std::optional<TypedDate> m_typed;
    bool m_showingTyped = false;
    // The date before the field's own edit began; none since it was taken over.
    std::optional<QDate> m_beforeOwnEdit;
};

// A date field in "dd.MM.yyyy" showing `date`, named for tests and screen
// readers: what the dialogs that ask for a day (a due date, a downtime, the
// days of a print) make their fields with.
DateField* createDateField(const char* objectName, const QString& accessibleName, QDate date,
                           QWidget* parent = nullptr);

} // namespace korvelund
