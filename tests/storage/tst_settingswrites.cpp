// The settings file is written when what it says changes: every start stores
// the day width it has just read, and a file that already holds those very
// bytes is left alone (no rewrite, no syncs). Anything else is written as
// before, an outside edit kept aside first.
#include "configfolder.h"
#include "permissionchecks.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "systemerrortext.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <optional>
#include <sys/mount.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QByteArray Settings = "[GridCellSize]\nValue=8\n\n[StartDateSTR]\nValue=05.12.2025\n";

} // namespace

class TestSettingsWrites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writtenOnlyWhenItsBytesChange_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("outside"); // written by someone else before the store
        QTest::addColumn<bool>("deleted");       // the file removed before the store
        QTest::addColumn<bool>("rewritten");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("copiesKept"); // outside versions kept aside
        const QByteArray wider = QByteArray(Settings).replace("Value=8", "Value=12");
        QTest::newRow("the width just read")
            << 8 << QByteArray() << false << false << Settings << 0;
        QTest::newRow("another width") << 12 << QByteArray() << false << true << wider << 0;
        QTest::newRow("the same width, the file changed outside")
            << 8 << QByteArray(Settings).replace("05.12.2025", "06.12.2025") << false << true
            << Settings << 1;
        QTest::newRow("the same width, the file touched outside")
            << 8 << Settings << false << false << Settings << 0;
        QTest::newRow("the same width, the file gone")
            << 8 << QByteArray() << true << true << Settings << 0;
    }
    void writtenOnlyWhenItsBytesChange() {
        QFETCH(int, width);
        QFETCH(QByteArray, outside);
        QFETCH(bool, deleted);
        QFETCH(bool, rewritten);
        QFETCH(QByteArray, expected);
        QFETCH(int, copiesKept);
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString path = settingsFilePath(folder);
        QVERIFY(writeBytes(path, Settings));
        RecordingMessages messages;
        test::WritableStore store(folder, German);
        messages.show(store.readSettings());
        QCOMPARE(store.cellWidth(), 8);
        if (!outside.isEmpty()) {
            QTest::qWait(20); // another modification time
            QVERIFY(writeBytes(path, outside));
        }
        if (deleted)
            QVERIFY(QFile::remove(path));
        const ino_t before = inodeOf(path);

        QVERIFY(messages.record(store.storeCellWidth(width)).succeeded());
        QCOMPARE(readBytes(path), expected);
        // An atomic rewrite puts a new file in place.
        QCOMPARE(inodeOf(path) != before, rewritten);
        const QStringList kept = keptCopiesOf(folder, QStringLiteral("INIFILE.INI"));
        QCOMPARE(kept.size(), copiesKept);
        QCOMPARE(messages.errors, QStringList());

        // Stored again: the bytes are the file's now, nothing more is written.
        const ino_t after = inodeOf(path);
        QVERIFY(messages.record(store.storeCellWidth(width)).succeeded());
        QCOMPARE(inodeOf(path), after);
        QCOMPARE(readBytes(path), expected);
    }

    // A folder that takes no writes is still found out at the start and told
    // once, although the start writes nothing: checked beside the start's
    // lock file, or with a file made where there is none.
    void folderThatTakesNoWritesIsToldAtTheStart_data() {
        QTest::addColumn<bool>("lockFile");
        QTest::addColumn<bool>("fullDisk"); // else: no write permission
        QTest::newRow("no permission, lock file") << true << false;
        QTest::newRow("no permission") << false << false;
        QTest::newRow("full disk, lock file") << true << true;
        QTest::newRow("full disk") << false << true;
    }
    void folderThatTakesNoWritesIsToldAtTheStart() {
        QFETCH(bool, lockFile);
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        QString folder = dir.path();
        std::optional<QScopeGuard<std::function<void()>>> undo;
        if (fullDisk) {
            if (::geteuid() != 0)
                QSKIP("Mounting a tiny file system needs root.");
            folder = dir.filePath(QStringLiteral("tiny"));
            QVERIFY(QDir().mkpath(folder));
            if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=120k") !=
                0)
                QSKIP("No tmpfs could be mounted.");
            undo.emplace(std::function<void()>(
                [folder] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }));
        }
        QVERIFY(writeBytes(settingsFilePath(folder), Settings));
        const QString lock = folder + QStringLiteral("/KORVELUND.LOCK");
        if (lockFile)
            QVERIFY(writeBytes(lock, QByteArray()));
        std::optional<PermissionChecksOn> checks;
        if (fullDisk) {
            QVERIFY(fillFileSystem(folder + QStringLiteral("/filler")));
        } else {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            undo.emplace(std::function<void()>([folder] {
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
            }));
            checks.emplace();
            if (!checks->active())
                QSKIP("Running as root without the right to drop the permission override.");
        }
        RecordingMessages messages;
        test::WritableStore store(folder, German);
        messages.show(store.readSettings());
        messages.show(store.storeCellWidth(8));
        QCOMPARE(messages.errors.size(), 1);
        QVERIFY2(messages.errors.first().contains(QStringLiteral("kann nicht benutzt werden")) &&
                     messages.errors.first().contains(systemErrorText(fullDisk ? ENOSPC : EACCES)),
                 qPrintable(messages.errors.first()));
        QCOMPARE(readBytes(settingsFilePath(folder)), Settings);
        if (lockFile)
            QCOMPARE(readBytes(lock), QByteArray());
        checks.reset();
    }
};

QTEST_MAIN(TestSettingsWrites)
#include "tst_settingswrites.moc"
