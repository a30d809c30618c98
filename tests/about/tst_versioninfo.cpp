/*
 * Checks how ReadVersionInfo() maps a record of name and value pairs onto the fixed slots of
 * VersionInfo. A slot the record doesn't name reads "<>", a name without a slot is ignored, and
 * long values are cut. The last test passes buildVersionRecord() through the same function, so it
 * covers the values built into the program as well.
 */
#include "versioninfo.h"

#include <QTest>

using namespace korvelund;

class TestVersionInfo : public QObject {
    Q_OBJECT

private slots:
    void emptyRecordLeavesEverySlotUnknown();
    void namedValuesFillTheirSlots();
    void longValuesAreCut();
    void buildRecordCarriesTheBuildVersion();
};

void TestVersionInfo::emptyRecordLeavesEverySlotUnknown() {
    const VersionInfo info = ReadVersionInfo({});
    // Running up to SlotCount takes in a slot added later without a change here.
    for (int i = 0; i < VersionInfo::SlotCount; ++i)
        QCOMPARE(info.value(static_cast<VersionInfo::Slot>(i)), QStringLiteral("<>"));
}

void TestVersionInfo::namedValuesFillTheirSlots() {
    const VersionRecord record = {
        {QStringLiteral("CompanyName"), QStringLiteral("Maker")},
        {QStringLiteral("FileVersion"), QStringLiteral("0.0.1.1")},
        {QStringLiteral("ProductVersion"), QStringLiteral("2.0")},
        {QStringLiteral("Comments"), QStringLiteral("not one of ours")},
    };
    const VersionInfo info = ReadVersionInfo(record);

    QCOMPARE(info.value(VersionInfo::CompanyName), QStringLiteral("Maker"));
    QCOMPARE(info.value(VersionInfo::FileVersion), QStringLiteral("0.0.1.1"));
    QCOMPARE(info.value(VersionInfo::ProductVersion), QStringLiteral("2.0"));
    // These slots have no entry in the record. The extra "Comments" entry must not end up in one
    // of them either.
    for (VersionInfo::Slot missing :
         {VersionInfo::FileDescription, VersionInfo::InternalName, VersionInfo::LegalCopyright,
          VersionInfo::OriginalFilename, VersionInfo::ProductName})
        QCOMPARE(info.value(missing), QStringLiteral("<>"));
}

void TestVersionInfo::longValuesAreCut() {
    const QString longValue(200, QLatin1Char('x'));
    const VersionInfo info = ReadVersionInfo({{QStringLiteral("FileVersion"), longValue}});
    QCOMPARE(info.value(VersionInfo::FileVersion), longValue.left(VersionInfo::MaxLength));
    // The literal pins the limit itself: the comparison above would still hold if MaxLength
    // changed, this one would not.
    QCOMPARE(info.value(VersionInfo::FileVersion).size(), 127);
}

void TestVersionInfo::buildRecordCarriesTheBuildVersion() {
    const VersionInfo info = ReadVersionInfo(buildVersionRecord());
    // EXPECTED_VERSION must be defined as a string literal when this test is compiled, because
    // QStringLiteral takes nothing else.
    QCOMPARE(info.value(VersionInfo::FileVersion), QStringLiteral(EXPECTED_VERSION));
    QCOMPARE(info.value(VersionInfo::ProductVersion), QStringLiteral(EXPECTED_VERSION));
    QCOMPARE(info.value(VersionInfo::ProductName), QStringLiteral("Korvelund"));
}

QTEST_APPLESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
