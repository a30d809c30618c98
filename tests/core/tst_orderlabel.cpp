/*
 * Checks the order label in both directions: it is built from group, name, start and duration, and
 * group and name are read back from its bytes. The form is "group|name (start - end)", so reading
 * depends on the first bar and on the first parenthesis behind it. Names are limited to 255 bytes
 * of UTF-8 when read, and many cases lie exactly at that limit. The two helpers, trimming and
 * replacing marks, are tested by themselves at the end.
 */
#include "orderlabel.h"

#include <QTest>

using namespace korvelund;

namespace {

// Fills a text to an exact number of bytes, for the cases around the limit of 255. QByteArray
// takes the count first and the character second.
QByteArray repeated(char ch, int count) {
    return QByteArray(count, ch);
}

} // namespace

class TestOrderLabel : public QObject {
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void readBack_data();
    void readBack();
    void builtLabelReadsBack_data();
    void builtLabelReadsBack();
    void trimControl_data();
    void trimControl();
    void replaceLabelMarks();
};

// The second date is start plus duration, not the last working day: 7 June plus 12 days is 19
// June. With duration 0 both dates are the same.
void TestOrderLabel::build_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QByteArray>("label");

    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("twelve days") << german << QStringLiteral("Maschine 1")
                                 << QStringLiteral("Schlumpfarme") << QDate(2025, 6, 7) << 12
                                 << QByteArray("Maschine 1|Schlumpfarme (07.06.2025 - 19.06.2025)");
    QTest::newRow("duration 0") << german << QStringLiteral("Maschine 1")
                                << QStringLiteral("Schlumpfarme") << QDate(2025, 6, 7) << 0
                                << QByteArray("Maschine 1|Schlumpfarme (07.06.2025 - 07.06.2025)");
    // The literal is split before the "d" because a hex escape takes all hex digits that follow,
    // and "d" is one. The same split is needed wherever such a letter follows an escape.
    QTest::newRow("umlauts as UTF-8")
        << german << QStringLiteral("Halle Süd") << QStringLiteral("Gehäuse links")
        << QDate(2021, 3, 5) << 4
        << QByteArray("Halle S\xC3\xBC"
                      "d|Geh\xC3\xA4use links (05.03.2021 - 09.03.2021)");
    // The end is found by calendar arithmetic: 30 December plus 3 days passes into the next year.
    QTest::newRow("over the year end")
        << german << QStringLiteral("G") << QStringLiteral("N") << QDate(2024, 12, 30) << 3
        << QByteArray("G|N (30.12.2024 - 02.01.2025)");
    // The order of day and month and the separator come from the locale; the rest of the label
    // stays the same.
    QTest::newRow("US English dates")
        << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("Maschine 1")
        << QStringLiteral("Schlumpfarme") << QDate(2025, 6, 7) << 12
        << QByteArray("Maschine 1|Schlumpfarme (06/07/2025 - 06/19/2025)");
    // The bar and the space before the parenthesis are written even with nothing around them, so
    // the label keeps its form and can still be read.
    QTest::newRow("empty group and name") << german << QString() << QString() << QDate(2025, 1, 1)
                                          << 1 << QByteArray("| (01.01.2025 - 02.01.2025)");
}

void TestOrderLabel::build() {
    QFETCH(QLocale, locale);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QDate, start);
    QFETCH(int, duration);
    QFETCH(QByteArray, label);
    QCOMPARE(buildOrderLabel(group, name, start, duration, DateText(locale)), label);
}

