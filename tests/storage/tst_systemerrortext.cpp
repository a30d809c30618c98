// The system's reasons in the program's own German words, for the error
// numbers a file operation meets, and taken back from what Qt's file classes
// report (their text is the C library's, or Qt's own for a few).
#include "systemerrortext.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace korvelund;

class TestSystemErrorText : public QObject {
    Q_OBJECT

private slots:
    void ownWords_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("words");
        QTest::newRow("no space") << ENOSPC
                                  << QStringLiteral("Kein Platz mehr auf dem Datenträger");
        QTest::newRow("no permission") << EACCES << QStringLiteral("Keine Berechtigung");
        QTest::newRow("not found") << ENOENT << QStringLiteral("Datei oder Ordner nicht gefunden");
        QTest::newRow("read-only")
            << EROFS
            << QStringLiteral("Der Datenträger ist schreibgeschützt (nur lesbar eingehängt)");
        QTest::newRow("not a folder")
            << ENOTDIR << QStringLiteral("Ein Teil des Pfads ist kein Ordner");
        QTest::newRow("busy") << EBUSY << QStringLiteral("Das Gerät oder die Datei ist belegt");
        QTest::newRow("a folder") << EISDIR << QStringLiteral("Das ist ein Ordner, keine Datei");
        QTest::newRow("quota") << EDQUOT
                               << QStringLiteral("Das Kontingent des Benutzers auf dem Datenträger "
                                                 "ist erschöpft");
        QTest::newRow("without words of its own")
            << 4095 << QStringLiteral("Systemfehler Nr. 4095");
    }
    void ownWords() {
        QFETCH(int, error);
        QFETCH(QString, words);
        QCOMPARE(systemErrorText(error), words);
        // Never the C library's English.
        if (error < 4095)
            QVERIFY(systemErrorText(error) != QString::fromLocal8Bit(std::strerror(error)));
    }

    // What Qt reports goes back to its error number, whatever the words.
    void qtsReportsTakenBack() {
        QTemporaryDir folder;
        QFile missing(folder.filePath(QStringLiteral("fehlt/plan.txt")));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(fileErrorText(missing), systemErrorText(ENOENT));

        QFile aFolder(folder.path());
        QVERIFY(!aFolder.open(QIODevice::WriteOnly));
        QCOMPARE(fileErrorText(aFolder), systemErrorText(EISDIR));

        QFile file(folder.filePath(QStringLiteral("datei")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QSaveFile under(folder.filePath(QStringLiteral("datei/plan.txt")));
        QVERIFY(!under.open(QIODevice::WriteOnly));
        QCOMPARE(fileErrorText(under), systemErrorText(ENOTDIR));

        // A text that names no error number stays as it is.
        QFile unopened;
        QVERIFY(!unopened.open(QIODevice::ReadOnly));
        QCOMPARE(fileErrorText(unopened), unopened.errorString());
    }
};

QTEST_GUILESS_MAIN(TestSystemErrorText)
#include "tst_systemerrortext.moc"
