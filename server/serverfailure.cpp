/*
 * Turns libpq's text for a failed connection into a ServerProblem: a kind of failure the program
 * can act on and a German sentence for the user. classifyConnectError tries groups of phrases from
 * the most specific to the most general and takes the first that fits, so the order of its tests
 * is part of the logic. The phrases are sought in the full message, while reasonOf cuts out the
 * part worth showing and sslReason words the SSL cases. The result can still quote libpq, which is
 * why ServerConnection::open passes it through hideSecrets.
 */
#include "serverfailure.h"

#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>

namespace korvelund {

namespace {

// True as soon as one phrase occurs, whatever its case. The phrases are read as UTF-8 because the
// German ones contain umlauts and quotation marks.
bool mentions(const QString& text, std::initializer_list<const char*> phrases) {
    for (const char* phrase : phrases) {
        if (text.contains(QString::fromUtf8(phrase), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// libpq's text without its "connection to server at … failed:" lead-in and
// without the "FATAL:" of the server's words, on one line.
QString reasonOf(const QString& message) {
    QString reason = message;
    // The inverted greediness makes ".*" stop at the first "failed:", so a later one inside the
    // reason survives. The dot also matches line breaks, in case the lead-in spans lines.
    // 'connection to server at "db", port 5432 failed: FATAL: role "x" does not exist' ends up as
    // 'role "x" does not exist'. A text without "failed:" stays whole.
    static const QRegularExpression leadIn(QStringLiteral("^.*(failed|fehlgeschlagen):\\s*"),
                                           QRegularExpression::InvertedGreedinessOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    reason.remove(leadIn);
    static const QRegularExpression severity(
        QStringLiteral("\\b(FATAL|FATALER FEHLER|ERROR|FEHLER):\\s*"));
    reason.remove(severity);
    return reason.simplified();
}

// Picks the sentence by the full message but quotes only the shortened reason. An SSL failure that
// fits none of the phrases comes back as that reason alone.
QString sslReason(const QString& message) {
    const QString reason = reasonOf(message);
    if (mentions(message, {"certificate verify failed"}))
        return QStringLiteral("Das Zertifikat des Servers ist nicht von der Stelle unterschrieben, "
                              "der dieser PC vertraut (sslrootcert) – %1")
            .arg(reason);
    if (mentions(message, {"does not match host name", "stimmt nicht mit dem Hostnamen"}))
        return QStringLiteral("Das Zertifikat des Servers gilt nicht für diesen Namen – %1")
            .arg(reason);
    if (mentions(message, {"does not support SSL", "unterstützt kein SSL"}))
        return QStringLiteral("Der Server bietet kein SSL an – %1").arg(reason);
    if (mentions(message, {"root certificate file", "Root-Zertifikat-Datei"}))
        return QStringLiteral("Das Stammzertifikat fehlt oder ist nicht lesbar – %1").arg(reason);
    if (mentions(message, {"no encryption", "keine Verschlüsselung"}))
        return QStringLiteral("Der Server lässt nur verschlüsselte Verbindungen zu "
                              "(sslmode=require) – %1")
            .arg(reason);
    return reason;
}

} // namespace

// A kind of failure added to the enum counts as lasting until it is listed here.
bool heals(ServerFailure failure) {
    return failure == ServerFailure::Unreachable || failure == ServerFailure::Busy ||
           failure == ServerFailure::SchemaBusy;
}

// 57014 also arrives when someone cancels the statement on the server, so that counts as a timeout
// too.
bool isTimeout(const QString& sqlState) {
    // lock_not_available (lock_timeout), query_canceled (statement_timeout).
    return sqlState == QLatin1String("55P03") || sqlState == QLatin1String("57014");
}

QString driverMissingMessage() {
    return QStringLiteral("Der PostgreSQL-Treiber von Qt fehlt. Bitte das Paket libqt6sql6-psql "
                          "installieren (sudo apt install libqt6sql6-psql).");
}

// A phrase added here must be checked against the tests above it, since the first match wins.
ServerProblem classifyConnectError(const QString& libpqMessage) {
    const QString& m = libpqMessage;
    const QString reason = reasonOf(m);
    // A pg_hba.conf line that wants SSL where none was used is an SSL matter.
    if (mentions(m, {"no pg_hba.conf entry", "pg_hba.conf-Eintrag"}) &&
        mentions(m, {"no encryption", "keine Verschlüsselung"}))
        return {ServerFailure::SslRefused, QStringLiteral("SSL abgelehnt: ") + sslReason(m)};
    // Otherwise a missing pg_hba.conf line is a refusal of this login, whatever
    // the encryption.
    if (mentions(m, {"no pg_hba.conf entry", "pg_hba.conf-Eintrag", "pg_hba.conf rejects"}))
        return {ServerFailure::LoginRefused,
                QStringLiteral("Anmeldung abgelehnt: Der Server lässt diese Verbindung nicht zu "
                               "(pg_hba.conf) – %1")
                    .arg(reason)};
    // Stands after the pg_hba.conf tests, because those messages can name SSL as well, and before
    // "does not exist", so that a missing root certificate file is an SSL matter and not an
    // unknown role or database. A connection cut off during SSL (EOF) is left out and falls
    // through to Unreachable, which heals.
    if (mentions(m, {"SSL", "certificate", "Zertifikat"}) &&
        !mentions(m, {"SSL SYSCALL error: EOF", "SSL-SYSCALL-Fehler: Dateiende"}))
        return {ServerFailure::SslRefused, QStringLiteral("SSL abgelehnt: ") + sslReason(m)};
    if (mentions(m, {"no password supplied"}))
        return {ServerFailure::PasswordRequired,
                QStringLiteral("Der Server verlangt ein Passwort.")};
    if (mentions(m, {"password authentication failed", "Passwort-Authentifizierung",
                     "authentication failed for user", "Authentifizierung für Benutzer"}))
        return {ServerFailure::PasswordWrong,
                QStringLiteral("Anmeldung abgelehnt: Passwort falsch")};
    if (mentions(m, {"does not exist", "existiert nicht"}))
        return {ServerFailure::LoginRefused, QStringLiteral("Anmeldung abgelehnt: %1").arg(reason)};
    // Mistakes in the connection string itself. Without this test they would end as Unreachable
    // and count as something that heals, though no waiting mends them.
    if (mentions(m, {"invalid connection option", "ungültige Verbindungsoption", "missing \"=\"",
                     "fehlendes „=“", "unterminated quoted string", "fehlendes schließendes",
                     "invalid sslmode", "ungültiger sslmode", "invalid port number",
                     "ungültige Portnummer", "invalid URI", "ungültige URI",
                     "invalid integer value", "ungültiger Integer-Wert"}))
        return {ServerFailure::BadConnection,
                QStringLiteral("Die Verbindungsangabe ist fehlerhaft: %1").arg(reason)};
    // Everything else is taken for the network or a server that is away: it
    // may come back, and then the next try finds it.
    return {ServerFailure::Unreachable,
            QStringLiteral("Der Server ist nicht erreichbar: %1").arg(reason)};
}

} // namespace korvelund
