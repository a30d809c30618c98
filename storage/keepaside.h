#pragma once

#include <QString>

#include <limits>

namespace korvelund {

// A file of the plan's folder kept untouched beside itself as
// NAME.bak-YYYYMMDD-HHMMSS before anything replaces it (it is damaged, cut
// short, or changed outside): never overwritten, never removed.
struct KeptAside {
    QString path;         // where the untouched bytes lie; empty: not kept
    bool earlier = false; // a copy kept before holds the same bytes: it serves, none was made
    bool moved = false;   // the file itself was renamed there: nothing is at its name now
    QString error;        // why it could not be kept, in the system's words

    bool kept() const { return !path.isEmpty(); }
};

// Keeps the file at `path` aside. One of at most `limit` bytes (what its
// reader takes) is copied, whole and synced before the copy gets its name,
// unless a copy beside it holds the same bytes already: one copy per
// content, however often a start finds the same damage. A larger one is too
// large to be a file of the plan and is renamed instead: atomic, no space
// taken, every byte kept; the caller then writes what it read in its place.
// Through a link the file it points to is copied, never moved: it is not in
// the folder.
KeptAside keepAside(const QString& path, qint64 limit = std::numeric_limits<qint64>::max());

// Renames the file aside as above, whatever it holds (a journal that is to go).
KeptAside moveAside(const QString& path);

// Puts a file that was moved aside back under `path`, unless something else
// is there by now. False when it stays where it was moved.
bool moveBack(const KeptAside& kept, const QString& path);

} // namespace korvelund
