#pragma once

#include <QDateEdit>

#include <optional>

namespace korvelund {

// The order's start date: date only, a calendar pop-up, the plan's date text
// form, 1 October 1752 to 31 December 9999.
//
// Typing works the way dates are written: digits fill the day, month and year
// in the format's order, a full part moves on by itself, a separator (any
// punctuation or a space) moves to the next part and never leaves the field.
// "05.02.2027", "5.2.2027" and "05022027" give the same date, also over a
// selected text. A year of one or two digits means 1941 to 2040. Tab and
// Shift+Tab leave the field like any other field; Ctrl+Left/Right move
// between the parts and stop at the first and the last.
class OrderDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit OrderDateEdit(const QString& displayFormat, QWidget* parent = nullptr);

    // The year a typed year of at most two digits stands for: 41..99 are
    // 1941..1999, 0..40 are 2000..2040; longer years stay as typed.
    static int typedYear(const QString& digits);

    // Takes the typed text over (Enter, leaving the field) and ends the typed
    // entry, so that the next digit starts a new date over the whole text.
    void finishTyping();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The date being typed, part by part in the display order.
    struct TypedDate {
        QString parts[3];
        int part = 0;
        bool partStarted = false; // a digit went into the current part
        bool movedOn = false;     // the last digit filled its part and moved on
    };

    void typeCharacter(QChar character);
    void startTyping();
    int partLength(int part) const;
    void showTypedDate();

    std::optional<TypedDate> m_typed;
    bool m_showingTyped = false;
};

} // namespace korvelund
