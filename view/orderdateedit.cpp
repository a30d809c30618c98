#include "orderdateedit.h"

#include "datetext.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace korvelund {

namespace {

bool isSeparator(QChar character) {
    return character.isPunct() || character.isSpace() || character.isSymbol();
}

} // namespace

OrderDateEdit::OrderDateEdit(const QString& displayFormat, QWidget* parent)
    : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(displayFormat);
    setDateRange(QDate(1752, 10, 1), QDate(9999, 12, 31));
    // A click into the text lands on the line edit, not on this widget: it
    // too ends a typed entry, so that typing starts at the part clicked.
    lineEdit()->installEventFilter(this);
    // A date set from elsewhere (the calendar, the program) ends a typed entry.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_showingTyped)
            m_typed.reset();
    });
}

int OrderDateEdit::typedYear(const QString& digits) {
    return yearOfTypedDigits(digits);
}

bool OrderDateEdit::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward =
                key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // The window's focus chain, not the next part of the date.
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    return QDateEdit::event(event);
}

bool OrderDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        m_typed.reset();
    return QDateEdit::eventFilter(watched, event);
}

void OrderDateEdit::finishTyping() {
    m_typed.reset();
    interpretText();
    if (hasFocus())
        selectAll();
}

bool OrderDateEdit::focusNextPrevChild(bool next) {
    // QDateEdit steps to the next part here and, past the last one, out of
    // the field: only Tab may leave it.
    const int target = currentSectionIndex() + (next ? 1 : -1);
    if (target < 0 || target >= sectionCount())
        return true;
    return QDateEdit::focusNextPrevChild(next);
}

void OrderDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && (text[0].isDigit() || isSeparator(text[0]))) {
        typeCharacter(text[0]);
        event->accept();
        return;
    }
    m_typed.reset();
    QDateEdit::keyPressEvent(event);
}

void OrderDateEdit::focusInEvent(QFocusEvent* event) {
    m_typed.reset();
    QDateEdit::focusInEvent(event);
}

void OrderDateEdit::focusOutEvent(QFocusEvent* event) {
    m_typed.reset();
    QDateEdit::focusOutEvent(event);
}

void OrderDateEdit::mousePressEvent(QMouseEvent* event) {
    m_typed.reset();
    QDateEdit::mousePressEvent(event);
}

int OrderDateEdit::partLength(int part) const {
    return sectionAt(part) == YearSection ? 4 : 2;
}

void OrderDateEdit::startTyping() {
    TypedDate typed;
    const QLineEdit* edit = lineEdit();
    const bool wholeText = edit->hasSelectedText() && edit->selectedText() == edit->text();
    typed.part = wholeText ? 0 : std::clamp(currentSectionIndex(), 0, sectionCount() - 1);
    // Parts not typed keep the field's date.
    for (int part = 0; part < sectionCount() && part < 3; ++part)
        typed.parts[part] = sectionText(sectionAt(part));
    m_typed = typed;
}

void OrderDateEdit::typeCharacter(QChar character) {
    if (!m_typed)
        startTyping();
    TypedDate& typed = *m_typed;
    const int lastPart = std::min(sectionCount(), 3) - 1;
    if (character.isDigit()) {
        QString& digits = typed.parts[typed.part];
        if (!typed.partStarted)
            digits.clear();
        else if (digits.size() >= partLength(typed.part))
            return; // the last part is full
        digits += character;
        typed.partStarted = true;
        typed.movedOn = false;
        if (digits.size() == partLength(typed.part) && typed.part < lastPart) {
            ++typed.part;
            typed.partStarted = false;
            typed.movedOn = true;
        }
    } else if (typed.movedOn) {
        // The separator after a full part ("05."): the part already moved on.
        typed.movedOn = false;
    } else if (typed.part < lastPart) {
        ++typed.part;
        typed.partStarted = false;
    }
    showTypedDate();
}

void OrderDateEdit::showTypedDate() {
    const TypedDate& typed = *m_typed;
    int day = 0;
    int month = 0;
    int year = 0;
    for (int part = 0; part < std::min(sectionCount(), 3); ++part) {
        const QString& digits = typed.parts[part];
        switch (sectionAt(part)) {
        case DaySection:
            day = digits.toInt();
            break;
        case MonthSection:
            month = digits.toInt();
            break;
        case YearSection:
            year = typedYear(digits);
            break;
        default:
            break;
        }
    }
    // A date that is not (yet) valid, such as 31 with February still in the
    // month, keeps the last valid one on screen; the typed parts stay.
    const QDate date(year, month, day);
    if (date.isValid() && date >= minimumDate() && date <= maximumDate()) {
        m_showingTyped = true;
        setDate(date);
        m_showingTyped = false;
    }
    setCurrentSectionIndex(typed.part);
    setSelectedSection(sectionAt(typed.part));
}

} // namespace korvelund
