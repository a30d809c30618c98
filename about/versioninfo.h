#pragma once

#include <QMap>
#include <QString>

#include <array>

namespace korvelund {

// The version values a program carries, by name ("FileVersion" → "0.1.0").
// Empty when the program carries none.
using VersionRecord = QMap<QString, QString>;

// The eight values of a version record the About window knows about; a value
// the record does not hold reads "<>".
class VersionInfo {
public:
    enum Slot {
        CompanyName,
        FileDescription,
        FileVersion,
        InternalName,
        LegalCopyright,
        OriginalFilename,
        ProductName,
        ProductVersion,
        SlotCount
    };
    // A slot holds at most this many characters; longer values are cut.
    static constexpr int MaxLength = 127;
    static inline const QString Unknown = QStringLiteral("<>");

    VersionInfo();

    static QString slotName(Slot slot);
    QString value(Slot slot) const { return m_values[slot]; }
    void setValue(Slot slot, const QString& value);

private:
    std::array<QString, SlotCount> m_values;
};

// Takes the eight values out of a record; the ones it lacks stay "<>".
VersionInfo ReadVersionInfo(const VersionRecord& record);

// The version record of this build. Linux programs carry no version record of
// their own, so it is made from the version the build was configured with and
// the maker's texts; without a configured version the record is empty.
VersionRecord buildVersionRecord();

} // namespace korvelund
