#pragma once

#include "usermessages.h"

#include <QStringList>

#include <functional>
#include <type_traits>

namespace korvelund::test {

// Records what would have been shown in message boxes, in the order shown.
class RecordingMessages : public UserMessages {
public:
    void showError(const QString& message) override {
        errors.append(message);
        if (whenShown)
            whenShown();
    }
    void showInformation(const QString& message) override {
        notices.append(message);
        if (whenShown)
            whenShown();
    }
    int ask(const QString& question, const QStringList& answers) override {
        questions.append(question);
        offeredAnswers.append(answers);
        return answer;
    }

    // Records what an operation of the plan tells, as the window would show
    // it, and hands its result on (an Outcome, or a result that holds one).
    template <typename Result> Result record(Result result) {
        if constexpr (std::is_same_v<Result, Outcome>)
            show(result);
        else
            show(result.outcome);
        return result;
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
    // Called as each error or notice is shown: what the user sees behind it.
    std::function<void()> whenShown;
};

} // namespace korvelund::test
