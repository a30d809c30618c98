#include "typedlengthlimit.h"

#include <QLineEdit>

namespace korvelund {

TypedLengthLimit::TypedLengthLimit(QLineEdit* field, int maximum)
    : QObject(field)
    , m_field(field)
    , m_maximum(maximum)
    , m_lastText(field->text()) {
    // QLineEdit emits textEdited ahead of textChanged, so m_lastText is still
    // the text before the edit when onTextEdited runs. After onTextEdited has
    // put the old text back, QLineEdit still emits textChanged with the
    // refused text; the field's own text is what counts.
    connect(field, &QLineEdit::textEdited, this, &TypedLengthLimit::onTextEdited);
    connect(field, &QLineEdit::textChanged, this, [this] { m_lastText = m_field->text(); });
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
