#include "typedlengthlimit.h"

#include <QLineEdit>

namespace korvelund {

TypedLengthLimit::TypedLengthLimit(QLineEdit* field, int maximum)
    : QObject(field)
    , m_field(field)
    , m_maximum(maximum)
    , m_lastText(field->text()) {
    // Connected before textChanged's tracker sees the edit: QLineEdit emits
    // textEdited ahead of textChanged, so m_lastText is still the old text.
    connect(field, &QLineEdit::textEdited, this, &TypedLengthLimit::onTextEdited);
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_lastText = text; });
}

void TypedLengthLimit::onTextEdited(const QString& text) {
    if (text.size() <= m_maximum || text.size() <= m_lastText.size())
        return;
    const int cursor =
        m_field->cursorPosition() - static_cast<int>(text.size() - m_lastText.size());
    m_field->setText(m_lastText);
    m_field->setCursorPosition(std::max(cursor, 0));
}

} // namespace korvelund
