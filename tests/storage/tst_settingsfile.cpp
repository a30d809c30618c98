/*
 * Tests the INI file that holds the plan's base date and cell width, comparing exact bytes on
 * disk. SettingsFile is tried first: what it writes, what it keeps of content it doesn't know, how
 * it parses strings and integers, and how a failed write ends. The store tests then go through
 * PlanStore and WritableStore to see the same entries turned into a date and a width, with
 * defaults and messages. Each test works on INIFILE.INI in its own temporary folder, and the
 * default locale is German while it runs.
 */
#include "planerror.h"
#include "planstore.h"
#include "recordingmessages.h"
#include "settingsfile.h"
#include "testfiles.h"
#include "writablestore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace korvelund;
using namespace korvelund::test;

namespace {

const QString DateSection = QStringLiteral("StartDateSTR");
const QString SizeSection = QStringLiteral("GridCellSize");
// Both sections use this same key, so a lookup that ignored the section would return the wrong
// entry.
const QString Value = QStringLiteral("Value");

// One write the way the program makes it: a fresh settings object each time.
struct Write {
    QString section;
    QString value;
};

} // namespace

// Needed for the QList<Write> test column; the macro must be used at global scope.
Q_DECLARE_METATYPE(Write)

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writtenBytes_data();
    void writtenBytes();
    void foreignContentIsKept();
    void missingFileReadsDefaults();
    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void missingFolderIsCreated();
    void unwritableFile_data();
    void unwritableFile();

    void storeReadsSettings_data();
    void storeReadsSettings();
    void storeWritesSettings();

private:
    // Usable only between init and cleanup, while m_dir is set.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("INIFILE.INI")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
};

void TestSettingsFile::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
    // storeWritesSettings builds its store without a locale and expects the date as 14.05.2025.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestSettingsFile::cleanup() {
    m_dir.reset();
    // The default locale belongs to the whole process, so it is set back to C after each test.
    QLocale::setDefault(QLocale::c());
}

void TestSettingsFile::writtenBytes_data() {
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<QByteArray>("bytes");

    const Write date{DateSection, QStringLiteral("14.05.2025")};
    const Write size{SizeSection, QStringLiteral("12")};
    // Sections stand in the order of their first write, with one blank line between them and none
    // at the end.
    QTest::newRow("date first") << QList<Write>{date, size}
                                << QByteArray("[StartDateSTR]\nValue=14.05.2025\n\n"
                                              "[GridCellSize]\nValue=12\n");
    QTest::newRow("size first") << QList<Write>{size, date}
                                << QByteArray("[GridCellSize]\nValue=12\n\n"
                                              "[StartDateSTR]\nValue=14.05.2025\n");
    QTest::newRow("one entry") << QList<Write>{date}
                               << QByteArray("[StartDateSTR]\nValue=14.05.2025\n");
    QTest::newRow("first rewritten")
        << QList<Write>{date, size, {DateSection, QStringLiteral("15.05.2025")}}
        << QByteArray("[StartDateSTR]\nValue=15.05.2025\n\n[GridCellSize]\nValue=12\n");
    // A rewrite replaces the value where it stands. The repeated date at the end must change
    // nothing, neither the order nor the number of entries.
    QTest::newRow("second rewritten")
        << QList<Write>{date, size, {SizeSection, QStringLiteral("30")}, date}
        << QByteArray("[StartDateSTR]\nValue=14.05.2025\n\n[GridCellSize]\nValue=30\n");
    QTest::newRow("non-ASCII as UTF-8")
        << QList<Write>{{DateSection, QStringLiteral("14.05.2025 ä")}}
        << QByteArray("[StartDateSTR]\nValue=14.05.2025 \xC3\xA4\n");
}

void TestSettingsFile::writtenBytes() {
    QFETCH(QList<Write>, writes);
    QFETCH(QByteArray, bytes);
    for (const Write& write : writes) {
        // A new object has to pick up what the previous one left on disk; otherwise the second
        // write would lose the first section.
        SettingsFile settings(iniPath());
        settings.writeString(write.section, Value, write.value);
        // Checked after each write, so the object's content and the file can't drift apart between
        // steps.
        QCOMPARE(settings.content(), readBytes(iniPath()));
    }
    QCOMPARE(readBytes(iniPath()), bytes);
    // Reading back also covers the decoding: the bytes C3 A4 must become "ä" again.
    const SettingsFile reread(iniPath());
    QCOMPARE(reread.readString(writes.last().section, Value, QString()), writes.last().value);
}

