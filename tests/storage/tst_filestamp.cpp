// The stamp that tells an outside edit from the program's own file: an edit
// of the same size within one tick of the file system's clock, or with its
// times set back, is caught by the bytes; a file only touched, or an old one
// looked at again, is no change and costs no read.
#include "fileread.h"
#include "filestamp.h"
#include "planerror.h"
#include "syscallfaults.h"
#include "systemerrortext.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvelund;
using namespace korvelund::test;

namespace {

struct stat statOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Puts the file's modification time back to `time`, as `touch -r` or a
// copy that keeps times would.
bool setModified(const QString& path, const timespec& time) {
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The same number of bytes, other bytes.
QByteArray version(int n) {
    return QByteArray("[StartDateSTR]\nValue=") + QByteArray::number(100000 + n) + "\n";
}

} // namespace

class TestFileStamp : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("INIFILE.INI"));
    }

    // Written or read, then edited in place at once with as many bytes: the
    // edit falls into the same tick of the clock more often than not, and
    // every second one has its modification time set back as well. Each one
    // is caught.
    void sameSizeEditInTheSameTick_data() {
        QTest::addColumn<bool>("written"); // else: read
        QTest::newRow("after a write") << true;
        QTest::newRow("after a read") << false;
    }
    void sameSizeEditInTheSameTick() {
        QFETCH(bool, written);
        int missed = 0;
        for (int attempt = 0; attempt < 200; ++attempt) {
            const QByteArray ours = version(2 * attempt);
            QVERIFY(writeBytes(m_path, ours));
            const FileStamp stamp = written ? FileStamp::written(m_path, ours)
                                            : FileStamp::read(m_path, readFile(m_path));
            QCOMPARE(stamp.bytes, ours);
            const timespec before = statOf(m_path).st_mtim;
            QVERIFY(writeBytes(m_path, version(2 * attempt + 1)));
            if (attempt % 2 == 1)
                QVERIFY(setModified(m_path, before));
            if (!stamp.changedOnDisk(m_path))
                ++missed;
        }
        QCOMPARE(missed, 0);
    }

    // Replaced by another file of the same size whose time is set to the
    // old one's (a copy that keeps times): another inode, caught even when
    // the stamp is old and certain.
    void replacedWithTheOldTime() {
        QVERIFY(writeBytes(m_path, version(1)));
        QVERIFY(ageFile(m_path, 3600));
        const FileStamp stamp = FileStamp::read(m_path, readFile(m_path));
        QVERIFY(!stamp.isUncertain(stamp.takenNs));
        const timespec old = statOf(m_path).st_mtim;
        const QString other = m_dir->filePath(QStringLiteral("other"));
        QVERIFY(writeBytes(other, version(2)));
        QVERIFY(setModified(other, old));
        QCOMPARE(
            ::rename(QFile::encodeName(other).constData(), QFile::encodeName(m_path).constData()),
            0);
        QVERIFY(stamp.changedOnDisk(m_path));
    }

    // A file only touched holds the same bytes: no outside edit.
    void touchedIsNoChange() {
        QVERIFY(writeBytes(m_path, version(1)));
        const FileStamp stamp = FileStamp::written(m_path, version(1));
        QVERIFY(ageFile(m_path, 5));
        QVERIFY(!stamp.changedOnDisk(m_path));
    }

    // A file last changed long before it was read is looked at, not read:
    // the look is certain. One just written is read once to be sure.
    void anOldFileIsNotReadAgain() {
        QVERIFY(writeBytes(m_path, version(1)));
        QVERIFY(ageFile(m_path, 3600));
        const FileStamp old = FileStamp::read(m_path, readFile(m_path));
        syscallfaults::arm(0, 0);
        QVERIFY(!old.changedOnDisk(m_path));
        syscallfaults::disarm();
        QVERIFY2(!syscallfaults::calls().contains(QStringLiteral("read")),
                 qPrintable(syscallfaults::calls().join(u' ')));

        const FileStamp fresh = FileStamp::written(m_path, version(1));
        QVERIFY(fresh.isUncertain(fresh.takenNs));
        syscallfaults::arm(0, 0);
        QVERIFY(!fresh.changedOnDisk(m_path));
        syscallfaults::disarm();
        QVERIFY2(syscallfaults::calls().contains(QStringLiteral("read")),
                 qPrintable(syscallfaults::calls().join(u' ')));
    }

    // When the bytes must decide and cannot be read, nothing may replace
    // the file: the check says so with the system's reason.
    void unreadableWhenItMattersIsTold() {
        QVERIFY(writeBytes(m_path, version(1)));
        const FileStamp stamp = FileStamp::written(m_path, version(1));
        syscallfaults::arm(1, EIO); // the open of the read
        bool told = false;
        try {
            stamp.changedOnDisk(m_path);
        } catch (const UnreadableFileError& error) {
            told = error.message().contains(systemErrorText(EIO));
        }
        syscallfaults::disarm();
        QVERIFY(told);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestFileStamp)
#include "tst_filestamp.moc"
