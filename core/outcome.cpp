/*
 * Gathers errors and notices in one list, with a separate flag for failure. Nothing here clears
 * the flag once it is set, and it can be set without a text, so an empty errors() does not prove
 * success.
 */
#include "outcome.h"

namespace korvelund {

Outcome Outcome::failure(const QString& error) {
    Outcome outcome;
    outcome.addError(error);
    return outcome;
}

Outcome Outcome::silentFailure() {
    Outcome outcome;
    outcome.m_failed = true;
    return outcome;
}

QStringList Outcome::errors() const {
    QStringList texts;
    for (const Message& message : m_messages) {
        if (message.error)
            texts.append(message.text);
    }
    return texts;
}

QStringList Outcome::notices() const {
    QStringList texts;
    for (const Message& message : m_messages) {
        if (!message.error)
            texts.append(message.text);
    }
    return texts;
}

void Outcome::addError(const QString& error) {
    m_failed = true;
    m_messages.append({true, error});
}

void Outcome::addNotice(const QString& notice) {
    m_messages.append({false, notice});
}

Outcome& Outcome::operator+=(const Outcome& other) {
    // The flag is merged on its own so that a silent failure carries over too.
    m_failed = m_failed || other.m_failed;
    m_messages.append(other.m_messages);
    return *this;
}

} // namespace korvelund
