// A desktop keyring that does not answer, or would answer with a wizard:
// the password is looked up within about two seconds, from the password file
// when the keyring stays silent, and KDE's wallet is not asked while there is
// none yet. The session bus here is a socket that takes connections and never
// answers, as a bus whose keyring daemon hangs.
#include "passwordstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;

namespace {

const ServerLogin Login{QStringLiteral("server"), QStringLiteral("5432"),
                        QStringLiteral("korvelund"), QStringLiteral("anna")};
const QString Kept = QStringLiteral("aus der Datei");

} // namespace

class TestKeyringBound : public QObject {
    Q_OBJECT

public:
    explicit TestKeyringBound(const QString& folder)
        : m_folder(folder) {}

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_bus.listen(m_folder + QStringLiteral("/bus")));
        connect(&m_bus, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_bus.nextPendingConnection()) {
                socket->setParent(this);
                ++m_connections;
            }
        });
        const PasswordFile file(m_folder + QStringLiteral("/pgpass"));
        QCOMPARE(file.write(Login, Kept), QString());
    }

    // KDE's desktop without a wallet: asking the keyring would open the
    // wallet's wizard, so it is not asked at all; once a wallet is there, it is.
    void kdeWithoutAWalletIsNotAsked() {
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        PasswordStore store;
        store.setPasswordFile(m_folder + QStringLiteral("/pgpass"));
        QVERIFY(PasswordStore::keyringWouldAskForAWallet());
        QVERIFY(!store.keyringEnabled());
        std::optional<QString> read;
        bool answered = false;
        store.read(Login, [&](std::optional<QString> password) {
            read = std::move(password);
            answered = true;
        });
        QVERIFY(answered);
        QCOMPARE(read, std::optional<QString>(Kept));
        QCOMPARE(m_connections, 0);

        const QString wallets = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/kwalletd");
        QVERIFY(QDir().mkpath(wallets));
        QFile wallet(wallets + QStringLiteral("/kdewallet.kwl"));
        QVERIFY(wallet.open(QIODevice::WriteOnly));
        wallet.close();
        QVERIFY(!PasswordStore::keyringWouldAskForAWallet());
        QCOMPARE(PasswordStore().keyringEnabled(), PasswordStore::keyringBuiltIn());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    // The keyring is asked (its bus is connected to) but never answers: the
    // password file's password comes within the bound, once, and a password
    // kept goes to the file; nothing answers twice when the keyring wakes.
    void aSilentKeyringIsLeftWithinItsBound() {
        if (!PasswordStore::keyringBuiltIn())
            QSKIP("built without QtKeychain: there is no keyring to wait for");
        PasswordStore store;
        store.setPasswordFile(m_folder + QStringLiteral("/pgpass"));
        QVERIFY(store.keyringEnabled());
        QElapsedTimer clock;
        clock.start();
        int answers = 0;
        std::optional<QString> read;
        store.read(Login, [&](std::optional<QString> password) {
            read = std::move(password);
            ++answers;
        });
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 5000);
        qInfo("the silent keyring was left after %lld ms", clock.elapsed());
        QVERIFY(clock.elapsed() < 4000);
        QCOMPARE(read, std::optional<QString>(Kept));
        QVERIFY(m_connections > 0);

        int kept = 0;
        PasswordStore::Place place = PasswordStore::Place::Keyring;
        store.write(Login, QStringLiteral("neu"),
                    [&](const QString& error, PasswordStore::Place at) {
                        QCOMPARE(error, QString());
                        place = at;
                        ++kept;
                    });
        QTRY_COMPARE_WITH_TIMEOUT(kept, 1, 5000);
        QCOMPARE(place, PasswordStore::Place::PasswordFile);
        QCOMPARE(PasswordFile(m_folder + QStringLiteral("/pgpass")).read(Login),
                 std::optional<QString>(QStringLiteral("neu")));
        QTest::qWait(500);
        QCOMPARE(answers, 1);
        QCOMPARE(kept, 1);
    }

private:
    QString m_folder;
    QLocalServer m_bus;
    int m_connections = 0;
};

int main(int argc, char* argv[]) {
    // Before anything reads them: the silent bus, and a data folder of our own.
    const QTemporaryDir folder(QStringLiteral("/tmp/korvbus-XXXXXX"));
    if (!folder.isValid())
        return 1;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(folder.path()) + "/bus");
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()) + "/data");
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("KDE_FULL_SESSION");
    QCoreApplication app(argc, argv);
    TestKeyringBound test(folder.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyringbound.moc"
