// A plan file's lines as a text reader sees them: the orders file's check
// and its reader both go by them.
#include "bytelines.h"

#include <QTest>

using namespace korvelund;

class TestByteLines : public QObject {
    Q_OBJECT

private slots:
    void linesEndAtEveryKindOfBreak_data() {
        QTest::addColumn<QByteArray>("data");
        // Each line as "text|how it ended": c CR LF, l LF or CR alone, - none.
        QTest::addColumn<QStringList>("lines");
        QTest::addRow("empty") << QByteArray() << QStringList();
        QTest::addRow("CR LF") << QByteArray("a\tb\r\nc\r\n") << QStringList{"a\tb|c", "c|c"};
        QTest::addRow("LF") << QByteArray("a\nb\n") << QStringList{"a|l", "b|l"};
        QTest::addRow("CR alone") << QByteArray("a\rb") << QStringList{"a|l", "b|-"};
        QTest::addRow("no break at the end") << QByteArray("a\r\nb") << QStringList{"a|c", "b|-"};
        QTest::addRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a|l", "|c", "b|-"};
        QTest::addRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a|l", "|l", "b|-"};
        QTest::addRow("empty lines") << QByteArray("\r\n\n\r") << QStringList{"|c", "|l", "|l"};
        QTest::addRow("CR at the very end") << QByteArray("a\r") << QStringList{"a|l"};
        QTest::addRow("NUL bytes")
            << QByteArray("a\0b\r\n\0", 6)
            << QStringList{QString::fromLatin1("a\0b|c", 5), QString::fromLatin1("\0|-", 3)};
    }
    void linesEndAtEveryKindOfBreak() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, lines);
        QStringList found;
        for (const ByteLine& line : byteLines(data)) {
            const char* end = line.crlf ? "c" : line.ended ? "l" : "-";
            QVERIFY(!line.crlf || line.ended);
            found << QString::fromLatin1(line.text.toByteArray() + '|' + end);
        }
        QCOMPARE(found, lines);
    }

    // Long lines of many cells, as a plan has them: every byte lands in one
    // line, none is lost between them.
    void longLinesKeepEveryByte() {
        const QByteArray row = QByteArray("\t").repeated(729).prepend("Maschine 1|Welle");
        const QByteArray data = (row + "\r\n").repeated(49);
        const QList<ByteLine> lines = byteLines(data);
        QCOMPARE(lines.size(), 49);
        for (const ByteLine& line : lines) {
            QCOMPARE(line.text, QByteArrayView(row));
            QVERIFY(line.crlf);
        }
    }
};

QTEST_MAIN(TestByteLines)
#include "tst_bytelines.moc"