void TestSettingsFile::foreignContentIsKept() {
    // Mixes in what a hand-edited file may hold: a comment, an unknown section, an unknown key, CR
    // LF and two blank lines in a row.
    QVERIFY(writeBytes(iniPath(), "; von Hand\r\n[Other]\r\nKey = 1\r\n\r\n\r\n"
                                  "[GridCellSize]\r\nValue=9\r\nExtra=x\r\n"));
    SettingsFile settings(iniPath());
    settings.writeInteger(SizeSection, Value, 12);
    SettingsFile(iniPath()).writeString(DateSection, Value, QStringLiteral("14.05.2025"));
    // Line ends become LF and blank lines are evened out to one before each section, but "Key = 1"
    // keeps its spaces and Extra stays behind the changed value. The new section goes to the end.
    QCOMPARE(readBytes(iniPath()), QByteArray("; von Hand\n\n[Other]\nKey = 1\n\n"
                                              "[GridCellSize]\nValue=12\nExtra=x\n\n"
                                              "[StartDateSTR]\nValue=14.05.2025\n"));
}

void TestSettingsFile::missingFileReadsDefaults() {
    const SettingsFile settings(iniPath());
    QCOMPARE(settings.readString(DateSection, Value, QStringLiteral("30.08.2020")),
             QStringLiteral("30.08.2020"));
    QCOMPARE(settings.readInteger(SizeSection, Value, 8), 8);
    // Reading must not create the file.
    QVERIFY(!QFileInfo::exists(iniPath()));
}

void TestSettingsFile::readString_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << QByteArray("[StartDateSTR]\nValue=14.05.2025\n")
                           << QStringLiteral("14.05.2025");
    QTest::newRow("CR LF") << QByteArray("[StartDateSTR]\r\nValue=14.05.2025\r\n")
                           << QStringLiteral("14.05.2025");
    QTest::newRow("spaces around") << QByteArray("  [StartDateSTR]  \n  Value = 14.05.2025  \n")
                                   << QStringLiteral("14.05.2025");
    // Section and key names match regardless of case.
    QTest::newRow("names in other case")
        << QByteArray("[startdatestr]\nVALUE=14.05.2025\n") << QStringLiteral("14.05.2025");
    // Only the first equals sign separates key and value.
    QTest::newRow("equals sign in the value")
        << QByteArray("[StartDateSTR]\nValue=a=b\n") << QStringLiteral("a=b");
    // A key with nothing after the equals sign counts as present, so the result is empty and not
    // the default.
    QTest::newRow("empty value") << QByteArray("[StartDateSTR]\nValue=\n") << QString();
    // The mark stands directly before the bracket and must be skipped, or the section wouldn't be
    // found.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[StartDateSTR]\nValue=14.05.2025\n")
                                     << QStringLiteral("14.05.2025");
    QTest::newRow("key in another section")
        << QByteArray("[GridCellSize]\nValue=12\n") << QStringLiteral("default");
    QTest::newRow("section without the key")
        << QByteArray("[StartDateSTR]\nWert=14.05.2025\n") << QStringLiteral("default");
    // The semicolon turns the line into a comment, so the key counts as missing.
    QTest::newRow("commented out")
        << QByteArray("[StartDateSTR]\n;Value=14.05.2025\n") << QStringLiteral("default");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("default");
}

void TestSettingsFile::readString() {
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    QVERIFY(writeBytes(iniPath(), file));
    const SettingsFile settings(iniPath());
    QCOMPARE(settings.readString(DateSection, Value, QStringLiteral("default")), value);
}

void TestSettingsFile::readInteger_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("number") << QByteArray("12") << 12;
    QTest::newRow("plus sign") << QByteArray("+5") << 5;
    QTest::newRow("minus sign") << QByteArray("-3") << -3;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("spaces around") << QByteArray(" 12 ") << 12;
    // From here on, text that isn't entirely a decimal number gives the caller's default, 8.
    // Nothing is read up to the first bad character: "12a" is not 12.
    QTest::newRow("letters") << QByteArray("abc") << 8;
    QTest::newRow("trailing letter") << QByteArray("12a") << 8;
    QTest::newRow("empty") << QByteArray() << 8;
    QTest::newRow("inner space") << QByteArray("1 2") << 8;
    QTest::newRow("decimal point") << QByteArray("1.5") << 8;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << 8;
    QTest::newRow("sign only") << QByteArray("-") << 8;
    // One more than the largest int, so it must give the default and not wrap round to a negative
    // number.
    QTest::newRow("beyond 32 bits") << QByteArray("2147483648") << 8;
    // Written as a subtraction because 2147483648 doesn't fit an int, and the column needs a value
    // of exactly that type.
    QTest::newRow("lowest 32-bit") << QByteArray("-2147483648") << -2147483647 - 1;
}

