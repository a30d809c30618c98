#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvelund {

// What an operation on the plan has to tell its user: errors (something
// failed; each text says what and what it means for the plan) and notices
// (something was done that the user should know of), in the order they
// arose. The store and the commands return one; the window shows it through
// UserMessages. A failure may come without a text when the user was told of
// the same cause already.
class [[nodiscard]] Outcome {
public:
    Outcome() = default;
    static Outcome failure(const QString& error);
    // Failed, and nothing new to tell (the cause was reported before).
    static Outcome silentFailure();

    bool succeeded() const { return !m_failed; }
    bool isEmpty() const { return !m_failed && m_messages.isEmpty(); }
    QStringList errors() const;
    QStringList notices() const;

    void addError(const QString& error);
    void addNotice(const QString& notice);
    // Appends what `other` has to tell; a failure there is a failure here.
    Outcome& operator+=(const Outcome& other);

    struct Message {
        bool error;
        QString text;
    };
    const QList<Message>& messages() const { return m_messages; }

private:
    QList<Message> m_messages;
    bool m_failed = false;
};

} // namespace korvelund
