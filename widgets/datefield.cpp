#include "datefield.h"

#include "datetext.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace korvelund {

namespace {

bool isUndoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo);
}

bool isRedoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Redo) ||
           (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
}

} // namespace

DateField::DateField(const QString& displayFormat, QWidget* parent)
    : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(displayFormat);
    setDateRange(QDate(1752, 10, 1), QDate(9999, 12, 31));
    // A click into the text lands on the line edit, not on this widget: it
    // too ends a typed entry, so that typing starts at the part clicked.
    lineEdit()->installEventFilter(this);
    // A date set from elsewhere (the calendar, the program) ends a typed
    // entry and is no edit of the field's own.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_showingTyped)
            return;
        m_typed.reset();
        m_beforeOwnEdit.reset();
    });
}

bool DateField::hasOwnEdit() const {
    return m_beforeOwnEdit && *m_beforeOwnEdit != date();
}

void DateField::noteOwnEdit() {
    if (!m_beforeOwnEdit)
        m_beforeOwnEdit = date();
}

bool DateField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The text inside would take the undo keys for its own history even
        // with nothing to undo: they go to the window unless the field has
        // an edit of its own to take back.
        if (isUndoKey(key) || isRedoKey(key)) {
            event->setAccepted(isUndoKey(key) && hasOwnEdit());
            return true;
        }
    }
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

bool DateField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        m_typed.reset();
    return QDateEdit::eventFilter(watched, event);
}

void DateField::takeTyping() {
    m_typed.reset();
    interpretText();
    m_beforeOwnEdit.reset();
    if (hasFocus())
        selectAll();
}

bool DateField::focusNextPrevChild(bool next) {
    // QDateEdit steps to the next part here and, past the last one, out of
    // the field: only Tab may leave it.
    const int target = currentSectionIndex() + (next ? 1 : -1);
    if (target < 0 || target >= sectionCount())
        return true;
    return QDateEdit::focusNextPrevChild(next);
}

void DateField::keyPressEvent(QKeyEvent* event) {
    if (isUndoKey(event)) {
        if (hasOwnEdit()) {
            const QDate before = *m_beforeOwnEdit;
            setDate(before); // from elsewhere: ends the typed entry and the edit
            selectAll();
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    const QString text = event->text();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && (text[0].isDigit() || isDateSeparator(text[0]))) {
        typeCharacter(text[0]);
        event->accept();
        return;
    }
    m_typed.reset();
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        noteOwnEdit();
        m_showingTyped = true;
        QDateEdit::keyPressEvent(event);
        m_showingTyped = false;
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateField::stepBy(int steps) {
    noteOwnEdit();
    m_showingTyped = true;
    QDateEdit::stepBy(steps);
    m_showingTyped = false;
}

void DateField::focusInEvent(QFocusEvent* event) {
    m_typed.reset();
    QDateEdit::focusInEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event) {
    m_typed.reset();
    // Leaving the field takes its date over; its own pop-up does not.
    if (event->reason() != Qt::PopupFocusReason)
        m_beforeOwnEdit.reset();
    QDateEdit::focusOutEvent(event);
}

void DateField::mousePressEvent(QMouseEvent* event) {
    m_typed.reset();
    QDateEdit::mousePressEvent(event);
}

int DateField::partCount() const {
    return std::min(sectionCount(), 3);
}

int DateField::partLength(int part) const {
    return sectionAt(part) == YearSection ? 4 : 2;
}

QString DateField::order() const {
    QString letters;
    for (int part = 0; part < partCount(); ++part) {
        switch (sectionAt(part)) {
        case DaySection:
            letters += u'd';
            break;
        case MonthSection:
            letters += u'M';
            break;
        default:
            letters += u'y';
            break;
        }
    }
    return letters;
}

void DateField::startTyping() {
    TypedDate typed;
    const QLineEdit* edit = lineEdit();
    const bool wholeText = edit->hasSelectedText() && edit->selectedText() == edit->text();
    typed.firstPart = wholeText ? 0 : std::clamp(currentSectionIndex(), 0, partCount() - 1);
    // Parts not typed keep the field's date.
    for (int part = 0; part < partCount(); ++part)
        typed.shownParts[part] = sectionText(sectionAt(part));
    m_typed = typed;
}

DateField::PartReading DateField::readParts(const TypedDate& typed, int firstPart) const {
    PartReading reading;
    for (int part = 0; part < 3; ++part)
        reading.parts[part] = typed.shownParts[part];
    reading.part = firstPart;
    const int lastPart = partCount() - 1;
    bool partStarted = false; // a digit went into the current part
    bool movedOn = false;     // the last digit filled its part and moved on
    bool pastLast = false;    // a separator came after the last part
    for (QChar character : typed.characters) {
        QString& digits = reading.parts[reading.part];
        if (character.isDigit()) {
            if (pastLast || (partStarted && digits.size() >= partLength(reading.part))) {
                // More than the parts from here hold: the last part is full.
                reading.overflows = true;
                continue;
            }
            if (!partStarted)
                digits.clear();
            digits += character;
            partStarted = true;
            movedOn = false;
            if (digits.size() == partLength(reading.part) && reading.part < lastPart) {
                ++reading.part;
                partStarted = false;
                movedOn = true;
            }
        } else if (movedOn) {
            // The separator after a full part ("05."): the part already moved on.
            movedOn = false;
        } else if (reading.part < lastPart) {
            ++reading.part;
            partStarted = false;
        } else {
            pastLast = true;
        }
    }
    return reading;
}

void DateField::typeCharacter(QChar character) {
    if (!m_typed)
        startTyping();
    noteOwnEdit();
    m_typed->characters += character;
    showTypedDate();
}

void DateField::showTypedDate() {
    const TypedDate& typed = *m_typed;
    const DateText form = DateText::numeric(order(), QStringLiteral("."));
    // Typed from a later part, the characters may run past the last one:
    // then they were a date from its first part on.
    PartReading reading = readParts(typed, typed.firstPart);
    if (reading.overflows && typed.firstPart > 0)
        reading = readParts(typed, 0);
    // A whole date stands for itself wherever it was typed.
    QDate date = readDateText(typed.characters, form);
    if (!date.isValid()) {
        QStringList parts;
        for (int part = 0; part < partCount(); ++part)
            parts << reading.parts[part];
        date = readDateText(parts.join(u'.'), form);
    }
    // A date that is not (yet) valid, such as 31 with February still in the
    // month, keeps the last valid one on screen; the typed parts stay.
    if (date.isValid() && date >= minimumDate() && date <= maximumDate()) {
        m_showingTyped = true;
        setDate(date);
        m_showingTyped = false;
    }
    setCurrentSectionIndex(reading.part);
    setSelectedSection(sectionAt(reading.part));
}

DateField* createDateField(const char* objectName, const QString& accessibleName, QDate date,
                           QWidget* parent) {
    auto* field = new DateField(QStringLiteral("dd.MM.yyyy"), parent);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(accessibleName);
    if (date.isValid())
        field->setDate(date);
    return field;
}

} // namespace korvelund