void TestSettingsFile::readInteger() {
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QVERIFY(writeBytes(iniPath(), "[GridCellSize]\nValue=" + text + "\n"));
    const SettingsFile settings(iniPath());
    QCOMPARE(settings.readInteger(SizeSection, Value, 8), value);
}

void TestSettingsFile::missingFolderIsCreated() {
    // Neither a nor b exists yet, so the write has to create two levels.
    const QString path = m_dir->filePath(QStringLiteral("a/b/INIFILE.INI"));
    SettingsFile(path).writeInteger(SizeSection, Value, 12);
    QCOMPARE(readBytes(path), QByteArray("[GridCellSize]\nValue=12\n"));
}

void TestSettingsFile::unwritableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only file") << QStringLiteral("read-only");
    QTest::newRow("folder in a regular file") << QStringLiteral("under a file");
}

void TestSettingsFile::unwritableFile() {
    QFETCH(QString, kind);
    const QByteArray original = "[StartDateSTR]\nValue=14.05.2025\n";
    QVERIFY(writeBytes(iniPath(), original));
    QString path = iniPath();
    if (kind == QStringLiteral("read-only"))
        QVERIFY(makeReadOnly(iniPath()));
    else
        path = m_dir->filePath(QStringLiteral("INIFILE.INI/sub/INIFILE.INI"));

    // Stays outside the exception check: opening such a path must not throw, only the write may.
    SettingsFile settings(path);
    QVERIFY_THROWS_EXCEPTION(FileError, settings.writeInteger(SizeSection, Value, 12));
    QCOMPARE(readBytes(iniPath()), original);
    // The failed write must leave no temporary file or folder behind.
    QCOMPARE(entriesOf(m_dir->path()), QStringList{QStringLiteral("INIFILE.INI")});
}

void TestSettingsFile::storeReadsSettings_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QDate>("baseDate");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("errors");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDate date(2025, 5, 14);
    // 30.08.2020 and 8 are what the store falls back to. A missing file is normal and gives no
    // message.
    QTest::newRow("no file") << german << QByteArray() << QDate(2020, 8, 30) << 8 << 0;
    QTest::newRow("both entries") << german
                                  << QByteArray("[StartDateSTR]\nValue=14.05.2025\n\n"
                                                "[GridCellSize]\nValue=12\n")
                                  << date << 12 << 0;
    QTest::newRow("no date section")
        << us << QByteArray("[GridCellSize]\nValue=12\n") << QDate(2020, 8, 30) << 12 << 0;
    // The German form is accepted whatever the locale, and the locale's own form as well. Day 14
    // can't be a month, so neither text can be read as another date.
    QTest::newRow("German date under US English")
        << us << QByteArray("[StartDateSTR]\nValue=14.05.2025\n") << date << 8 << 0;
    QTest::newRow("US date under US English")
        << us << QByteArray("[StartDateSTR]\nValue=05/14/2025\n") << date << 8 << 0;
    // A bad width falls back silently, whereas a bad date is reported.
    QTest::newRow("width not a number")
        << german << QByteArray("[GridCellSize]\nValue=12a\n") << QDate(2020, 8, 30) << 8 << 0;
    // The unreadable date must not keep the width from being read: 12 still arrives.
    QTest::newRow("date not a date")
        << german << QByteArray("[StartDateSTR]\nValue=gestern\n\n[GridCellSize]\nValue=12\n")
        << QDate(2020, 8, 30) << 12 << 1;
}

void TestSettingsFile::storeReadsSettings() {
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, file);
    QFETCH(QDate, baseDate);
    QFETCH(int, cellWidth);
    QFETCH(int, errors);
    // For the empty row no file is written, so the store meets a folder without one.
    if (!file.isEmpty())
        QVERIFY(writeBytes(iniPath(), file));
    PlanStore store(m_dir->path(), locale);
    m_messages.show(store.readSettings());
    QCOMPARE(store.baseDate(), baseDate);
    QCOMPARE(store.cellWidth(), cellWidth);
    QCOMPARE(m_messages.errors.size(), errors);
    QCOMPARE(readBytes(iniPath()), file); // reading writes nothing
}

void TestSettingsFile::storeWritesSettings() {
    // The trailing slash must not end up doubled in the settings path.
    test::WritableStore store(m_dir->path() + u'/');
    QCOMPARE(store.settingsFilePath(), iniPath());
    // The width is stored first, so its section comes first in the file.
    m_messages.show(store.storeCellWidth(12));
    m_messages.show(store.storeBaseDate(QDate(2025, 5, 14)));
    QCOMPARE(readBytes(iniPath()),
             QByteArray("[GridCellSize]\nValue=12\n\n[StartDateSTR]\nValue=14.05.2025\n"));
    QVERIFY(m_messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
