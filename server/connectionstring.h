#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace korvelund {

// A libpq connection string, read in either of its forms: "key=value" pairs
// (a value may be quoted with '…', a backslash escapes the next character) or
// a postgresql:// URI. Both are kept as key=value pairs, so that the program
// can add its own settings in front and drop the password wherever it stood.
class ConnectionString {
public:
    using Pair = std::pair<QString, QString>;

    // Never fails: what cannot be read (an unterminated quote, a key without
    // "=") is noted in error(), and a broken value runs to the end of the text,
    // so that no part of a password is ever taken for another setting.
    static ConnectionString parse(const QString& text);

    const QString& error() const { return m_error; }
    const QList<Pair>& pairs() const { return m_pairs; }
    // The last value given for the key (libpq takes the last); empty when none.
    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    // A password in any form: password=…, or user:password@ in a URI.
    bool hasPassword() const;
    void remove(const QString& key);

    // key=value form, quoted where needed; the password is never written.
    QString toStringWithoutPassword() const;

    // The fields libpq's password file matches on, with libpq's defaults.
    QString host() const;
    QString port() const;
    QString database() const;
    QString user() const;

private:
    void parsePairs(const QString& text);
    void parseUri(const QString& text);

    QList<Pair> m_pairs;
    QString m_error;
    bool m_uriPassword = false;
};

// The connection string without any password: "password=…" pairs in every
// quoting, and the password of a URI. Used for everything that is stored.
QString withoutPassword(const QString& connection);

// A value quoted as libpq reads it, when it needs quoting.
QString quotedConnectionValue(const QString& value);

} // namespace korvelund
