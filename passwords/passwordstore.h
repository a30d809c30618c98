#pragma once

#include "passwordfile.h"
#include "serverlogin.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace korvelund {

// Keeps a server password for the user: in the desktop keyring (QtKeychain:
// the Secret Service or KWallet) where there is one, otherwise in libpq's
// password file, which libpq then reads by itself. The keyring answers later
// (it may ask the user to unlock it), so each call reports through its
// callback, on the program's main thread (where it is used): within about
// two seconds, since a
// keyring that does not answer (no daemon running) counts as none. KDE's
// wallet is left alone while there is no wallet yet: it would ask to make
// one, in a wizard of its own over the plan.
class PasswordStore : public QObject {
    Q_OBJECT

public:
    enum class Place { Keyring, PasswordFile };

    explicit PasswordStore(QObject* parent = nullptr);

    // Whether this build can use a keyring at all.
    static bool keyringBuiltIn();
    // On KDE's desktop with no wallet made yet (the keyring would show its
    // wizard): then the password file alone is used.
    static bool keyringWouldAskForAWallet();
    // Tests: another password file, or no keyring at all.
    void setPasswordFile(const QString& path) { m_file = PasswordFile(path); }
    void setKeyringEnabled(bool enabled) { m_keyring = enabled && keyringBuiltIn(); }
    bool keyringEnabled() const { return m_keyring; }
    // How long the keyring may take to answer before it counts as away.
    void setKeyringTimeout(int milliseconds) { m_keyringTimeoutMs = milliseconds; }
    const PasswordFile& passwordFile() const { return m_file; }

    using ReadDone = std::function<void(std::optional<QString> password)>;
    using WriteDone = std::function<void(const QString& error, Place place)>;

    // The kept password, from the keyring first, then from the password file;
    // nothing when neither holds one.
    void read(const ServerLogin& login, ReadDone done);
    // Keeps it in the keyring; where no keyring answers, in the password file.
    // `error` is empty on success (German otherwise).
    void write(const ServerLogin& login, const QString& password, WriteDone done);
    // Forgets it in both places (a wrong password kept would be offered again).
    void remove(const ServerLogin& login, std::function<void(const QString& error)> done);

private:
    PasswordFile m_file;
    bool m_keyring;
    int m_keyringTimeoutMs = 2000;
};

} // namespace korvelund
