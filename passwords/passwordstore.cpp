/*
 * Keeps passwords through asynchronous QtKeychain jobs, with the password file as the fallback or,
 * without a keyring, as the only place. With a keyring a call returns once its job is started, and
 * the callback runs from the job's finished signal; otherwise the callback runs before the call
 * returns. Callers have to cope with both orders.
 */
#include "passwordstore.h"

#ifdef KORVELUND_WITH_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace korvelund {

namespace {

// Keyring entries are filed under this name together with the login's key; after a change,
// passwords already kept would no longer be found.
const QString Service = QStringLiteral("Korvelund");

} // namespace

PasswordStore::PasswordStore(QObject* parent)
    : QObject(parent)
    , m_keyring(keyringBuiltIn()) {}

bool PasswordStore::keyringBuiltIn() {
#ifdef KORVELUND_WITH_KEYCHAIN
    return true;
#else
    return false;
#endif
}

void PasswordStore::read(const ServerLogin& login, ReadDone done) {
#ifdef KORVELUND_WITH_KEYCHAIN
    if (m_keyring) {
        auto* job = new QKeychain::ReadPasswordJob(Service, this);
        job->setKey(login.key());
        // The login is captured by value because the caller's reference may be gone when the job
        // finishes. With the store as context, no callback runs after its destruction.
        connect(job, &QKeychain::Job::finished, this,
                [this, login, done = std::move(done)](QKeychain::Job* finished) {
                    // Any error leads to the file, a missing entry as much as a locked keyring.
                    if (finished->error() == QKeychain::NoError)
                        done(static_cast<QKeychain::ReadPasswordJob*>(finished)->textData());
                    else
                        done(m_file.read(login));
                });
        job->start();
        return;
    }
#endif
    done(m_file.read(login));
}

void PasswordStore::write(const ServerLogin& login, const QString& password, WriteDone done) {
#ifdef KORVELUND_WITH_KEYCHAIN
    if (m_keyring) {
        auto* job = new QKeychain::WritePasswordJob(Service, this);
        job->setKey(login.key());
        job->setTextData(password);
        connect(job, &QKeychain::Job::finished, this,
                [this, login, password, done = std::move(done)](QKeychain::Job* finished) {
                    if (finished->error() == QKeychain::NoError) {
                        done({}, Place::Keyring);
                        return;
                    }
                    // No keyring on this desktop (or it refused): the file.
                    done(m_file.write(login, password), Place::PasswordFile);
                });
        job->start();
        return;
    }
#endif
    done(m_file.write(login, password), Place::PasswordFile);
}

void PasswordStore::remove(const ServerLogin& login,
                           std::function<void(const QString& error)> done) {
    // The file is rewritten only when it yields a password for this login, so forgetting one never
    // creates a file. The result travels in the capture below until the keyring has answered.
    const QString fileError = m_file.read(login) ? m_file.remove(login) : QString();
#ifdef KORVELUND_WITH_KEYCHAIN
    if (m_keyring) {
        auto* job = new QKeychain::DeletePasswordJob(Service, this);
        job->setKey(login.key());
        connect(job, &QKeychain::Job::finished, this,
                [fileError, done = std::move(done)](QKeychain::Job*) { done(fileError); });
        job->start();
        return;
    }
#endif
    done(fileError);
}

} // namespace korvelund
