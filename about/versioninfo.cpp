/*
 * Builds the program's version record and reads such records into a fixed set of slots. slotName
 * is the key table both sides share: buildVersionRecord writes under its names and ReadVersionInfo
 * looks them up, so the spelling cannot drift apart.
 */
#include "versioninfo.h"

#include "makerinfo.h"

// Set by the build from the project's version.
#ifndef KORVELUND_VERSION
#define KORVELUND_VERSION ""
#endif

namespace korvelund {

// Fills every slot beforehand, so ReadVersionInfo can simply skip missing names.
VersionInfo::VersionInfo() {
    m_values.fill(Unknown);
}

QString VersionInfo::slotName(Slot slot) {
    // The slot number is the index here, so the order must match the Slot enum. SlotCount is the
    // size, not a valid argument.
    static const std::array<QString, SlotCount> names = {
        QStringLiteral("CompanyName"),    QStringLiteral("FileDescription"),
        QStringLiteral("FileVersion"),    QStringLiteral("InternalName"),
        QStringLiteral("LegalCopyright"), QStringLiteral("OriginalFilename"),
        QStringLiteral("ProductName"),    QStringLiteral("ProductVersion"),
    };
    return names[slot];
}

void VersionInfo::setValue(Slot slot, const QString& value) {
    m_values[slot] = value.left(MaxLength);
}

VersionInfo ReadVersionInfo(const VersionRecord& record) {
    VersionInfo info;
    for (int i = 0; i < VersionInfo::SlotCount; ++i) {
        const auto slot = static_cast<VersionInfo::Slot>(i);
        const auto found = record.constFind(VersionInfo::slotName(slot));
        // A name present with an empty text still replaces the "<>"; only a missing name keeps it.
        if (found != record.constEnd())
            info.setValue(slot, *found);
    }
    return info;
}

VersionRecord buildVersionRecord() {
    const QString version = QStringLiteral(KORVELUND_VERSION);
    if (version.isEmpty())
        return {};
    // InternalName and OriginalFilename are left out, so these two read "<>" in the About window's
    // VersionInfo.
    return {
        {VersionInfo::slotName(VersionInfo::CompanyName), QString::fromUtf8(makerinfo::Name)},
        {VersionInfo::slotName(VersionInfo::FileDescription),
         QString::fromUtf8(makerinfo::Description)},
        {VersionInfo::slotName(VersionInfo::FileVersion), version},
        {VersionInfo::slotName(VersionInfo::LegalCopyright),
         QString::fromUtf8(makerinfo::LegalNotice)},
        {VersionInfo::slotName(VersionInfo::ProductName), QString::fromUtf8(makerinfo::Name)},
        {VersionInfo::slotName(VersionInfo::ProductVersion), version},
    };
}

} // namespace korvelund
