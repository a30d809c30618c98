#pragma once

#include "calendarstore.h"
#include "filestamp.h"

#include <QString>

namespace korvelund {

// KALENDER.INI in the plan's configuration folder, kept with the same care as
// the plan's own files: every save replaces the file only once it is whole; a
// file that cannot be read in full is copied aside (KALENDER.INI.bak-
// YYYYMMDD-HHMMSS) before anything can overwrite it and named in one message;
// a file changed outside since it was read is copied aside before a save; a
// read-only store (the plan is open in another window) writes nothing at all.
class CalendarFile : public CalendarStore {
public:
    explicit CalendarFile(QString configFolder);

    static QString fileName() { return QStringLiteral("KALENDER.INI"); }
    QString path() const;

    // `why` ends the message about a damaged file (the file stays as it is).
    void setReadOnly(bool readOnly, QString why = otherWindowNote()) {
        m_readOnly = readOnly;
        m_readOnlyNote = std::move(why);
    }
    static QString otherWindowNote() {
        return QStringLiteral("Der Plan ist in einem anderen Fenster geöffnet; die Datei "
                              "bleibt hier unverändert.");
    }
    bool isReadOnly() const { return m_readOnly; }

    // A missing file is the default calendar, without a message.
    CalendarLoad load() override;
    CalendarSave save(const CalendarSettings& settings) override;

private:
    // Writes what was read of a file moved aside; false when that failed.
    bool replaceMoved(const CalendarSettings& settings);

    QString m_folder;
    bool m_readOnly = false;
    QString m_readOnlyNote;
    // A file is there that could be neither read nor kept aside: a save would
    // destroy it, so none is made.
    bool m_mustNotReplace = false;
    FileStamp m_stamp;
};

} // namespace korvelund