// Group and name are expected as trimmed bytes. The cases also cover labels that buildOrderLabel()
// would not write, since reading must give an answer for them too.
void TestOrderLabel::readBack_data() {
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("full label") << QByteArray("Maschine 1|Geh\xC3\xA4use links (05.03.2021 - "
                                              "09.03.2021)")
                                << QByteArray("Maschine 1") << QByteArray("Geh\xC3\xA4use links");
    QTest::newRow("no opening parenthesis")
        << QByteArray("Maschine 1|Schlumpfarme  ") << QByteArray("Maschine 1")
        << QByteArray("Schlumpfarme");
    // Without a bar the whole text serves as both. The group keeps the dates, as only the name is
    // cut before the parenthesis.
    QTest::newRow("no bar") << QByteArray(" Schlumpfarme (07.06.2025 - 19.06.2025) ")
                            << QByteArray("Schlumpfarme (07.06.2025 - 19.06.2025)")
                            << QByteArray("Schlumpfarme");
    QTest::newRow("second bar belongs to the name")
        << QByteArray("A|B|C (01.01.2025 - 02.01.2025)") << QByteArray("A") << QByteArray("B|C");
    // The parenthesis is looked for behind the bar only; one in the group ends nothing.
    QTest::newRow("parenthesis in the group") << QByteArray("Halle (alt)|Auftrag (x)")
                                              << QByteArray("Halle (alt)") << QByteArray("Auftrag");
    QTest::newRow("spaces and control bytes")
        << QByteArray(" \t Maschine 1 \x01|\r\n Schlumpfarme\x1f (x)") << QByteArray("Maschine 1")
        << QByteArray("Schlumpfarme");
    QTest::newRow("inner spaces stay") << QByteArray("Halle  2|Auftrag   neu (x)")
                                       << QByteArray("Halle  2") << QByteArray("Auftrag   neu");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("bar only") << QByteArray("|") << QByteArray() << QByteArray();

    // The name is cut after 255 bytes, then before its first "(".
    QTest::newRow("long name") << "G|" + repeated('a', 300) + " (x)" << QByteArray("G")
                               << repeated('a', 255);
    // The limit holds for the name alone: of 300 bytes the group keeps all and the name 255.
    QTest::newRow("long label without bar")
        << repeated('b', 300) << repeated('b', 300) << repeated('b', 255);
    // The parenthesis is byte 255 of the name, the last one kept, so it is still found and the
    // name ends at 254.
    QTest::newRow("parenthesis just inside the cut")
        << "G|" + repeated('a', 254) + "(x)" << QByteArray("G") << repeated('a', 254);
    // The cut leaves 250 letters and 5 of the 10 spaces. Trimming must come after the cut, or
    // those 5 would stay.
    QTest::newRow("spaces at the cut") << "G|" + repeated('a', 250) + repeated(' ', 10) + "xyz"
                                       << QByteArray("G") << repeated('a', 250);
    // 254 letters plus 2 bytes make 256, so the cut would keep half of the last letter. The half
    // is dropped, which leaves 254 bytes of valid UTF-8.
    QTest::newRow("two-byte letter split by the cut")
        << "G|" + repeated('a', 254) + "\xC3\xA4" << QByteArray("G") << repeated('a', 254);
    // 253 plus 2 is exactly 255: the letter is complete and must not be dropped.
    QTest::newRow("two-byte letter ending at the cut")
        << "G|" + repeated('a', 253) + "\xC3\xA4 (x)" << QByteArray("G")
        << repeated('a', 253) + "\xC3\xA4";
    // One byte too many in both this case and the next, but here two bytes of the split letter
    // have to go, and there three.
    QTest::newRow("three-byte letter split by the cut")
        << "G|" + repeated('a', 253) + "\xE2\x82\xAC" << QByteArray("G") << repeated('a', 253);
    QTest::newRow("four-byte letter split by the cut")
        << "G|" + repeated('a', 252) + "\xF0\x9F\x98\x80" << QByteArray("G") << repeated('a', 252);
}

void TestOrderLabel::readBack() {
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, group);
    QFETCH(QByteArray, name);
    QCOMPARE(labelGroup(label), group);
    QCOMPARE(labelName(label), name);
}

// These groups and names contain no bar or parenthesis. With one in the wrong place the way back
// would not give the same text, which is why the fields replace them beforehand.
void TestOrderLabel::builtLabelReadsBack_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << QStringLiteral("Maschine 1") << QStringLiteral("Schlumpfarme");
    QTest::newRow("umlauts") << QStringLiteral("Größe") << QStringLiteral("Übergabe Öl");
    // The longest name that survives the way back; one more byte would be cut.
    QTest::newRow("name of 255 bytes") << QStringLiteral("G") << QString(255, u'n');
    QTest::newRow("empty") << QString() << QString();
}

void TestOrderLabel::builtLabelReadsBack() {
    QFETCH(QString, group);
    QFETCH(QString, name);
    const QByteArray label = buildOrderLabel(group, name, QDate(2025, 6, 7), 3,
                                             DateText(QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(labelGroup(label), group.toUtf8());
    QCOMPARE(labelName(label), name.toUtf8());
}

void TestOrderLabel::trimControl_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");

    QTest::newRow("spaces") << QByteArray("  a b  ") << QByteArray("a b");
    // What is trimmed is each byte up to and including the space, so control bytes go as well as
    // blanks.
    QTest::newRow("every byte below 33")
        << QByteArray("\x01\x02\t\n\r\x1f a\x1f\x10") << QByteArray("a");
    // The size is given because the text begins with a NUL; without it QByteArray would stop there
    // and be empty.
    QTest::newRow("NUL bytes") << QByteArray("\0a\0", 3) << QByteArray("a");
    QTest::newRow("33 and up stay") << QByteArray("!a~") << QByteArray("!a~");
    // Both bytes of this space are above 127. They stay only if bytes are compared as unsigned; as
    // signed char they would be negative and count as below 33.
    QTest::newRow("non-breaking space stays") << QByteArray("\xC2\xA0"
                                                            "a\xC2\xA0")
                                              << QByteArray("\xC2\xA0"
                                                            "a\xC2\xA0");
    QTest::newRow("only blanks") << QByteArray(" \t ") << QByteArray();
}

void TestOrderLabel::trimControl() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    // The namespace is needed: inside the class the plain name means the test slot, which hides
    // the function. The same holds for replaceLabelMarks() below.
    QCOMPARE(korvelund::trimControl(text), trimmed);
}

void TestOrderLabel::replaceLabelMarks() {
    // One question mark for each mark, with the umlaut untouched. Square and curly brackets have
    // no meaning in a label and stay.
    QCOMPARE(korvelund::replaceLabelMarks(QStringLiteral("a(b)c|d ä")),
             QStringLiteral("a?b?c?d ä"));
    QCOMPARE(korvelund::replaceLabelMarks(QStringLiteral("[x]{y}")), QStringLiteral("[x]{y}"));
}

QTEST_GUILESS_MAIN(TestOrderLabel)
#include "tst_orderlabel.moc"
