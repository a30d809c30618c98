#include "passwordstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#ifdef KORVELUND_WITH_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

#include <atomic>
#include <memory>

namespace korvelund {

namespace {

const QString Service = QStringLiteral("Korvelund");

#ifdef KORVELUND_WITH_KEYCHAIN
// The keyring's jobs run on a thread of their own: QtKeychain talks to the
// session bus on the thread of the job, and a keyring that does not answer
// blocks that thread until the bus gives up (about 25 s). The window must not
// wait for it. The thread is never ended, since a job may block it; the
// program's end takes it along.
QObject* keyringThread() {
    static QObject* const worker = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("Schlüsselbund"));
        auto* object = new QObject;
        object->moveToThread(thread);
        thread->start();
        return object;
    }();
    return worker;
}

struct KeyringReply {
    bool ok = false;
    QString password; // what a read found
};

// Runs the job `makeJob` makes on the keyring's thread. Its end comes to
// `answered` on the program's main thread, unless `timeoutMs` passed first:
// then `silent` was called instead; never both, and neither once `context` is gone.
void runBounded(std::function<QKeychain::Job*()> makeJob, QObject* context, int timeoutMs,
                std::function<void(const KeyringReply&)> answered, std::function<void()> silent) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    QTimer::singleShot(timeoutMs, context, [done, silent = std::move(silent)] {
        if (!done->exchange(true))
            silent();
    });
    const QPointer<QObject> alive(context);
    QMetaObject::invokeMethod(
        keyringThread(),
        [makeJob = std::move(makeJob), done, alive, answered = std::move(answered)] {
            QKeychain::Job* job = makeJob();
            QObject::connect(
                job, &QKeychain::Job::finished, [done, alive, answered](QKeychain::Job* finished) {
                    KeyringReply reply;
                    reply.ok = finished->error() == QKeychain::NoError;
                    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                        reply.password = read->textData();
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [done, alive, answered, reply] {
                            if (alive && !done->exchange(true))
                                answered(reply);
                        },
                        Qt::QueuedConnection);
                });
            job->start();
        },
        Qt::QueuedConnection);
}
#endif

} // namespace

PasswordStore::PasswordStore(QObject* parent)
    : QObject(parent)
    , m_keyring(keyringBuiltIn() && !keyringWouldAskForAWallet()) {}

bool PasswordStore::keyringBuiltIn() {
#ifdef KORVELUND_WITH_KEYCHAIN
    return true;
#else
    return false;
#endif
}

bool PasswordStore::keyringWouldAskForAWallet() {
    // On KDE's desktop the keyring is KWallet, which opens a wizard (in
    // English, over the window) to create a wallet when there is none yet.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP").toUpper();
    if (!desktop.contains("KDE") && qEnvironmentVariableIsEmpty("KDE_FULL_SESSION"))
        return false;
    const QDir wallets(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       QStringLiteral("/kwalletd"));
    return wallets.entryList({QStringLiteral("*.kwl")}, QDir::Files).isEmpty();
}

void PasswordStore::read(const ServerLogin& login, ReadDone done) {
#ifdef KORVELUND_WITH_KEYCHAIN
    if (m_keyring) {
        const QString key = login.key();
        auto shared = std::make_shared<ReadDone>(std::move(done));
        runBounded(
            [key] {
                auto* job = new QKeychain::ReadPasswordJob(Service);
                job->setKey(key);
                return job;
            },
            this, m_keyringTimeoutMs,
            [this, login, shared](const KeyringReply& reply) {
                if (reply.ok)
                    (*shared)(reply.password);
                else
                    (*shared)(m_file.read(login));
            },
            [this, login, shared] { (*shared)(m_file.read(login)); });
        return;
    }
#endif
    done(m_file.read(login));
}

void PasswordStore::write(const ServerLogin& login, const QString& password, WriteDone done) {
#ifdef KORVELUND_WITH_KEYCHAIN
    if (m_keyring) {
        const QString key = login.key();
        auto shared = std::make_shared<WriteDone>(std::move(done));
        // No keyring on this desktop, one that refused, or one that does not
        // answer: the file.
        const auto toFile = [this, login, password, shared] {
            (*shared)(m_file.write(login, password), Place::PasswordFile);
        };
        runBounded(
            [key, password] {
                auto* job = new QKeychain::WritePasswordJob(Service);
                job->setKey(key);
                job->setTextData(password);
                return job;
            },
            this, m_keyringTimeoutMs,
            [shared, toFile](const KeyringReply& reply) {
                if (reply.ok)
                    (*shared)({}, Place::Keyring);
                else
                    toFile();
            },
            toFile);
        return;
    }
#endif
    done(m_file.write(login, password), Place::PasswordFile);
}

void PasswordStore::remove(const ServerLogin& login,
                           std::function<void(const QString& error)> done) {
    const QString fileError = m_file.read(login) ? m_file.remove(login) : QString();
#ifdef KORVELUND_WITH_KEYCHAIN
    if (m_keyring) {
        const QString key = login.key();
        auto shared = std::make_shared<std::function<void(const QString&)>>(std::move(done));
        runBounded(
            [key] {
                auto* job = new QKeychain::DeletePasswordJob(Service);
                job->setKey(key);
                return job;
            },
            this, m_keyringTimeoutMs,
            [fileError, shared](const KeyringReply&) { (*shared)(fileError); },
            [fileError, shared] { (*shared)(fileError); });
        return;
    }
#endif
    done(fileError);
}

} // namespace korvelund
