/*
 * Builds the dialog that sets or clears the shared server, and returns while it is still open.
 * Both action buttons end in the local `store` lambda, which writes or removes the settings file,
 * reports the outcome and closes the dialog only on success. The apply button first checks what
 * was typed; the clear button passes an unset choice straight on. The plan shown now is not
 * touched.
 */
#include "serverchoicedialog.h"

#include "serverchoice.h"
#include "serverconnection.h"
#include "usermessages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelund {

void openServerChoiceDialog(QWidget* parent, const QString& configFolder, UserMessages& messages) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("dlgSharedPlan"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Gemeinsamer Plan"));

    // An unreadable file yields an unset choice, so the fields then start with an empty connection
    // and the plan name "Plan".
    const ServerChoice current = readServerChoice(configFolder);
    auto* explanation = new QLabel(
        QStringLiteral("Mehrere Arbeitsplätze können einen Plan auf einem PostgreSQL-Server "
                       "teilen. Die Verbindung wird wie bei libpq angegeben, z. B. "
                       "„host=server dbname=korvelund user=werkstatt“. Das Passwort gehört "
                       "nicht hierher: Es steht in ~/.pgpass oder in PGPASSWORD."));
    explanation->setWordWrap(true);
    // The window keeps the plan it opened with: its lock, its history and the
    // server's connection belong to that plan for the whole run.
    auto* takesEffect = new QLabel(
        QStringLiteral("<b>Die Wahl gilt ab dem nächsten Start des Programms.</b> Bis dahin "
                       "arbeitet dieses Fenster mit dem bisherigen Plan weiter."));
    takesEffect->setObjectName(QStringLiteral("lblServerTakesEffect"));
    takesEffect->setTextFormat(Qt::RichText);
    takesEffect->setWordWrap(true);
    auto* connection = new QLineEdit(current.connection);
    connection->setObjectName(QStringLiteral("edtServerConnection"));
    connection->setMinimumWidth(360);
    auto* plan = new QLineEdit(current.planName);
    plan->setObjectName(QStringLiteral("edtServerPlan"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Verbindung:"), connection);
    form->addRow(QStringLiteral("&Plan:"), plan);

    auto* buttons = new QDialogButtonBox;
    // The accept role only places the button here: accepted() is not connected, so a click closes
    // the dialog only by way of `store`, and a refused entry stays on screen to be corrected.
    QPushButton* apply =
        buttons->addButton(QStringLiteral("Server verwenden"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("btnServerApply"));
    QPushButton* clear =
        buttons->addButton(QStringLiteral("Lokale Dateien verwenden"), QDialogButtonBox::ResetRole);
    clear->setObjectName(QStringLiteral("btnServerClear"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(takesEffect);
    layout->addWidget(buttons);

    // Runs after this function has returned, so the folder is captured by value. `messages` is
    // held by reference and must outlive the dialog.
    const auto store = [dialog, configFolder, &messages](const ServerChoice& choice) {
        // On failure the dialog stays open with the entries as typed, so the user can try again or
        // cancel.
        const QString failure = storeServerChoice(configFolder, choice);
        if (!failure.isEmpty()) {
            messages.showError(failure);
            return;
        }
        messages.showInformation(
            choice.isSet()
                ? QStringLiteral("Ab dem nächsten Start wird der Plan „%1“ auf dem Server "
                                 "verwendet.")
                      .arg(choice.planName)
                : QStringLiteral("Ab dem nächsten Start werden wieder die lokalen Dateien "
                                 "verwendet."));
        dialog->accept();
    };
    QObject::connect(apply, &QPushButton::clicked, dialog, [=, &messages] {
        ServerChoice choice;
        choice.connection = connection->text().simplified();
        choice.planName =
            plan->text().trimmed().isEmpty() ? QStringLiteral("Plan") : plan->text().trimmed();
        // Must come before storing: an empty connection counts as unset, and storing it would
        // delete SERVER.INI, which is the other button's job.
        if (!choice.isSet()) {
            messages.showError(QStringLiteral("Bitte die Verbindung zum Server angeben."));
            return;
        }
        // A secret is refused with an explanation here, although storeServerChoice passes the
        // connection through withoutSecrets anyway: the user learns where the password belongs
        // instead of finding it gone. `key` stays in scope for the else branch, which words the
        // refusal for the other secret keys.
        if (const QString key = ConnectionString::parse(choice.connection).secretKey();
            key == QLatin1String("password")) {
            messages.showError(QStringLiteral("Das Passwort wird nicht gespeichert. Bitte "
                                              "„password=…“ aus der Verbindung nehmen und das "
                                              "Passwort in ~/.pgpass eintragen."));
            return;
        } else if (!key.isEmpty()) {
            messages.showError(secretRefusal(key));
            return;
        }
        store(choice);
    });
    // A default ServerChoice has an empty connection, so `store` removes the file and announces
    // the local files.
    QObject::connect(clear, &QPushButton::clicked, dialog, [=] { store(ServerChoice{}); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->setWindowModality(Qt::WindowModal);
    // open() does not wait for an answer, unlike exec(); the buttons' lambdas do the rest.
    dialog->open();
}

} // namespace korvelund
