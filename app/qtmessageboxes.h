#pragma once

#include "usermessages.h"

namespace korvelund {

// Real modal message boxes with one OK button, over the active window. Each
// kind of box loads its icon (and the OK button's) once in the program's
// life: Qt would look them up in the icon theme and read them from disk at
// every box.
class QtMessageBoxes : public UserMessages {
public:
    void showError(const QString& message) override;
    void showInformation(const QString& message) override;
    int ask(const QString& question, const QStringList& answers) override;
};

} // namespace korvelund
