#pragma once

#include "serverplan.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace korvelund {

// The last plan seen on the server, kept in a folder of its own as ORDERS.TXT,
// INIFILE.INI, AUFTRAEGE.INI and ARCHIV.INI (the file store's formats,
// written by its writers; the order numbers, what is known of orders and
// the archive), so that
// it can be shown while the server cannot be reached. Never the file store's
// own folder: the copy would overwrite the local plan.
class OfflineCopy {
public:
    explicit OfflineCopy(QString folder);

    const QString& folder() const { return m_folder; }
    bool exists() const;
    // Writes the files into the folder, which only its owner may enter
    // (mode 0700): the plan is the workshop's, not every local user's.
    // Throws FileError.
    void save(const ServerPlan& plan) const;
    // When the copy was last written: the plan it holds was the server's
    // then. Invalid without a copy.
    QDateTime savedAt() const;
    // The copy, or nothing when there is none; what could not be read in full
    // is added to `problems`. The version is 0: the copy says nothing about
    // the server's.
    std::optional<ServerPlan> load(QStringList& problems) const;

private:
    QString m_folder;
    // The base date and day width this object last wrote into the copy:
    // its settings file is written again only when they change.
    mutable std::optional<std::pair<QDate, int>> m_storedSettings;
};

} // namespace korvelund
