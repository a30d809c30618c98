#pragma once

#include <QByteArray>
#include <QString>

namespace korvelund {

// Replaces the file with `content` only once all of it is written, creating
// missing folders first. A file without write permission is left alone.
// Throws FileError with a message naming the file.
void writeFileAtomically(const QString& path, const QByteArray& content);

// Puts an untouched copy of the file next to it as NAME.bak-YYYYMMDD-HHMMSS
// (moving the file there when it cannot be copied). Returns the copy's path,
// or an empty text when nothing could be saved.
QString preserveOriginal(const QString& path);

} // namespace korvelund
