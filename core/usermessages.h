#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

namespace korvelund {

// The one way the program talks to the user in a message box. The window
// shows real modal boxes; tests record what would have been shown.
class UserMessages {
public:
    virtual ~UserMessages() = default;
    // An error's own message text, one OK button.
    virtual void showError(const QString& message) = 0;
    // A notice such as "Ungültige Eingabe!", one OK button.
    virtual void showInformation(const QString& message) = 0;
    // A question with its answers as buttons (German, e.g. "Nur lesen",
    // "Beenden"); returns the index of the answer chosen. The first answer is
    // the default. Without a way to ask, the default stands.
    virtual int ask(const QString& question, const QStringList& answers) {
        Q_UNUSED(question);
        Q_UNUSED(answers);
        return 0;
    }

    // What an operation has to tell, one box per message, in its order.
    void show(const Outcome& outcome) {
        for (const Outcome::Message& message : outcome.messages()) {
            if (message.error)
                showError(message.text);
            else
                showInformation(message.text);
        }
    }
};

} // namespace korvelund
