#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace korvelund {

// Replaces several files as one step. The new contents of all of them are first
// written, whole and checked, to a journal file; then each file is replaced;
// then the journal goes. A start after a crash finds the journal and replaces
// the files again, so either all files hold the old contents or all the new.
class RollJournal {
public:
    struct Entry {
        QString fileName; // a plain name inside the folder, e.g. "ORDERS.TXT"
        QByteArray content;
    };

    explicit RollJournal(QString folder);

    QString path() const; // FOLDER/ROLL.JOURNAL

    // Writes all entries as one step; throws FileError. When it throws after
    // the journal was written, the journal stays and the next finish() repeats
    // the step.
    void replaceAll(const QList<Entry>& entries);

    // Finishes a step that a crash interrupted. Returns the names of the files
    // it rewrote (none without a journal). A journal that is not whole (never
    // written by us) is moved aside and reported by a FileError.
    QStringList finish();

    static QByteArray encode(const QList<Entry>& entries);
    // False when the bytes are not a whole journal.
    static bool decode(const QByteArray& bytes, QList<Entry>* entries);

private:
    QString m_folder;
};

} // namespace korvelund
