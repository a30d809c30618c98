#pragma once

#include <QString>

namespace korvelund {

// The folder each kind of file was last opened from or saved into by one of
// the window's file dialogs ("csv", "ics", "pdf", "png"), so that the next
// dialog for that kind starts there, also after a restart. They are kept in
// ORDNER.INI beside the plan's files: a file of this program's own (the
// plan's INIFILE.INI holds only what it always held). Remembering is a
// convenience: a folder that cannot be written loses it, silently.
class DialogFolders {
public:
    explicit DialogFolders(QString configFolder);

    static QString fileName() { return QStringLiteral("ORDNER.INI"); }

    // Where a dialog for `kind` starts: the folder last used for it while it
    // is still there, else the documents folder, else the home folder.
    QString folderFor(const QString& kind) const;
    // `path` (a file chosen in a dialog for `kind`): its folder is the one to
    // start in next time.
    void remember(const QString& kind, const QString& path) const;

private:
    QString m_path;
};

} // namespace korvelund
