#pragma once

#include <QString>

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
};

} // namespace korvelund
