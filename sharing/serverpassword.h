#pragma once

#include "serverlogin.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace korvelund {

class PasswordStore;
class ServerPlanStore;
class UserMessages;

// Asks the user for the password of `login`; `why` says why it is asked (none
// was given, or the last one was refused). Nothing when the user cancels.
using PasswordAsker =
    std::function<std::optional<QString>(const ServerLogin& login, const QString& why)>;

// How a password the server asks for is found: the one kept for the user
// (keyring or ~/.pgpass), else asked for. What is taken is kept there again.
struct PasswordAsking {
    PasswordStore& passwords;
    PasswordAsker ask;
};

// The login a connection string stands for, as the password file matches it.
ServerLogin serverLoginOf(const QString& connection);

// The password dialog: a masked field, named "dlgServerPassword"; the
// password stays in memory only.
std::optional<QString> askPasswordInDialog(QWidget* parent, const ServerLogin& login,
                                           const QString& why);

// Opens `server`. When the server asks for a password, or refuses the one
// libpq found: the one kept for the login (a refused one is forgotten, so that
// it is not offered again), then the user's answers, three at most. A password
// the server takes is kept. Returns what the last open() returned.
bool openAskingPassword(ServerPlanStore& server, const PasswordAsking& asking,
                        UserMessages& messages);

} // namespace korvelund
