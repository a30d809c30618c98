/*
 * Reads a libpq connection string, as pairs or as a URI, into one ordered list of keys and values,
 * and gives it back, or cleans a message, without the secrets. The scheme at the start picks the
 * reader; both readers append in the order they find things, and lookups go from the end, so a
 * later setting wins. The password from a URI's user part is kept apart from the list, so writing
 * the list cannot show it, while the questions about secrets look in both places. Host, port, user
 * and database fall back to environment variables and then to fixed or login defaults.
 */
#include "connectionstring.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace korvelund {

namespace {

// The keys libpq marks as secret (shown as "*" by its dialogues); libpq
// reads them in lower case only, any other spelling is kept out all the same.
const char* const SecretKeys[] = {"password", "sslpassword", "oauth_client_secret"};

// Trimmed because a URI parameter can decode to a key with blanks around it: "%20Password" still
// counts as a secret.
bool isSecretKey(const QString& key) {
    return std::any_of(std::begin(SecretKeys), std::end(SecretKeys), [&](const char* secret) {
        return key.trimmed().compare(QLatin1String(secret), Qt::CaseInsensitive) == 0;
    });
}

// Only the start of the text decides: a "://" further on, inside some value, leaves the string to
// the pair reader.
bool startsUri(const QString& text) {
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// The escapes stand for UTF-8 bytes, hence the way through toUtf8(). "p%40ss" becomes "p@ss"; a
// "+" stays a plus.
QString decoded(const QString& part) {
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// getpwuid() returns storage that a later call may overwrite, so the name is copied into a QString
// at once. USER is asked only when the effective user has no passwd entry.
QString loginName() {
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

QString quotedConnectionValue(const QString& value) {
    // An empty value needs its quotes: parsePairs() skips blanks after "=", so a bare "host=
    // port=5432" would be read as the host "port=5432".
    const bool plain = !value.isEmpty() && !value.contains(u' ') && !value.contains(u'\'') &&
                       !value.contains(u'\\') && !value.contains(u'\t') && !value.contains(u'\n');
    if (plain)
        return value;
    QString quoted = QStringLiteral("'");
    for (const QChar ch : value) {
        // The counterpart of the backslash rule in parsePairs(): it's is written as 'it\'s' and
        // read back unchanged.
        if (ch == u'\'' || ch == u'\\')
            quoted += u'\\';
        quoted += ch;
    }
    return quoted + u'\'';
}

ConnectionString ConnectionString::parse(const QString& text) {
    ConnectionString result;
    // Trimmed before the scheme is looked for, otherwise a leading blank would send a URI to the
    // pair reader.
    const QString trimmed = text.trimmed();
    if (startsUri(trimmed))
        result.parseUri(trimmed);
    else
        result.parsePairs(trimmed);
    return result;
}

void ConnectionString::parsePairs(const QString& text) {
    // As libpq reads it: key, optional blanks, "=", optional blanks, value;
    // unquoted values end at a blank, a backslash takes the next character as it is.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const qsizetype keyStart = i;
        QString key;
        while (i < n && text[i] != u'=' && !text[i].isSpace())
            key += text[i++];
        while (i < n && text[i].isSpace())
            ++i;
        // In "host localhost" the key ends at the blank and an "l" stands where "=" is due.
        // Reading stops there, and the pairs found before it are kept.
        if (i >= n || text[i] != u'=') {
            // Whatever follows could be a value; none of it is kept. After a
            // secret it is likely the rest of it (a blank not escaped): it
            // counts as the secret's, and is never quoted back.
            if (!m_pairs.isEmpty() && isSecretKey(m_pairs.last().first)) {
                // "password=my secret" leaves two pairs under "password", "my" and "secret", so
                // that secrets() returns both parts and hideSecrets() masks each.
                m_pairs.append({m_pairs.last().first, text.mid(keyStart).trimmed()});
                m_error = QStringLiteral("nach dem Wert von „%1“ folgt Text ohne „=“ (ein "
                                         "Leerzeichen im Wert? Dann den Wert in '…' setzen)")
                              .arg(m_pairs.last().first);
                return;
            }
            m_error = QStringLiteral("nach „%1“ fehlt ein „=“").arg(key);
            return;
        }
        ++i;
        // Blanks after "=" belong to neither key nor value, so "host = db" reads like "host=db".
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && text[i] == u'\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                // A backslash at the very end has nothing to escape and is kept as a character of
                // the value.
                if (text[i] == u'\\' && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                    continue;
                }
                if (text[i] == u'\'') {
                    closed = true;
                    ++i;
                    break;
                }
                value += text[i++];
            }
            if (!closed) {
                m_error = QStringLiteral("ein Anführungszeichen (') wird nicht geschlossen");
                // The rest was all the value: nothing of it may survive as another setting.
                m_pairs.append({key, value});
                return;
            }
        } else {
            // Only a quote at the start of a value opens quoting; in ab'c it is an ordinary
            // character.
            while (i < n && !text[i].isSpace()) {
                if (text[i] == u'\\' && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                    continue;
                }
                value += text[i++];
            }
        }
        // Duplicate keys stay in the list in their order; value() settles which one counts, and
        // secrets() needs them all.
        m_pairs.append({key, value});
    }
}

void ConnectionString::parseUri(const QString& text) {
    QString rest = text.mid(text.indexOf(QLatin1String("://")) + 3);
    QString query;
    if (const qsizetype mark = rest.indexOf(u'?'); mark >= 0) {
        query = rest.mid(mark + 1);
        rest.truncate(mark);
    }
    QString path;
    // The user part may hold a '/' inside a password; the host part ends at
    // the first '/' after the last '@'.
    const qsizetype at = rest.lastIndexOf(u'@');
    const qsizetype slash = rest.indexOf(u'/', at < 0 ? 0 : at);
    if (slash >= 0) {
        path = rest.mid(slash + 1);
        rest.truncate(slash);
    }
    QString hosts = rest;
    // The index is still valid after the truncation, because the slash was searched from the "@"
    // onwards.
    if (at >= 0) {
        const QString userInfo = rest.left(at);
        hosts = rest.mid(at + 1);
        // The first colon separates, so "a:b:c@" is user "a" with password "b:c". The password is
        // stored undecoded; secrets() adds the decoded spelling.
        const qsizetype colon = userInfo.indexOf(u':');
        if (colon >= 0)
            m_uriPassword = userInfo.mid(colon + 1);
        const QString user = colon >= 0 ? userInfo.left(colon) : userInfo;
        if (!user.isEmpty())
            m_pairs.append({QStringLiteral("user"), decoded(user)});
    }
    QStringList hostNames;
    QStringList ports;
    bool anyPort = false;
    for (const QString& entry : hosts.split(u',')) {
        QString host = entry;
        QString port;
        // Brackets keep the colons of an IPv6 address apart from the one before the port:
        // "[::1]:5433" gives host "::1" and port "5433".
        if (host.startsWith(u'[')) {
            const qsizetype close = host.indexOf(u']');
            port = close >= 0 && host.mid(close + 1).startsWith(u':') ? host.mid(close + 2)
                                                                      : QString();
            host = close >= 0 ? host.mid(1, close - 1) : host.mid(1);
        } else if (const qsizetype colon = host.lastIndexOf(u':'); colon >= 0) {
            port = host.mid(colon + 1);
            host.truncate(colon);
        }
        hostNames << decoded(host);
        // An empty port is added too, because ports belong to hosts by position: "db1,db2:5433"
        // gives ",5433".
        ports << port;
        anyPort = anyPort || !port.isEmpty();
    }
    if (!hosts.isEmpty())
        m_pairs.append({QStringLiteral("host"), hostNames.join(u',')});
    if (anyPort)
        m_pairs.append({QStringLiteral("port"), ports.join(u',')});
    if (!path.isEmpty())
        m_pairs.append({QStringLiteral("dbname"), decoded(path)});
    // Split before decoding, so an escaped "%26" or "%3D" stays part of a value.
    for (const QString& parameter : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = parameter.indexOf(u'=');
        // Unlike in the pair form, reading goes on, since the next "&" shows where the following
        // parameter starts.
        if (equals < 0) {
            m_error = QStringLiteral("nach „%1“ fehlt ein „=“").arg(decoded(parameter));
            continue;
        }
        m_pairs.append({decoded(parameter.left(equals)), decoded(parameter.mid(equals + 1))});
    }
}

QString ConnectionString::value(const QString& key) const {
    for (auto it = m_pairs.crbegin(); it != m_pairs.crend(); ++it) {
        if (it->first == key)
            return it->second;
    }
    return {};
}

bool ConnectionString::contains(const QString& key) const {
    return std::any_of(m_pairs.cbegin(), m_pairs.cend(),
                       [&](const Pair& pair) { return pair.first == key; });
}

bool ConnectionString::hasSecret() const {
    return !secretKey().isEmpty();
}

// Reports the key in lower case however it was spelt. An empty URI password, as in "user:@db",
// counts here too, although secrets() has no text to return for it.
QString ConnectionString::secretKey() const {
    if (m_uriPassword)
        return QStringLiteral("password");
    for (const auto& [key, value] : m_pairs) {
        if (isSecretKey(key))
            return key.trimmed().toLower();
    }
    return {};
}

QStringList ConnectionString::secrets() const {
    QStringList found;
    // Both spellings, since a message may repeat either "p%40ss" or "p@ss".
    if (m_uriPassword)
        found << *m_uriPassword << decoded(*m_uriPassword);
    for (const auto& [key, value] : m_pairs) {
        if (isSecretKey(key))
            found << value;
    }
    // An empty secret would match at every position when hideSecrets() replaces it.
    found.removeAll(QString());
    found.removeDuplicates();
    return found;
}

// Removes each pair with exactly this key, duplicates included; m_uriPassword is not in the list
// and stays.
void ConnectionString::remove(const QString& key) {
    m_pairs.removeIf([&](const Pair& pair) { return pair.first == key; });
}

QString ConnectionString::toStringWithoutSecrets() const {
    QStringList parts;
    for (const auto& [key, value] : m_pairs) {
        if (!isSecretKey(key))
            parts << key + u'=' + quotedConnectionValue(value);
    }
    return parts.join(u' ');
}

// An empty value counts as not given, here and in the three methods below.
QString ConnectionString::host() const {
    QString host = value(QStringLiteral("host"));
    if (host.isEmpty())
        host = value(QStringLiteral("hostaddr"));
    if (host.isEmpty())
        host = qEnvironmentVariable("PGHOST");
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

QString ConnectionString::port() const {
    QString port = value(QStringLiteral("port"));
    if (port.isEmpty())
        port = qEnvironmentVariable("PGPORT");
    return port.isEmpty() ? QStringLiteral("5432") : port;
}

QString ConnectionString::user() const {
    QString user = value(QStringLiteral("user"));
    if (user.isEmpty())
        user = qEnvironmentVariable("PGUSER");
    return user.isEmpty() ? loginName() : user;
}

// Falls back to user(), and so through PGUSER to the login name.
QString ConnectionString::database() const {
    QString database = value(QStringLiteral("dbname"));
    if (database.isEmpty())
        database = qEnvironmentVariable("PGDATABASE");
    return database.isEmpty() ? user() : database;
}

QString withoutSecrets(const QString& connection) {
    return ConnectionString::parse(connection).toStringWithoutSecrets();
}

// The known values are replaced first, wherever they stand; the two patterns then catch secrets
// that do not come from this connection string.
QString hideSecrets(QString text, const QString& connection) {
    const QString hidden = QStringLiteral("•••");
    QStringList secrets = ConnectionString::parse(connection).secrets();
    // The longest first, so that none is left half shown inside another.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : std::as_const(secrets))
        text.replace(secret, hidden);
    // "password=…" (a placeholder, as this program's own texts write it) stays.
    static const QRegularExpression keyValue(
        QStringLiteral("\\b(password|sslpassword|oauth_client_secret)(\\s*=\\s*)(?!…)"
                       "('(?:[^'\\\\]|\\\\.)*'?|[^\\s&]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // A quoted value is masked whole, and its closing quote is optional in the pattern, so a
    // message cut off inside the quotes is masked to its end. An unquoted value runs to the next
    // blank or "&".
    text.replace(keyValue, QStringLiteral("\\1\\2") + hidden);
    static const QRegularExpression userInfo(
        QStringLiteral("([a-z][a-z0-9+.-]*://[^:/@\\s]*):[^@\\s]*@"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(userInfo, QStringLiteral("\\1:") + hidden + u'@');
    return text;
}

} // namespace korvelund
