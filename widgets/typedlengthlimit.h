#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace korvelund {

// Limits what the user types into a field to a number of characters, while
// text the program sets stays whole. (QLineEdit's own maximum length would
// also cut a longer name loaded from the plan, and the cut would be saved.)
class TypedLengthLimit : public QObject {
    Q_OBJECT
public:
    TypedLengthLimit(QLineEdit* field, int maximum);

private:
    void onTextEdited(const QString& text);

    QLineEdit* m_field;
    int m_maximum;
    QString m_lastText;
};

} // namespace korvelund
