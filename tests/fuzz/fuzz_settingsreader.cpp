// libFuzzer target: the settings file reader, the stored base date and a rewrite.
#include "datetext.h"
#include "settingsfile.h"

#include <cstddef>
#include <cstdint>

// Parses the input as a settings file, looks up the start date and a cell size, overwrites that
// size and serialises the result, then parses and serialises that output again. Nothing is
// compared, so an input fails only by crashing, hanging or tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvelund;
    SettingsFile settings =
        SettingsFile::fromContent(QStringLiteral("INIFILE.INI"),
                                  QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString stored =
        settings.readString(QStringLiteral("StartDateSTR"), QStringLiteral("Value"), QString());
    possibleDates(stored, DateText(QLocale(QLocale::English, QLocale::UnitedStates)));
    settings.readInteger(QStringLiteral("GridCellSize"), QStringLiteral("Value"), 8);
    settings.setString(QStringLiteral("GridCellSize"), QStringLiteral("Value"),
                       QStringLiteral("12"));
    const QByteArray content = settings.content();
    SettingsFile::fromContent(QStringLiteral("INIFILE.INI"), content).content();
    return 0;
}
