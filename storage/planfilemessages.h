#pragma once

#include <QString>
#include <QStringList>

namespace korvelund {

struct FileRead;

// The German texts the store tells about the files it finds in the plan's
// folder. `readOnlyNow`: the store has just stopped writing because of it.
namespace planfilemessages {

// "Die Auftragsdatei PATH konnte nicht gelesen werden: REASON."
QString unreadable(const QString& fileTitle, const QString& path, const QString& reason);
// Why a link to nothing cannot be read.
QString linkToNothing(const QString& target);
// unreadable() for what reading the file found.
QString unreadable(const QString& fileTitle, const QString& path, const FileRead& read);
// An orders file with text but no row of a plan.
QString notAPlan(const QString& path, const QString& linkTarget);
// A link in place of the settings file to a file that holds no settings.
QString notSettings(const QString& path, const QString& linkTarget);
// A file of the folder (through a link, maybe) that holds something else
// than the program keeps there: "Die Datei PATH (ein Verweis auf TARGET)
// enthält WHAT von Korvelund."
QString notOurs(const QString& path, const QString& linkTarget, const QString& what);
// What follows a message when the store has stopped writing because of it.
QString readOnlyConsequence();
// An orders file that is a plan but not as the program writes it, with the
// rows whose day cells are off their label's dates. `copyPath`: where the
// untouched copy lies (`moved`: the file itself, too large for a copy);
// empty with `copyError`: the copy failed; both empty: a store that writes
// nothing anyway.
QString damaged(const QString& path, const QStringList& problems, const QString& copyPath,
                const QString& copyError, bool moved = false);
// An orders file as written whose rows stand off their labels' dates.
QString offTheirDates(const QString& path, const QStringList& rows);
// One row of the above: its number and label.
QString rowOffItsDates(int row, const QByteArray& label);

} // namespace planfilemessages

} // namespace korvelund
