#pragma once

#include "usermessages.h"

#include <QStringList>

namespace korvelund::test {

// Records what would have been shown in message boxes, in the order shown.
class RecordingMessages : public UserMessages {
public:
    void showError(const QString& message) override { errors.append(message); }
    void showInformation(const QString& message) override { notices.append(message); }

    bool isEmpty() const { return errors.isEmpty() && notices.isEmpty(); }
    void clear() {
        errors.clear();
        notices.clear();
    }

    QStringList errors;  // showError texts
    QStringList notices; // showInformation texts
};

} // namespace korvelund::test
