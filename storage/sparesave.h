#pragma once

#include <QByteArray>
#include <QString>

namespace korvelund {

// Replaces a file that is rewritten whole after every change (the orders
// file), as safely as writeFileAtomically: the file holds the old bytes or the
// new ones, never a mix. The new bytes go into a spare file of ours beside it
// (".NAME.korvelund-spare"), which is synced and then swapped with the file
// in one step; the file it replaced becomes the next save's spare. So a save
// neither frees the old file's pages and blocks nor takes new ones, which for
// a large plan cost more than writing it.
//
// A spare is written into only when it is a regular file of ours with no
// other name and no other process has it open (a backup reading an earlier
// plan keeps reading whole bytes); otherwise it is made anew. Where the file
// does not exist yet, is a link, or the file system cannot swap two names,
// this is writeFileAtomically. Throws as that does.
void writeFileThroughSpare(const QString& path, const QByteArray& content);

// The spare kept beside `path`.
QString spareFilePath(const QString& path);

} // namespace korvelund
