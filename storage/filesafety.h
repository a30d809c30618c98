#pragma once

#include "systemerrortext.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace korvelund {

// Replaces the file with `content` only once all of it is on disk: the bytes go
// to a temporary file of ours beside it, every write is checked, and only a
// complete temporary is renamed over the file; then the folder is synced, so
// that the new name survives a power cut. Missing folders are created first.
// A file without write permission is left alone. Throws FileError with a
// message naming the file and the system's own reason (the old file is
// whole), or NotDurableError when only the folder's sync failed (the new
// file is there).
void writeFileAtomically(const QString& path, const QByteArray& content);

// Throws FileError: the file could not be written, for this reason.
[[noreturn]] void failToWrite(const QString& path, const QString& reason);

// Writes every byte or returns the first failure's errno (0 when all went);
// short writes go on.
int writeAll(int fd, const char* data, qsizetype size);

// Syncs the folder after a name in it changed; throws NotDurableError naming
// `changedPath` when that fails.
void syncFolder(const QString& folder, const QString& changedPath);
// The same, returning the errno of a failure (0: synced).
int syncFolderOf(const QString& folder);

// Why a file could not be opened, in the program's words for the system's
// reason (Qt's own text for a folder is its own English sentence).
QString openErrorText(const QFile& file);

// Throws FileError when the path cannot take a new file: it is a folder, or a
// file without write permission.
void checkReplaceable(const QString& path);

// Creates the folder and any missing parents, each private to the user
// (0700): the plan is nobody else's business. False with errno set when it
// cannot be made (or a file is in its place).
bool makeFolders(const QString& path);

// The mode for a new file in the folder: private (0600) in a folder that is
// private, as the program makes it; otherwise what the user's umask allows,
// so that a folder shared on purpose stays shared.
unsigned newFileMode(const QString& folder);

// Removes the temporaries that an interrupted save of ours left in the folder
// (NAME.korvelund-PID-XXXXXX whose process is gone). Other files stay.
// Returns how many were removed.
int removeStaleTemporaries(const QString& folder);

} // namespace korvelund
