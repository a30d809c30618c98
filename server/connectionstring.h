#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace korvelund {

// A libpq connection string, read in either of its forms: "key=value" pairs
// (a value may be quoted with '…', a backslash escapes the next character) or
// a postgresql:// URI (the scheme in any case). Both are kept as key=value
// pairs, so that the program can add its own settings in front and drop every
// secret wherever it stood. libpq's secrets are the keys it marks as such:
// password, sslpassword and oauth_client_secret, in any case.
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
    // A secret in any form: password=…, sslpassword=…, or user:password@ in a URI.
    bool hasSecret() const;
    // The first secret key found ("password" for the password of a URI);
    // empty without one.
    QString secretKey() const;
    // The secrets' values, as given and decoded.
    QStringList secrets() const;
    void remove(const QString& key);

    // key=value form, quoted where needed; no secret is ever written.
    QString toStringWithoutSecrets() const;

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
    std::optional<QString> m_uriPassword; // as written between the user and the host
};

// The connection string without any secret: "password=…", "sslpassword=…"
// pairs in every quoting and spelling, and the password of a URI. Used for
// everything that is stored.
QString withoutSecrets(const QString& connection);

// `text` (an error message) with every secret of `connection` made
// unreadable, and anything that looks like a secret besides ("password=…",
// "://user:…@"): no message ever repeats one.
QString hideSecrets(QString text, const QString& connection);

// A value quoted as libpq reads it, when it needs quoting.
QString quotedConnectionValue(const QString& value);

} // namespace korvelund
