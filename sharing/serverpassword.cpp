/*
 * Opens a server plan and, when the server wants a password, finds one without the caller having
 * to know where it comes from. openAskingPassword drives the steps and reads lastFailure() after
 * each open() to choose the next one: the kept password first, then the user's answers. A password
 * reaches the server only through setPassword() followed by another open(). The store answers
 * through callbacks, so three helpers wrap its read, remove and write in a local event loop and
 * return like plain calls.
 */
#include "serverpassword.h"

#include "connectionstring.h"
#include "passwordstore.h"
#include "serverplanstore.h"
#include "usermessages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelund {

namespace {
// Counts the user's answers only. With the first try and the kept password, one call opens the
// server five times at most.
constexpr int MaxAnswers = 3;

// Another password can cure only these two failures; at any other one openAskingPassword stops
// asking.
bool asksForPassword(const ServerPlanStore& server) {
    return server.lastFailure() == ServerFailure::PasswordRequired ||
           server.lastFailure() == ServerFailure::PasswordWrong;
}

// The keyring answers later; the start-up waits for it.
std::optional<QString> keptPassword(PasswordStore& passwords, const ServerLogin& login) {
    std::optional<QString> kept;
    bool answered = false;
    // The callback writes to the locals above by reference, which is why the function waits for it
    // instead of returning.
    QEventLoop wait;
    passwords.read(login, [&](std::optional<QString> password) {
        kept = std::move(password);
        answered = true;
        wait.quit();
    });
    // The callback may already have run inside read(). A quit() before exec() has no effect, so
    // entering the loop then would wait for an answer that has already come.
    if (!answered)
        wait.exec();
    return kept;
}

void forget(PasswordStore& passwords, const ServerLogin& login) {
    bool answered = false;
    QEventLoop wait;
    passwords.remove(login, [&](const QString&) {
        answered = true;
        wait.quit();
    });
    if (!answered)
        wait.exec();
}

// Returns the store's error text; the caller takes an empty one as success. Where the password was
// put is not passed on.
QString keep(PasswordStore& passwords, const ServerLogin& login, const QString& password) {
    QString failure;
    bool answered = false;
    QEventLoop wait;
    passwords.write(login, password, [&](const QString& error, PasswordStore::Place) {
        failure = error;
        answered = true;
        wait.quit();
    });
    if (!answered)
        wait.exec();
    return failure;
}
} // namespace

ServerLogin serverLoginOf(const QString& connection) {
    const ConnectionString parsed = ConnectionString::parse(connection);
    return {parsed.host(), parsed.port(), parsed.database(), parsed.user()};
}

std::optional<QString> askPasswordInDialog(QWidget* parent, const ServerLogin& login,
                                           const QString& why) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgServerPassword"));
    dialog.setWindowTitle(QStringLiteral("Passwort für den Server"));
    auto* reason = new QLabel(why);
    reason->setObjectName(QStringLiteral("lblPasswordReason"));
    reason->setWordWrap(true);
    // The three-argument arg() fills all places in one pass, so a "%2" inside a user name is left
    // as it is.
    auto* who = new QLabel(QStringLiteral("Benutzer „%1“ auf %2, Datenbank „%3“")
                               .arg(login.user, login.host, login.database));
    who->setWordWrap(true);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("edtServerPassword"));
    field->setAccessibleName(QStringLiteral("Passwort"));
    field->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Passwort:"), field);
    auto* note = new QLabel(QStringLiteral("Das Passwort wird im Schlüsselbund des Desktops "
                                           "gespeichert, wo es einen gibt, sonst in ~/.pgpass "
                                           "(nur für Sie lesbar)."));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Anmelden"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(reason);
    layout->addWidget(who);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // Cancelling gives no value, while accepting an empty field gives an empty string, which the
    // caller tries as a password.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

bool openAskingPassword(ServerPlanStore& server, const PasswordAsking& asking,
                        UserMessages& messages) {
    bool opened = server.open();
    // open() can succeed with only a copy of the plan, so its result does not tell whether the
    // server was reached; isOnline() does.
    if (server.isOnline() || !asksForPassword(server))
        return opened;
    const ServerLogin login = serverLoginOf(server.options().connection);
    if (const std::optional<QString> kept = keptPassword(asking.passwords, login)) {
        server.setPassword(*kept);
        opened = server.open();
        if (server.isOnline())
            return opened;
        // Only a refused password is removed. After another failure, such as a lost network, it
        // may still be right and stays kept.
        if (server.lastFailure() == ServerFailure::PasswordWrong)
            forget(asking.passwords, login);
        if (!asksForPassword(server))
            return opened;
    }
    for (int answer = 0; answer < MaxAnswers && asksForPassword(server); ++answer) {
        const std::optional<QString> password = asking.ask(login, server.lastError());
        // Cancelling leaves the result of the last open(), so a copy that could be read is still
        // shown.
        if (!password)
            break;
        server.setPassword(*password);
        opened = server.open();
        if (!server.isOnline())
            continue;
        // Kept only now that the server has taken it. If keeping fails the connection still
        // stands, so the error is told and the result is unchanged.
        const QString failure = keep(asking.passwords, login, *password);
        if (!failure.isEmpty())
            messages.showError(failure);
        break;
    }
    return opened;
}

} // namespace korvelund
