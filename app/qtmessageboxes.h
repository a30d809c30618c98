#pragma once

#include "usermessages.h"

namespace korvelund {

// Real modal message boxes with one OK button, over the active window.
class QtMessageBoxes : public UserMessages {
public:
    void showError(const QString& message) override;
    void showInformation(const QString& message) override;
    int ask(const QString& question, const QStringList& answers) override;
};

} // namespace korvelund
