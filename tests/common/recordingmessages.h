#pragma once

#include "usermessages.h"

#include <QStringList>

namespace korvelund::test {

// Records what would have been shown in message boxes, in the order shown.
class RecordingMessages : public UserMessages {
public:
    void showError(const QString& message) override { errors.append(message); }
    void showInformation(const QString& message) override { notices.append(message); }
    int ask(const QString& question, const QStringList& answers) override {
        questions.append(question);
        offeredAnswers.append(answers);
        return answer;
    }

    bool isEmpty() const { return errors.isEmpty() && notices.isEmpty() && questions.isEmpty(); }
    void clear() {
        errors.clear();
        notices.clear();
        questions.clear();
        offeredAnswers.clear();
    }

    QStringList errors;                // showError texts
    QStringList notices;               // showInformation texts
    QStringList questions;             // ask texts
    QList<QStringList> offeredAnswers; // their answers
    int answer = 0;                    // what every question is answered with
};

} // namespace korvelund::test
